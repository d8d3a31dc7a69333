#!/usr/bin/env python3
"""Writes the generated levels: the shipped large-surfaces.json and the levels the benchmarks and the
Wine tests make for themselves, all from the same rings, prisms and cubes.

Usage:
  make_levels.py large [output path]        large-surfaces.json (default: beside this script)
  make_levels.py bench <output path> [n (64)] [surfaces of the moving sector (6)]
                                            the Wine benchmark's level (tests/bench/wine_bench.sh)
  make_levels.py soak <pairs> <output path> the soak benchmark's level (tests/bench/soak.sh)
  make_levels.py stop <output path>         the level of tests/e2e/test_stop.sh
  make_levels.py selection [output path]    selection.json (default: beside this script)

The shapes:
  ring      corner i of a regular n-gon at angle 2*pi*i/n in the (y, z) plane of a plane x = const
  prism     two rings, at x0 and x1: vertex i is corner i of the ring at x0 and n + i corner i of the
            ring at x1; surfaces 0 the cap at x0 (facing -x), 1 the cap at x1 (facing +x, corners in
            increasing order), 2 + i the side between corners i and i + 1. The cap at x0 lists its
            corners from corner 0 (0, n - 1, ..., 1) or, "from last", from corner n - 1 (n - 1 .. 0).
  cube      the unit cube of demo.json, moved: surfaces 0 bottom, 1 top, 2 front, 3 back, 4 the low x
            side (its corners as given: sector 0 of demo.json lists them from vertex 0, sector 1 from
            vertex 4), 5 the high x side

large: two prisms on a regular 300-gon of radius 4 whose facing caps have 300 vertices each. Sector 0
runs from x = 0 to 1, sector 1 (its cap at x0 from last) from x = 1.5 to 2.5. The current surface is
sector 0's cap at x = 1 (corners in increasing order); the multiselection holds sector 1's cap at
x = 1.5 (corners in decreasing order, from N - 1), so the pairing that keeps the move prism straight
is the reversed pass with k = 0.

bench: two n-vertex surfaces that never adjoin, whatever the pairing, with every check passing in
every trial, so an ADJOIN press makes all 2n trials. Every sector is flat: its vertices are one ring
of radius 4. A flat sector is convex, and so is every surface made of its corners, whichever way
round; moving the corners onto another n-gon, in any rotation or reflection, keeps all of that.
  sector 0  the surface to stay: surface 0 the n-gon at x = 1 (corners 0 .. n-1), surface 1 the same
            corners the other way round
  sector 1  a blocker at x = 1: surface 0 its n-gon the other way round, which coincides with the
            stay surface in the opposite order, and is adjoined to sector 0's surface 1; surface 1
            the corners in increasing order
  sector 2  the sector to move, at x = 1.5, with `surfaces` surfaces: surface 0 the n-gon (the
            surface to move, multiselected), surface 1 the same the other way round, then triangles
            of its corners
The editor's adjoin command (its A key) joins the current surface with the first surface of another
sector that coincides with it in the opposite order, if both are free. For the stay surface that is always the blocker's
surface 0 (sector 1 comes before sector 2), which is taken: no trial ever adjoins, and the press ends
in "CANNOT MAKE A VALID ADJOIN" after 2n trials of 6n + 8 * surfaces + 16 editor calls each.

soak: enough fresh pairs of surfaces for a long session. Sectors, each block 3 units further along y
than the one before, so no surface of one block coincides with one of another:
  2i, 2i + 1 (i < pairs)   two unit cubes as in demo.json: 2i from x = 0 to 1, 2i + 1 from x = 1.5 to
                           2.5; (2i, 5) and (2i + 1, 4) face each other and adjoin with every check
                           on; once they have, moving the far side (2i + 1, 5) onto the bottom (2i, 0)
                           puts two of cube 2i + 1's corners in front of its side (2i + 1, 4) in every
                           pairing, so with the convex sector check no trial adjoins
  LONG, LONG + 1           two prisms on a regular 16-gon of radius 1: (LONG, 1) and (LONG + 1, 0) are
                           the facing 16-vertex caps, a search long enough to be stopped with Esc
  L = LONG + 2             the L-shaped prism of non-convex-sector.json (sector 1): not convex, and its
                           surfaces 0 and 1 are L-shaped, planar but not convex
  BENT = LONG + 3          the cube of non-planar-surface.json with one top corner raised: not convex,
                           its top (surface 1) convex but not planar
The stand-in's surface numbering is each sector's surfaces in order; the current surface is (0, 5) and
(1, 4) is multiselected.

stop: the demo's two cubes and two prisms on a regular 64-gon of radius 4, centred at y = 20 away
from the cubes, whose 64-corner caps never adjoin. 0 and 1: the demo's cubes (sector 0's surface 5
adjoins sector 1's surface 4). 2: the stay prism from x = 0 to 1, its cap at x = 1 current. 3: the
move prism from x = -3 to -2, its cap at x = -3 (facing away from the stay cap) multiselected: moved
onto the stay cap in the same order its ring is mirrored against the one at x = -2, in the opposite
order the whole prism is turned inside out, so the convex sector check fails every pairing.

selection: a multiselection to pair, unit cubes in rows 3 apart along y (row r at y = 3r) and a prism.
The current surface is (0, 5); every other surface named here is multiselected, in this order.
  0, 1     row 0: the demo's cubes, x = 0 to 1 and 1.5 to 2.5; (1, 4) pairs onto (0, 5), 0.5 apart
  2, 3     row 1: x = 0 to 1 and 1.25 to 2.25; (3, 4) onto (2, 5), 0.25 apart: the nearest pair
  4, 5     row 2: x = 0 to 1 and 2 to 3; (5, 4) onto (4, 5), 1 apart: the farthest pair
  6, 7     row 3: cube 7 above cube 6, z = 1.5 to 2.5; its bottom (7, 0) onto 6's top (6, 1), 0.5 apart,
           as near as row 0's pair: the two are taken in the order of their surfaces in the pool
  8, 9     row 4: x = 0 to 1 and 1 to 2, touching; (8, 5) and (9, 4) are adjoined already
  10       a prism on a triangle (radius 0.5, around y = 15) from x = 0 to 1: its cap (10, 1) has 3
           corners, and no other surface of the selection has 3
  11       a cube at x = 0 to 1, y = 1.25 to 2.25, between rows 0 and 1: its side (11, 5) is nearest
           to (0, 5) (sum of squares 6.25), which pairs nearer with (1, 4)
"""

import json
import math
import os
import sys

VERSION = 0.95

CUBE = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]
STAY_CUBE_LOW_X = [0, 4, 7, 3]  # demo.json's sector 0
MOVE_CUBE_LOW_X = [4, 7, 3, 0]  # demo.json's sector 1

L_PRISM = [[0, 0, 0], [2, 0, 0], [2, 1, 0], [1, 1, 0], [1, 2, 0], [0, 2, 0], [0, 1, 0],
           [0, 0, 1], [2, 0, 1], [2, 1, 1], [1, 1, 1], [1, 2, 1], [0, 2, 1], [0, 1, 1]]
L_SURFACES = [[0, 6, 5, 4, 3, 2, 1], [7, 8, 9, 10, 11, 12, 13], [0, 1, 8, 7], [1, 2, 9, 8], [2, 3, 10, 9],
              [3, 4, 11, 10], [4, 5, 12, 11], [5, 6, 0, 7, 13, 12]]


def ring(x, n, radius, y=0.0):
    # Rounded to 12 places, so the files read the same on every machine.
    return [[x, round(y + radius * math.cos(2 * math.pi * i / n), 12), round(radius * math.sin(2 * math.pi * i / n), 12)]
            for i in range(n)]


def unit_ring(x, n, y, z):
    # The soak level's rings: the unit circle's corners rounded first, then moved to (y, z).
    return [[x, y + round(math.cos(2 * math.pi * i / n), 12), z + round(math.sin(2 * math.pi * i / n), 12)]
            for i in range(n)]


def sector(vertices, surfaces):
    return {"vertices": vertices, "surfaces": [{"vertices": s} for s in surfaces]}


def prism(low_ring, high_ring, low_cap_from_last=False):
    n = len(low_ring)
    low_cap = list(range(n - 1, -1, -1)) if low_cap_from_last else [0] + list(range(n - 1, 0, -1))
    high_cap = [n + i for i in range(n)]
    sides = [[i, (i + 1) % n, n + (i + 1) % n, n + i] for i in range(n)]
    return sector(low_ring + high_ring, [low_cap, high_cap] + sides)


def moved(points, dx, dy):
    return [[x + dx, y + dy, z] for x, y, z in points]


def cube_surfaces(low_x_side):
    return [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], low_x_side, [1, 2, 6, 5]]


def cube(dx, dy, low_x_side):
    return sector(moved(CUBE, dx, dy), cube_surfaces(low_x_side))


def level(name, sectors, current, multiselected):
    return {"name": name, "version": VERSION, "sectors": sectors, "current": current,
            "multiselected": multiselected}


def large_level():
    n, radius = 300, 4.0
    return level("Two prisms with 300-vertex facing caps",
                 [prism(ring(0.0, n, radius), ring(1.0, n, radius)),
                  prism(ring(1.5, n, radius), ring(2.5, n, radius), low_cap_from_last=True)],
                 [0, 1], [[1, 0]])


def bench_level(n, surfaces):
    if n < 3 or surfaces < 2:
        sys.exit("n must be at least 3 and the moving sector needs at least 2 surfaces")
    up = list(range(n))
    down = list(range(n - 1, -1, -1))
    triangles = [[t % n, (t + n // 3) % n, (t + 2 * n // 3) % n] for t in range(surfaces - 2)]
    return level("Benchmark: two %d-vertex surfaces that never adjoin" % n, [
        {"vertices": ring(1.0, n, 4.0), "surfaces": [{"vertices": up}, {"vertices": down, "adjoin": [1, 0]}]},
        {"vertices": ring(1.0, n, 4.0), "surfaces": [{"vertices": down, "adjoin": [0, 1]}, {"vertices": up}]},
        {"vertices": ring(1.5, n, 4.0),
         "surfaces": [{"vertices": up}, {"vertices": down}] + [{"vertices": t} for t in triangles]},
    ], [0, 0], [[2, 0]])


def soak_level(pairs):
    sides = 16
    sectors = []
    for i in range(pairs):
        sectors.append(cube(0, 3 * i, STAY_CUBE_LOW_X))
        sectors.append(cube(1.5, 3 * i, MOVE_CUBE_LOW_X))
    y = 3 * pairs
    sectors.append(prism(unit_ring(0.0, sides, y + 1, 1), unit_ring(1.0, sides, y + 1, 1)))
    sectors.append(prism(unit_ring(1.5, sides, y + 1, 1), unit_ring(2.5, sides, y + 1, 1), low_cap_from_last=True))
    sectors.append(sector(moved(L_PRISM, 0, y + 4), L_SURFACES))
    bent = cube(0, y + 8, STAY_CUBE_LOW_X)
    bent["vertices"][6][2] = 1.5
    sectors.append(bent)
    return level("Soak: %d cube pairs, 16-gon prisms, an L and a bent cube" % pairs, sectors, [0, 5], [[1, 4]])


def stop_level():
    n, radius, y = 64, 4.0, 20.0
    return level("Two cubes and two 64-gon prisms",
                 [cube(0, 0, STAY_CUBE_LOW_X), cube(1.5, 0, MOVE_CUBE_LOW_X),
                  prism(ring(0.0, n, radius, y), ring(1.0, n, radius, y)),
                  prism(ring(-3.0, n, radius, y), ring(-2.0, n, radius, y))],
                 [2, 1], [[3, 0]])


def selection_level():
    def lifted(s, dz):
        s["vertices"] = [[x, y, z + dz] for x, y, z in s["vertices"]]
        return s
    stay_row = cube(0, 12, STAY_CUBE_LOW_X)
    stay_row["surfaces"][5]["adjoin"] = [9, 4]
    touching = cube(1, 12, MOVE_CUBE_LOW_X)
    touching["surfaces"][4]["adjoin"] = [8, 5]
    sectors = [cube(0, 0, STAY_CUBE_LOW_X), cube(1.5, 0, MOVE_CUBE_LOW_X),
               cube(0, 3, STAY_CUBE_LOW_X), cube(1.25, 3, MOVE_CUBE_LOW_X),
               cube(0, 6, STAY_CUBE_LOW_X), cube(2, 6, MOVE_CUBE_LOW_X),
               cube(0, 9, STAY_CUBE_LOW_X), lifted(cube(0, 9, MOVE_CUBE_LOW_X), 1.5),
               stay_row, touching,
               prism(ring(0.0, 3, 0.5, 15.0), ring(1.0, 3, 0.5, 15.0)),
               cube(0, 1.25, STAY_CUBE_LOW_X)]
    selected = [[1, 4], [2, 5], [3, 4], [4, 5], [5, 4], [6, 1], [7, 0], [8, 5], [9, 4], [10, 1], [11, 5]]
    return level("A multiselection to pair: four pairs, an adjoined pair, a triangle and a surface left over",
                 sectors, [0, 5], selected)


def write_shipped(level_data, out):
    # A vertex or surface a line, as the shipped levels are laid out.
    with open(out, "w") as f:
        f.write("{\n")
        f.write('  "name": %s,\n  "version": %s,\n  "sectors": [\n' % (json.dumps(level_data["name"]),
                                                                      level_data["version"]))
        sectors = level_data["sectors"]
        for s, sec in enumerate(sectors):
            f.write('    {\n      "vertices": [\n')
            f.write(",\n".join("        " + json.dumps(v) for v in sec["vertices"]))
            f.write('\n      ],\n      "surfaces": [\n')
            f.write(",\n".join("        " + json.dumps(sf) for sf in sec["surfaces"]))
            f.write("\n      ]\n    }" + ("," if s + 1 < len(sectors) else "") + "\n")
        f.write('  ],\n  "current": %s,\n  "multiselected": %s\n}\n'
                % (json.dumps(level_data["current"]), json.dumps(level_data["multiselected"])))


def write_json(level_data, out, indent=None):
    with open(out, "w") as f:
        json.dump(level_data, f, indent=indent)
        f.write("\n")


def main(argv):
    kind = argv[1] if len(argv) > 1 else ""
    if kind == "large" and len(argv) <= 3:
        here = os.path.dirname(os.path.abspath(__file__))
        write_shipped(large_level(), argv[2] if len(argv) > 2 else os.path.join(here, "large-surfaces.json"))
    elif kind == "bench" and 3 <= len(argv) <= 5:
        n = int(argv[3]) if len(argv) > 3 else 64
        surfaces = int(argv[4]) if len(argv) > 4 else 6
        write_json(bench_level(n, surfaces), argv[2], indent=1)
    elif kind == "soak" and len(argv) == 4:
        write_json(soak_level(int(argv[2])), argv[3])
    elif kind == "selection" and len(argv) <= 3:
        here = os.path.dirname(os.path.abspath(__file__))
        write_shipped(selection_level(), argv[2] if len(argv) > 2 else os.path.join(here, "selection.json"))
    elif kind == "stop" and len(argv) == 3:
        write_json(stop_level(), argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
