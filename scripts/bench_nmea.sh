#!/usr/bin/env bash
# Measures NMEA reading against gpsbabel on the same recorded log: installs
# gpsbabel (the reference; nothing else needs it), builds the benchmark in
# Release in build-rel/ and runs it once.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
navora_install_packages "${NAVORA_PACKAGES[@]}" gpsbabel
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAVORA_GUI=OFF -DNAVORA_TESTS=OFF >/dev/null
cmake --build build-rel --target bench_nmea_bench
build-rel/bench/bench_nmea_bench "$@"
