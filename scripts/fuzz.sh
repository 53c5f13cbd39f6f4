#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, in build-fuzz/) and runs each of them on
# a seed corpus taken from the test fixtures and demo/.
#
#   scripts/fuzz.sh [SECONDS]          every target for SECONDS (default 60)
#   scripts/fuzz.sh --total SECONDS    all targets together in SECONDS of wall
#                                      time, however many there are
#   scripts/fuzz.sh ... TARGET...      only the named targets (region_file ...)
#
# Targets run in parallel, as many at once as there are cores. The corpus a
# target grows is kept in build-fuzz/fuzz-corpus/ for the next run; inputs
# that fail are kept in build-fuzz/fuzz-findings/TARGET/. Prints the
# executions and the result of every target and exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=60
total=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --total) total=${2:?--total needs seconds}; shift 2 ;;
    --help|-h) sed -n '2,15p' "$0"; exit 0 ;;
    [0-9]*) seconds=$1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done

source scripts/deps.sh
navora_install_packages "${NAVORA_PACKAGES[@]}" "${NAVORA_FUZZ_PACKAGES[@]}"

build=build-fuzz
mkdir -p "$build"
# One run at a time per build folder: a second one would rebuild the targets
# and clear the first one's logs and seeds under its feet.
exec 9>"$build/fuzz.lock"
if ! flock -n 9; then
  echo "Another fuzz run is working in $build; wait for it to end." >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DNAVORA_FUZZ=ON -DNAVORA_GUI=OFF -DNAVORA_TESTS=OFF \
  -DNAVORA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz

all=()
for f in fuzz/*.cpp; do
  name=$(basename "$f" .cpp)
  [ -x "$build/fuzz/fuzz_$name" ] && all+=("$name")
done
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "no fuzz target $t (known: ${all[*]})" >&2; exit 2; }
done

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt ${#targets[@]} ] && jobs=${#targets[@]}
if [ -n "$total" ]; then
  # Rounds of `jobs` targets each share the total; what a round loses to
  # start-up and merging is small against a minute.
  rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
  seconds=$(( total / rounds ))
  [ "$seconds" -lt 5 ] && seconds=5
fi

run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run" "$build/fuzz-findings"
# The targets write their files below TMPDIR; a folder in memory keeps that
# fast. It goes when the script ends, however it ends.
tmp=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/navora-fuzz.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# ---- seeds --------------------------------------------------------------------------------------
"$build/fuzz/navora-fuzz-seeds" "$run/made"
seed_dir() {  # target -> folder of its seeds
  local t=$1 s="$run/seeds/$1" f i
  mkdir -p "$s"
  case "$t" in
    region_file)
      cp "$run"/made/region/* "$s"/
      # The header and the first records of each demo region: long files
      # only slow the fuzzer down.
      for f in demo/*.krd; do head -c $((20 + 72 * 24)) "$f" > "$s/demo-$(basename "$f")"; done ;;
    route_file) cp "$run"/made/route/* demo/*.way "$s"/ ;;
    plane_file) cp "$run"/made/plane/* demo/VXplanes.pln "$s"/ ;;
    settings_file)
      cp "$run"/made/settings/VX.ini "$s"/
      [ -f demo/VX.ini ] && cp demo/VX.ini "$s/demo-VX.ini" ;;
    nmea_reader) for f in tests/data/nmea/*.nmea; do printf '\x07' | cat - "$f" > "$s/$(basename "$f")"; done ;;
    import_text)
      cp "$run"/made/import/* "$s"/
      for f in demo/src/*.txt; do head -n 20 "$f" > "$s/demo-$(basename "$f")"; done ;;
    airspace_spa) for f in demo/Airspaces/*.spa; do cp "$f" "$s/demo-$(basename "$f")"; done ;;
    airspace_seg) for f in demo/Airspaces/*.seg; do cp "$f" "$s/demo-$(basename "$f")"; done ;;
    track_file) cp tests/data/tracks/*.trk "$s"/ ;;
    garmin_packet) cp tests/data/garmin/*.bin "$s"/ ;;
    magellan_sentence) cp tests/data/magellan/*.txt "$s"/ ;;
    gps100_packet) cp tests/data/gps100/*.bin "$s"/ ;;
    gpx_import) cp tests/data/tracks/*.gpx "$s"/ ;;
    lev_file) cp demo/VXelev.lev "$s"/ ;;
    ela_file) cp demo/VXelev.ela "$s"/ ;;
    grid_file)
      # The demo grid's description (its first 10 of 90 rows of 95 cells over Luxembourg).
      { printf '\x0a\x00\x5f\x00\x78\xec\x00\x00\x3e\x02\x27\x00\xa2\x3a\x25\x00'
        head -c 1900 demo/elev/Luxembourg.bin; } > "$s/demo-grid" ;;
    bmp_file) cp tests/data/bmp/*.bmp "$s"/ ;;
    ctb_file) cp tests/data/ctb/*.ctb "$s"/ ;;
    flight_plan_file) cp tests/data/flightplan/*.ini "$s"/ ;;
  esac
  # Inputs that once failed stay seeds (and test fixtures) for good.
  if [ -d "tests/data/fuzz/$t" ]; then
    i=0
    for f in tests/data/fuzz/"$t"/*; do [ -f "$f" ] && cp "$f" "$s/finding-$((i++))-$(basename "$f")"; done
  fi
  echo "$s"
}

# ---- one target ---------------------------------------------------------------------------------
run_target() {
  local t=$1 seeds corpus findings log rc
  seeds=$(seed_dir "$t")
  corpus="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  log="$run/$t.log"
  mkdir -p "$corpus" "$findings"
  # A few records of each kind are enough to reach every branch of a reader;
  # longer inputs only make each run slower.
  rc=0
  TMPDIR="$tmp" "$build/fuzz/fuzz_$t" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=2048 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || rc=$?
  echo "$rc" > "$run/$t.rc"
}

echo "Fuzzing ${#targets[@]} targets, $seconds s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

# ---- summary ------------------------------------------------------------------------------------
passed=0
failed=0
echo
echo "Fuzz targets (findings in $build/fuzz-findings/):"
for t in "${targets[@]}"; do
  log="$run/$t.log"
  rc=$(cat "$run/$t.rc" 2>/dev/null || echo 1)
  execs=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  if [ "$rc" -eq 0 ]; then
    result="no finding"
    passed=$((passed + 1))
  else
    what=$(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+|runtime error: .*|ERROR: libFuzzer: [a-z-]+' "$log" || echo "exit status $rc")
    result="FINDING: $what (log: $log)"
    failed=$((failed + 1))
  fi
  printf '  %-15s %10s executions %7s/s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$result"
done
echo "Fuzz targets: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
