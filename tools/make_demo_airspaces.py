#!/usr/bin/env python3
"""Writes the demo airspaces (demo/Airspaces/<Region>.spa and .seg).

Usage:
    tools/make_demo_airspaces.py [OUTPUT_DIR]    (default: demo/Airspaces)
    tools/make_demo_airspaces.py --update-folder demo/update

No public airspace data set is packaged, so these airspaces are made up
around the larger demo airfields. They are a DEMO, NOT FOR NAVIGATION: every
name starts with "DEMO". The limits are realistic in kind (control zones from
the ground to 2500 ft, control areas with stepped lower limits), and together
the regions use every segment shape of the file format (point, great circle,
circle, generalized line, rhumb line, counter-clockwise and clockwise arc).

The airfield positions are those of the demo import files (demo/src). The
files are written with their boxes marked as not yet computed; Navora
computes boxes, segment ranges and turning senses from the segments when it
reads them, and stores them at the next save. The same input always gives
byte-identical output.
"""

import math
import os
import struct
import sys

NOVALUE_ALTITUDE = 6250335
NOPOS = 1000.0
DIM_FEET, DIM_NM, DIM_MHZ = 1, 6, 28
POINT, GREAT_CIRCLE, CIRCLE, GENERALIZED, RHUMB, CCW_ARC, CW_ARC = range(7)
CTR, CTA, TMA, BUFFER = 6, 5, 10, 4
CLASS = {"A": 0, "B": 1, "C": 2, "D": 3, "E": 4, "F": 5, "G": 6}
SHOWN, USER = 0x01, 0x02

PI = 3.1415926
DEG = PI / 180.0


def dms(d, m, s, hemi):
    v = d + m / 60.0 + s / 3600.0
    return -v if hemi in "SW" else v


# Airfields of the demo regions (demo/src/*.txt).
EDDF = (dms(50, 1, 57.37, "N"), dms(8, 32, 26.31, "E"))
EDDM = (dms(48, 21, 13.63, "N"), dms(11, 47, 10.02, "E"))
EDDH = (dms(53, 38, 1.19, "N"), dms(9, 59, 6.85, "E"))
EDDS = (dms(48, 41, 23.55, "N"), dms(9, 13, 19.06, "E"))
LOWW = (dms(48, 6, 36.25, "N"), dms(16, 34, 10.69, "E"))
LOWS = (dms(47, 47, 36.00, "N"), dms(13, 0, 15.60, "E"))
LSZH = (dms(47, 27, 48.56, "N"), dms(8, 32, 59.87, "E"))
LSGG = (dms(46, 14, 15.92, "N"), dms(6, 6, 22.22, "E"))
LSZB = (dms(46, 54, 45.17, "N"), dms(7, 29, 51.62, "E"))


def destination(centre, bearing, nm):
    """The point at a great-circle bearing and distance on the unit sphere."""
    lat1, lon1 = centre[0] * DEG, centre[1] * DEG
    d = nm / 60.0 * DEG
    b = bearing * DEG
    lat2 = math.asin(math.sin(lat1) * math.cos(d) + math.cos(lat1) * math.sin(d) * math.cos(b))
    lon2 = lon1 + math.atan2(math.sin(b) * math.sin(d) * math.cos(lat1),
                             math.cos(d) - math.sin(lat1) * math.sin(lat2))
    return (round(lat2 / DEG, 6), round(lon2 / DEG, 6))


def seg(shape, start=None, end=None, centre=None, radius=None):
    return {"shape": shape, "start": start, "end": end, "centre": centre, "radius": radius}


def polygon(points, shapes):
    """Line segments around a polygon; shapes[i] is the shape of edge i."""
    n = len(points)
    return [seg(shapes[i % len(shapes)], points[i], points[(i + 1) % n]) for i in range(n)]


def box(centre, north_nm, east_nm):
    """The corners (NW, NE, SE, SW) of a box around a centre, in NM."""
    dlat = north_nm / 60.0
    dlon = east_nm / 60.0 / math.cos(centre[0] * DEG)
    la, lo = centre
    return [(round(la + dlat, 6), round(lo - dlon, 6)), (round(la + dlat, 6), round(lo + dlon, 6)),
            (round(la - dlat, 6), round(lo + dlon, 6)), (round(la - dlat, 6), round(lo - dlon, 6))]


def airspace(number, name, kind, cls, lower, upper, freq, segments, user=False, country=None):
    return {"number": number, "name": "DEMO " + name, "type": kind, "class": CLASS.get(cls, 255),
            "lower": lower, "upper": upper, "freq": freq, "segments": segments,
            "flags": SHOWN | (USER if user else 0)}


def germany():
    r = 10.0
    p = lambda b: destination(EDDM, b, r)
    muc = [seg(CW_ARC, p(300), p(60), EDDM, r), seg(RHUMB, p(60), p(120)),
           seg(CW_ARC, p(120), p(240), EDDM, r), seg(GREAT_CIRCLE, p(240), p(300))]
    q = lambda b: destination(EDDS, b, 7.0)
    stg = [seg(CCW_ARC, q(90), q(270), EDDS, 7.0), seg(GENERALIZED, q(270), q(90))]
    tma1 = polygon(box(EDDF, 15, 18), [RHUMB])
    tma2 = polygon(box((EDDF[0] + 0.45, EDDF[1]), 12, 18), [RHUMB])
    tma3 = polygon(box((EDDF[0] - 0.45, EDDF[1]), 12, 18), [RHUMB])
    restricted_pts = [(49.70, 10.30), (49.85, 10.55), (49.75, 10.85), (49.55, 10.75), (49.52, 10.42)]
    restricted = polygon(restricted_pts, [RHUMB, GREAT_CIRCLE])
    restricted.insert(2, seg(POINT, (49.80, 10.60)))
    glider = polygon([(50.45, 9.90), (50.55, 10.10), (50.40, 10.25), (50.30, 10.00)], [RHUMB])
    return "ED", [
        airspace(1, "CTR FRANKFURT", CTR, "D", 0, 2500, 119.900, [seg(CIRCLE, centre=EDDF, radius=8.0)]),
        airspace(2, "CTR MUENCHEN", CTR, "D", 0, 2500, 118.700, muc),
        airspace(3, "CTR HAMBURG", CTR, "D", 0, 2500, 121.275, [seg(CIRCLE, centre=EDDH, radius=6.0)]),
        airspace(4, "CTR STUTTGART", CTR, "D", 0, 2500, 119.050, stg),
        airspace(10, "TMA FRANKFURT A", TMA, "C", 1500, 10000, 120.800, tma1),
        airspace(11, "TMA FRANKFURT B", TMA, "C", 2500, 10000, 120.800, tma2),
        airspace(12, "TMA FRANKFURT C", TMA, "C", 3500, 10000, 120.800, tma3),
        airspace(13, "CTA MUENCHEN", CTA, "E", 2500, NOVALUE_ALTITUDE, 0.0,
                 polygon(box(EDDM, 25, 30), [RHUMB])),
        airspace(20, "ED-R SPERRGEBIET", BUFFER, None, 0, 8000, 0.0, restricted),
        airspace(30, "SEGELFLUGSEKTOR (BENUTZER)", 0, "E", NOVALUE_ALTITUDE, 4500, 0.0, glider, user=True),
    ]


def austria():
    p = lambda b: destination(LOWS, b, 6.0)
    sbg = [seg(CW_ARC, p(200), p(20), LOWS, 6.0), seg(GREAT_CIRCLE, p(20), p(200))]
    return "LO", [
        airspace(1, "CTR WIEN", CTR, "D", 0, 2500, 119.400, [seg(CIRCLE, centre=LOWW, radius=9.0)]),
        airspace(2, "CTR SALZBURG", CTR, "D", 0, 2500, 118.100, sbg),
        airspace(3, "CTA WIEN", CTA, "C", 3500, 9500, 0.0, polygon(box(LOWW, 22, 26), [RHUMB])),
    ]


def switzerland():
    p = lambda b: destination(LSZH, b, 7.0)
    # The arc runs counter-clockwise over the north-west half; two rhumb
    # lines close the south-east half.
    zrh = [seg(CCW_ARC, p(45), p(225), LSZH, 7.0), seg(RHUMB, p(225), p(135)), seg(RHUMB, p(135), p(45))]
    return "LS", [
        airspace(1, "CTR ZUERICH", CTR, "D", 0, 2500, 118.100, zrh),
        airspace(2, "CTR GENF", CTR, "D", 0, 2500, 118.700, [seg(CIRCLE, centre=LSGG, radius=7.0)]),
        airspace(3, "TMA BERN", TMA, "D", 3500, 10500, 127.325, polygon(box(LSZB, 14, 16), [RHUMB])),
    ]


def fixed(text, width):
    raw = text.encode("cp1252")[:width - 1]
    return raw + b"\0" * (width - len(raw))


def header(magic, count):
    return fixed(magic, 14) + struct.pack("<BBhh", 0, 0, 0 if count else -1, count)


def coords(p):
    return p if p is not None else (NOPOS, NOPOS)


def write_region(out_dir, name, country, spaces):
    spaces = sorted(spaces, key=lambda a: a["number"])
    spa = header("VX SPA 1.00  ", len(spaces)) + struct.pack("<4d", NOPOS, NOPOS, NOPOS, NOPOS)
    segs = []
    for a in spaces:
        ident = "%s%05d" % (country, a["number"])
        upper = a["upper"]
        spa += struct.pack("<4dhiiB", NOPOS, NOPOS, NOPOS, NOPOS, 0, -1, 0, a["flags"])
        spa += fixed(ident, 10) + fixed(a["name"], 40)
        spa += struct.pack("<fhBBBBiih", a["freq"] if a["freq"] else 0.0, DIM_MHZ, a["type"], a["class"], 2,
                           32, upper, a["lower"], DIM_FEET)
        for i, s in enumerate(a["segments"], start=1):
            segs.append(fixed(ident, 10) + struct.pack(
                "<iBB7dh", i, s["shape"], 32, *coords(s["start"]), *coords(s["end"]), *coords(s["centre"]),
                s["radius"] if s["radius"] is not None else -1.0, DIM_NM))
    seg_data = header("VX SEG 1.00  ", len(segs)) + b"".join(segs)
    with open(os.path.join(out_dir, name + ".spa"), "wb") as f:
        f.write(spa)
    with open(os.path.join(out_dir, name + ".seg"), "wb") as f:
        f.write(seg_data)
    print("%s: %d Lufträume, %d Segmente" % (name, len(spaces), len(segs)))


def main():
    # --update-folder DIR: the Germany file of the demo update folder, as a
    # data supplier would send it, without the user-defined airspace, which
    # the database update must carry over from the user's own file.
    if len(sys.argv) > 2 and sys.argv[1] == "--update-folder":
        country, spaces = germany()
        spaces = [s for s in spaces if not s["flags"] & USER]
        write_region(sys.argv[2], "Germany", country, spaces)
        return
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "demo", "Airspaces")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("Germany", germany), ("Austria", austria), ("Switzerland", switzerland)):
        country, spaces = make()
        write_region(out_dir, name, country, spaces)


if __name__ == "__main__":
    main()
