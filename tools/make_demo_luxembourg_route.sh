#!/bin/sh
# Builds the demo route across Luxembourg (demo/EDKV-EDRJ.way) with
# navora-cli: from Dahlemer Binz in the Eifel over the Luxembourg VOR and the
# WLU beacon to Saarlouis, across the demo terrain grid of Luxembourg.
#
#   tools/make_demo_luxembourg_route.sh [NAVORA-CLI]   (default: build/navora-cli)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-"$root/build/navora-cli"}
case "$cli" in /*) ;; *) cli="$PWD/$cli" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for region in Germany Luxembourg; do
    "$cli" --dir "$work" import "$root/demo/src/$region.txt" --region "$region" >/dev/null 2>&1 ||
        { echo "Import von $region.txt fehlgeschlagen" >&2; exit 1; }
done
"$cli" --dir "$work" route new "$root/demo/EDKV-EDRJ.way" EDKV LUX WLU EDRJ --alt 3000
rm -f "$root/demo/.EDKV-EDRJ.way.lock"
