#!/usr/bin/env bash
# Reference figure for the track exports: gpsbabel (Debian package, installed
# here when missing) converting the GPX of a 1,000,000-point track to KML,
# beside navora-cli writing KML and GPX of the same track.
#
#   bench/gpsbabel_tracks.sh [BUILD_DIR]     (default build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
cli="$build/navora-cli"
[ -x "$cli" ] || { echo "navora-cli not found in $build (cmake --build $build --target navora-cli)" >&2; exit 2; }
if ! command -v gpsbabel >/dev/null; then
  sudo_cmd=; [ "$(id -u)" -ne 0 ] && sudo_cmd=sudo
  $sudo_cmd apt-get install -y gpsbabel >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The track: header "Track 2.0", metres, feet, knots, then 30-byte points.
python3 - "$work/20070301.trk" <<'PY'
import struct, sys
n = 1000000
out = bytearray(b"Track 2.0".ljust(14, b"\0") + struct.pack("<hhh", 3, 1, 11))
for i in range(n):
    lat = 47.0 + (i % 36000) * 1e-4
    lon = 8.0 + (i // 36000) * 1e-2
    def dms(x):
        d = int(x); m = int((x - d) * 60); s = int(((x - d) * 60 - m) * 60)
        return bytes([d, m, s, 0])
    t = 43200 + i
    out += dms(lat) + dms(lon) + struct.pack("<iii", 1000 + i % 5000, 90 + i % 20, i * 50)
    out += bytes([(t // 3600) % 24, (t // 60) % 60, t % 60, 0]) + struct.pack("<hBBBB", 1000, 255, 0, 0, 0)
open(sys.argv[1], "wb").write(out)
PY

timeit() {  # label command...
  local start end
  start=$(date +%s.%N)
  "${@:2}" >/dev/null
  end=$(date +%s.%N)
  printf '%-28s %8.3f s\n' "$1" "$(echo "$end - $start" | bc)"
}
timeit "navora-cli kml" "$cli" kml "$work/20070301.trk" "$work/navora.kml"
timeit "navora-cli gpx" "$cli" gpx "$work/20070301.trk" "$work/navora.gpx"
timeit "gpsbabel gpx -> kml" gpsbabel -i gpx -f "$work/navora.gpx" -o kml -F "$work/gpsbabel.kml"
