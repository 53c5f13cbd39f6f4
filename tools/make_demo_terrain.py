#!/usr/bin/env python3
"""Builds the demo terrain of Luxembourg from Debian's r-cran-terra package.

Usage:
    tools/make_demo_terrain.py ELEV_TIF DEMO_DIR TEST_DATA_DIR

ELEV_TIF is ex/elev.tif of the package (extract it with
`apt-get download r-cran-terra && dpkg-deb -x r-cran-terra_*.deb x`; the file
is then x/usr/lib/R/site-library/terra/ex/elev.tif). Needs gdal-bin
(gdal_translate, gdalinfo, gdallocationinfo) and the Python standard library.

Writes:
  DEMO_DIR/elev/Luxembourg.bin   the grid as raw little-endian int16, row by row
                                 from the north edge (gdal_translate -of ENVI)
  DEMO_DIR/VXelev.ela            the grid index with one grid "Luxembourg"
  DEMO_DIR/VXelev.lev            DEMO maximum-elevation areas (see below)
  TEST_DATA_DIR/lux_samples.txt  reference heights of interior points read by
                                 gdallocationinfo from the source file

Maximum-elevation areas: no public data set ships the chart figures. Each
30' x 30' area (aligned to half degrees) in which the grid has at least one
cell with data gets the highest cell of the grid inside the area, converted
to feet, plus a margin of 300 ft, rounded up to the next 100 ft. Only the
grid's cells count (the grid covers Luxembourg alone), so terrain of the
neighbouring countries inside an area is not reflected: DEMO DATA, NOT FOR
NAVIGATION.
"""

import math
import os
import re
import struct
import subprocess
import sys
import tempfile

MARGIN_FT = 300
FEET_PER_METRE = 1 / 0.3048
NO_DATA = -32768
MISSING = -5000     # the grid's missing value; with it every lower value is missing


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def archive_string(text):
    data = text.encode("cp1252")
    if len(data) >= 255:
        raise ValueError("name too long")
    return bytes([len(data)]) + data


def header(magic, selected, count):
    return magic.encode("ascii").ljust(14, b"\0") + b"\0\0" + struct.pack("<hh", selected, count)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    tif, demo, testdata = sys.argv[1:]
    info = run("gdalinfo", tif)
    columns, rows = map(int, re.search(r"Size is (\d+), (\d+)", info).groups())
    west, north = map(float, re.search(r"Origin = \(([-\d.]+),([-\d.]+)\)", info).groups())
    cx, cy = map(float, re.search(r"Pixel Size = \(([-\d.]+),([-\d.]+)\)", info).groups())
    cell = round(1 / cx) and 1 / round(1 / cx)  # 30 arc seconds exactly
    east = west + columns * cell
    south = north - rows * cell

    os.makedirs(os.path.join(demo, "elev"), exist_ok=True)
    binary = os.path.join(demo, "elev", "Luxembourg.bin")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "lux.bin")
        run("gdal_translate", "-q", "-of", "ENVI", "-ot", "Int16", tif, raw)
        data = open(raw, "rb").read()
    if len(data) != rows * columns * 2:
        raise SystemExit("unexpected grid size")
    open(binary, "wb").write(data)
    values = struct.unpack("<%dh" % (rows * columns), data)
    valid = [v for v in values if v != NO_DATA]

    record = struct.pack("<h", 1) + archive_string("Luxembourg") + archive_string("elev/Luxembourg.bin")
    record += struct.pack("<i", 1) + struct.pack("<dddd", west, east, north, south)
    record += struct.pack("<hh", rows, columns) + struct.pack("<d", cell)
    record += struct.pack("<hhhh", min(valid), max(valid), MISSING, 0)
    open(os.path.join(demo, "VXelev.ela"), "wb").write(header("VX ELA 1.00  ", 0, 1) + record)

    # 30' x 30' areas, in area order: rows from south to north, west to east.
    highest = {}
    for r in range(rows):
        lat = north - (r + 0.5) * cell
        for c in range(columns):
            v = values[r * columns + c]
            if v == NO_DATA:
                continue
            lon = west + (c + 0.5) * cell
            key = (math.floor(lat * 2) / 2, math.floor(lon * 2) / 2)
            highest[key] = max(highest.get(key, v), v)
    areas = b""
    for (lat0, lon0) in sorted(highest):
        feet = highest[(lat0, lon0)] * FEET_PER_METRE + MARGIN_FT
        figure = int(math.ceil(feet / 100.0)) * 100
        areas += struct.pack("<ffhhih", lat0 + 0.5, lon0, 30, 30, figure, 1)
        print("area %.1f N %.1f E: highest cell %d m -> %d ft" % (lat0 + 0.5, lon0, highest[(lat0, lon0)], figure))
    open(os.path.join(demo, "VXelev.lev"), "wb").write(header("VX LEV 1.00  ", 0, len(highest)) + areas)

    # Reference heights of interior points straight from the source file.
    os.makedirs(testdata, exist_ok=True)
    lines = ["# lat lon metres: gdallocationinfo -valonly -wgs84 on r-cran-terra ex/elev.tif"]
    for i in range(1, 10):
        for j in range(1, 10):
            lat = south + (north - south) * (i + 0.37) / 10.5
            lon = west + (east - west) * (j + 0.61) / 10.5
            out = run("gdallocationinfo", "-valonly", "-wgs84", tif, "%.6f" % lon, "%.6f" % lat).strip()
            lines.append("%.6f %.6f %s" % (lat, lon, out))
    open(os.path.join(testdata, "lux_samples.txt"), "w").write("\n".join(lines) + "\n")
    print("grid %d x %d, %s..%s m, %d areas" % (rows, columns, min(valid), max(valid), len(highest)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
