#!/usr/bin/env python3
"""Writes large-surfaces.json: two prisms on a regular 300-gon whose facing caps have 300 vertices each.

Sector 0 runs from x = 0 to 1, sector 1 from x = 1.5 to 2.5. In each sector vertex i is corner i of the
ring at the lower x and vertex N + i corner i of the ring at the higher x; corner i is at angle 2*pi*i/N
in the (y, z) plane. Surfaces: 0 the cap at the lower x, 1 the cap at the higher x, 2 + i the side
between corners i and i + 1. The current surface is sector 0's cap at x = 1 (corners in increasing
order); the multiselection holds sector 1's cap at x = 1.5 (corners in decreasing order, from N - 1),
so the pairing that keeps the move prism straight is the reversed pass with k = 0.

Usage: make_large.py [output path]   (default: large-surfaces.json beside this script)
"""

import json
import math
import os
import sys

N = 300
RADIUS = 4.0


def ring(x):
    return [[x, round(RADIUS * math.cos(2 * math.pi * i / N), 12), round(RADIUS * math.sin(2 * math.pi * i / N), 12)]
            for i in range(N)]


def prism(x0, x1, low_cap_from_last):
    vertices = ring(x0) + ring(x1)
    # Outward winding: the cap at the lower x faces -x (decreasing angle), the other +x.
    if low_cap_from_last:
        low_cap = list(range(N - 1, -1, -1))
    else:
        low_cap = [0] + list(range(N - 1, 0, -1))
    high_cap = [N + i for i in range(N)]
    sides = [[i, (i + 1) % N, N + (i + 1) % N, N + i] for i in range(N)]
    surfaces = [{"vertices": low_cap}, {"vertices": high_cap}] + [{"vertices": s} for s in sides]
    return {"vertices": vertices, "surfaces": surfaces}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              "large-surfaces.json")
    level = {
        "name": "Two prisms with 300-vertex facing caps",
        "version": 0.95,
        "sectors": [prism(0.0, 1.0, False), prism(1.5, 2.5, True)],
        "current": [0, 1],
        "multiselected": [[1, 0]],
    }
    with open(out, "w") as f:
        f.write("{\n")
        f.write('  "name": %s,\n  "version": %s,\n  "sectors": [\n' % (json.dumps(level["name"]), level["version"]))
        for s, sector in enumerate(level["sectors"]):
            f.write('    {\n      "vertices": [\n')
            f.write(",\n".join("        " + json.dumps(v) for v in sector["vertices"]))
            f.write('\n      ],\n      "surfaces": [\n')
            f.write(",\n".join("        " + json.dumps(sf) for sf in sector["surfaces"]))
            f.write("\n      ]\n    }" + ("," if s + 1 < len(level["sectors"]) else "") + "\n")
        f.write('  ],\n  "current": %s,\n  "multiselected": %s\n}\n'
                % (json.dumps(level["current"]), json.dumps(level["multiselected"])))


if __name__ == "__main__":
    main()
