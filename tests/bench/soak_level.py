#!/usr/bin/env python3
"""Writes the level of the soak benchmark (soak.sh): enough fresh pairs of surfaces for a long session.

Sectors, each block 3 units further along y than the one before, so no surface of one block coincides
with one of another:
  2i, 2i + 1 (i < PAIRS)   two unit cubes as in demo.json: 2i from x = 0 to 1, 2i + 1 from x = 1.5 to
                           2.5; (2i, 5) and (2i + 1, 4) face each other and adjoin with every check
                           on; once they have, moving the far side (2i + 1, 5) onto the bottom (2i, 0)
                           puts two of cube 2i + 1's corners in front of its side (2i + 1, 4) in every
                           pairing, so with the convex sector check no trial adjoins
  LONG, LONG + 1           two prisms on a regular 16-gon: (LONG, 1) and (LONG + 1, 0) are the facing
                           16-vertex caps, a search long enough to be stopped with Esc
  L = LONG + 2             the L-shaped prism of non-convex-sector.json (sector 1): not convex, and its
                           surfaces 0 and 1 are L-shaped, planar but not convex
  BENT = LONG + 3          the cube of non-planar-surface.json with one top corner raised: not convex,
                           its top (surface 1) convex but not planar
The stand-in's surface numbering is each sector's surfaces in order; the current surface is (0, 5) and
(1, 4) is multiselected.

Usage: soak_level.py <pairs> <output path>
"""

import json
import math
import sys

SIDES = 16

CUBE = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]
CUBE_SURFACES = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], [0, 4, 7, 3], [1, 2, 6, 5]]
# demo.json's sector 1: its low x side lists its corners from vertex 4.
MOVE_CUBE_SURFACES = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], [4, 7, 3, 0], [1, 2, 6, 5]]

L_PRISM = [[0, 0, 0], [2, 0, 0], [2, 1, 0], [1, 1, 0], [1, 2, 0], [0, 2, 0], [0, 1, 0],
           [0, 0, 1], [2, 0, 1], [2, 1, 1], [1, 1, 1], [1, 2, 1], [0, 2, 1], [0, 1, 1]]
L_SURFACES = [[0, 6, 5, 4, 3, 2, 1], [7, 8, 9, 10, 11, 12, 13], [0, 1, 8, 7], [1, 2, 9, 8], [2, 3, 10, 9],
              [3, 4, 11, 10], [4, 5, 12, 11], [5, 6, 0, 7, 13, 12]]


def moved(points, dx, dy):
    return [[x + dx, y + dy, z] for x, y, z in points]


def sector(vertices, surfaces):
    return {"vertices": vertices, "surfaces": [{"vertices": s} for s in surfaces]}


def prism(x0, x1, y0, low_cap_from_last):
    # Vertex i is corner i of the ring at x0, SIDES + i the same corner at x1; corner i at angle
    # 2*pi*i/SIDES in the (y, z) plane around (y0 + 1, 1). Surfaces: 0 the cap at x0, 1 the cap at x1,
    # 2 + i the side from corner i to i + 1; the caps wind outward.
    ring = [[round(math.cos(2 * math.pi * i / SIDES), 12), round(math.sin(2 * math.pi * i / SIDES), 12)]
            for i in range(SIDES)]
    vertices = [[x0, y0 + 1 + c, 1 + s] for c, s in ring] + [[x1, y0 + 1 + c, 1 + s] for c, s in ring]
    low_cap = list(range(SIDES - 1, -1, -1)) if low_cap_from_last else [0] + list(range(SIDES - 1, 0, -1))
    high_cap = [SIDES + i for i in range(SIDES)]
    sides = [[i, (i + 1) % SIDES, SIDES + (i + 1) % SIDES, SIDES + i] for i in range(SIDES)]
    return sector(vertices, [low_cap, high_cap] + sides)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pairs = int(sys.argv[1])
    sectors = []
    for i in range(pairs):
        sectors.append(sector(moved(CUBE, 0, 3 * i), CUBE_SURFACES))
        sectors.append(sector(moved(CUBE, 1.5, 3 * i), MOVE_CUBE_SURFACES))
    y = 3 * pairs
    sectors.append(prism(0.0, 1.0, y, False))
    sectors.append(prism(1.5, 2.5, y, True))
    sectors.append(sector(moved(L_PRISM, 0, y + 4), L_SURFACES))
    bent = moved(CUBE, 0, y + 8)
    bent[6][2] = 1.5
    sectors.append(sector(bent, CUBE_SURFACES))
    level = {
        "name": "Soak: %d cube pairs, 16-gon prisms, an L and a bent cube" % pairs,
        "version": 0.95,
        "sectors": sectors,
        "current": [0, 5],
        "multiselected": [[1, 4]],
    }
    with open(sys.argv[2], "w") as f:
        json.dump(level, f)
        f.write("\n")


if __name__ == "__main__":
    main()
