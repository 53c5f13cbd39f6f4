#!/usr/bin/env bash
# Builds Navora and runs the whole test suite. Installs missing Debian
# packages and the German locale first. Warnings are errors here.
# Options: --sanitize builds with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (a Debug build, without the
# benchmarks, which the sanitizer run does not need).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
navora_install_packages "${NAVORA_PACKAGES[@]}"
navora_ensure_german_locale

build=build
extra=(-DNAVORA_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  extra+=(-DNAVORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DNAVORA_BENCH=OFF)
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja "${extra[@]}"
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs"
