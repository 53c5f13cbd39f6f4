#!/usr/bin/env bash
# Measures NMEA reading against gpsbabel on the same recorded log: installs
# gpsbabel (the reference; nothing else needs it), builds the benchmark in the
# default build (RelWithDebInfo, build/) and runs it once. Arguments go to the
# benchmark program (--benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
navora_install_packages "${NAVORA_PACKAGES[@]}" gpsbabel
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target bench_nmea_bench
build/bench/bench_nmea_bench "$@"
