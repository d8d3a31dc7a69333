#!/usr/bin/env python3
"""Writes the level of the Wine benchmark: two n-vertex surfaces that never adjoin, whatever the pairing,
with every check passing in every trial, so an ADJOIN press makes all 2n trials.

Every sector is flat: its vertices are one regular n-gon of radius 4 in a plane x = const, corner i at
angle 2*pi*i/n in the (y, z) plane. A flat sector is convex, and so is every surface made of its
corners, whichever way round; moving the corners onto another n-gon, in any rotation or reflection,
keeps all of that. So every trial passes the convex sector, convex surface and planar surface checks.

  sector 0  the surface to stay: surface 0 the n-gon at x = 1 (corners 0 .. n-1), surface 1 the same
            corners the other way round
  sector 1  a blocker at x = 1: surface 0 its n-gon the other way round, which coincides with the
            stay surface in the opposite order, and is adjoined to sector 0's surface 1; surface 1
            the corners in increasing order
  sector 2  the sector to move, at x = 1.5, with `surfaces` surfaces: surface 0 the n-gon (the
            surface to move, multiselected), surface 1 the same the other way round, then triangles
            of its corners

The adjoin key joins the current surface with the first surface of another sector that coincides
with it in the opposite order, if both are free. For the stay surface that is always the blocker's
surface 0 (sector 1 comes before sector 2), which is taken: no trial ever adjoins, and the press ends
in "CANNOT MAKE A VALID ADJOIN" after 2n trials of 6n + 8 * surfaces + 16 editor calls each.

Usage: make_bench_level.py <output path> [n (64)] [surfaces of the moving sector (6)]
"""

import json
import math
import sys


def ring(x, n):
    return [[x, round(4.0 * math.cos(2 * math.pi * i / n), 12), round(4.0 * math.sin(2 * math.pi * i / n), 12)]
            for i in range(n)]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    surfaces = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    if n < 3 or surfaces < 2:
        sys.exit("n must be at least 3 and the moving sector needs at least 2 surfaces")
    up = list(range(n))
    down = list(range(n - 1, -1, -1))
    triangles = [[t % n, (t + n // 3) % n, (t + 2 * n // 3) % n] for t in range(surfaces - 2)]
    level = {
        "name": "Benchmark: two %d-vertex surfaces that never adjoin" % n,
        "version": 0.95,
        "sectors": [
            {"vertices": ring(1.0, n), "surfaces": [{"vertices": up}, {"vertices": down, "adjoin": [1, 0]}]},
            {"vertices": ring(1.0, n), "surfaces": [{"vertices": down, "adjoin": [0, 1]}, {"vertices": up}]},
            {"vertices": ring(1.5, n),
             "surfaces": [{"vertices": up}, {"vertices": down}] + [{"vertices": t} for t in triangles]},
        ],
        "current": [0, 0],
        "multiselected": [[2, 0]],
    }
    with open(out, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
