#!/usr/bin/env python3
"""Reads each avatar's ".avs" and ".dae" back and runs the program's sizing
on them (the preset lookups, the joint fit and the segment rebuild, with the
skeleton at rest), to show that the written data sizes as the program will
size it:

    tools/avatars/check_sizing.py [--output DIR]

For every avatar it prints how far the rebuilt base body lies from the
".dae" skin, how much a waist 100 mm larger widens the waist section and
moves the top of the head, and what a target height 50 mm taller gives.
The joints rest unrotated, so every landmark is a translation and matrix
interpolation is a linear blend of translations.
"""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import os  # noqa: E402
import struct  # noqa: E402
import xml.etree.ElementTree as ElementTree  # noqa: E402

from avatars import AVATARS  # noqa: E402
from geometry import add, distance, hull_perimeter, lerp, slice_points, sub  # noqa: E402
from make_avatars import DEFAULT_OUTPUT  # noqa: E402

COLLADA_NS = "{http://www.collada.org/2005/11/COLLADASchema}"
LENGTH_TO_NECK = 2
LENGTH_NECK = 4
LENGTH_HEAD = 5
LENGTH_HIP_HEIGHT = 0
LENGTH_WAIST_HEIGHT = 1
LENGTH_SHOULDER = 6
GIRTH_WAIST = 5
GIRTH_HIP = 6
# Sections this close to the body's axis leave the arms and hands out.
WAIST_RADIUS = 220.0
HIP_RADIUS = 400.0


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values

    def int32(self):
        return self.take("i")[0]

    def float32(self):
        return self.take("f")[0]

    def string(self):
        n = self.int32()
        text = self.data[self.at:self.at + n].decode("utf-8")
        self.at += n
        return text

    def floats(self):
        n = self.int32()
        return list(self.take("%df" % n))

    def ints(self):
        n = self.int32()
        return list(self.take("%di" % n))


class Body:
    def __init__(self, r):
        self.name = r.string()
        self.landmarks = []
        for _ in range(r.int32()):
            name = r.string()
            m = r.take("16f")
            self.landmarks.append((name, (m[12], m[13], m[14])))
        self.lengths = r.floats()
        self.girths = r.floats()
        n = r.int32()
        flat = r.take("%df" % (3 * n))
        self.points = [flat[3 * i:3 * i + 3] for i in range(n)]

    def copy(self):
        other = Body.__new__(Body)
        other.name = self.name
        other.landmarks = list(self.landmarks)
        other.lengths = list(self.lengths)
        other.girths = list(self.girths)
        other.points = self.points
        return other

    def position(self, k):
        return self.landmarks[k][1]

    def height(self):
        return self.lengths[LENGTH_TO_NECK] + self.lengths[LENGTH_NECK] + self.lengths[LENGTH_HEAD]

    def distance(self, first, second):
        if second < 0:
            return self.lengths[LENGTH_TO_NECK]
        return distance(self.position(first), self.position(second))


class SizeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            r = Reader(f.read())
        assert r.int32() == 0
        self.main_skin = r.string()
        self.target_height = r.float32()
        self.target_waist = r.float32()
        self.body = Body(r)
        self.lengths = []
        for _ in range(r.int32()):
            name = r.string()
            joints = r.ints()
            fixed = r.take("B")[0] != 0
            low, high = r.take("ff")
            self.lengths.append((name, joints, fixed, low, high))
        self.girths = []
        for _ in range(r.int32()):
            name = r.string()
            low, high = r.take("ff")
            self.girths.append((name, low, high))
        rows, columns = r.int32(), r.int32()
        self.grid = [[Body(r) for _ in range(columns)] for _ in range(rows)]
        self.segments = []
        for _ in range(r.int32()):
            name = r.string()
            vertices = r.ints()
            weights = r.floats()
            j0, j1, fatness = r.take("iii")
            self.segments.append((name, vertices, weights, j0, j1, fatness))
        assert r.at == len(r.data), "bytes after the last segment"


def locate(grid, value, width, target_row, target_column, clamp_rows_near):
    """The sizing's lookup: (s, t, A, B, C, D)."""
    rows = len(grid)
    r = 1
    while r < rows and not value(grid[r][0]) > target_row:
        r += 1
    upper = min(r, rows - 1)
    lower = upper - 1
    v_lower, v_upper = value(grid[lower][0]), value(grid[upper][0])
    if abs(v_upper - v_lower) < 1e-6:
        s = 0.0
    else:
        s = (target_row - v_lower) / (v_upper - v_lower)
        low, high = (-1.0, 2.0) if clamp_rows_near and abs(v_upper - v_lower) < 10.0 else (-4.0, 5.0)
        s = min(max(s, low), high)

    def blended(c):
        return s * width(grid[upper][c]) + (1 - s) * width(grid[lower][c])

    columns = len(grid[upper])
    c = 1
    while c < columns and not blended(c) > target_column:
        c += 1
    c = min(c, columns - 1)
    u = blended(c - 1)
    v = blended(c) - u
    t = 0.0 if abs(v) < 1e-6 else min(max((target_column - u) / v, -4.0), 5.0)
    return s, t, grid[lower][c - 1], grid[lower][c], grid[upper][c - 1], grid[upper][c]


def fit(size, body):
    s, t, a, b, c, d = locate(size.grid, lambda p: p.lengths[LENGTH_TO_NECK], lambda p: p.lengths[LENGTH_SHOULDER],
                              body.lengths[LENGTH_TO_NECK], body.lengths[LENGTH_SHOULDER], True)
    for i, (name, joints, fixed, _, _) in enumerate(size.lengths):
        if name == "Shoulder Width":
            k0 = joints[0]
            for k in joints[1:]:
                left = lerp(sub(a.position(k), a.position(k0)), sub(c.position(k), c.position(k0)), s)
                right = lerp(sub(b.position(k), b.position(k0)), sub(d.position(k), d.position(k0)), s)
                body.landmarks[k] = (body.landmarks[k][0], add(body.position(k0), lerp(left, right, t)))
            continue
        span = c.lengths[i] - a.lengths[i]
        f = 0.0 if abs(span) < 1e-6 else min(max((body.lengths[i] - a.lengths[i]) / span, -5.0), 5.0)
        if fixed:
            k0 = joints[0]
            for k in joints[1:]:
                offset = lerp(sub(a.position(k), a.position(k0)), sub(c.position(k), c.position(k0)), f)
                body.landmarks[k] = (body.landmarks[k][0], add(body.position(k0), offset))
        else:
            for k in joints:
                body.landmarks[k] = (body.landmarks[k][0], lerp(a.position(k), c.position(k), f))


def rebuild(size, body):
    """The rest positions of the main skin for the body (UpdateSize)."""
    fit(size, body)
    rest = [[0.0, 0.0, 0.0] for _ in body.points]
    for _, vertices, weights, j0, j1, fatness in size.segments:
        s, t, a, b, c, d = locate(size.grid, lambda p: p.distance(j0, j1), lambda p: p.girths[fatness],
                                  body.distance(j0, j1), body.girths[fatness], True)
        factors = ((a, (1 - t) * (1 - s)), (c, (1 - t) * s), (b, t * (1 - s)), (d, t * s))
        frame = body.position(j0)
        for v, w in zip(vertices, weights):
            local = [0.0, 0.0, 0.0]
            for preset, factor in factors:
                origin = preset.position(j0)
                point = preset.points[v]
                for k in range(3):
                    local[k] += factor * (point[k] - origin[k])
            for k in range(3):
                rest[v][k] += w * (frame[k] + local[k])
    return [tuple(p) for p in rest]


def blend(size, body, target_height, target_waist):
    """BlendSizePresets: the body's lengths and girths from the presets."""
    lengths, girths = size.lengths, size.girths
    min_height = sum(lengths[i][3] for i in (LENGTH_TO_NECK, LENGTH_NECK, LENGTH_HEAD))
    max_height = sum(lengths[i][4] for i in (LENGTH_TO_NECK, LENGTH_NECK, LENGTH_HEAD))
    low_waist, high_waist = girths[GIRTH_WAIST][1], girths[GIRTH_WAIST][2]

    def norm_height(h):
        return (h - min_height) / (max_height - min_height)

    def norm_waist(w):
        return (w - low_waist) / (high_waist - low_waist)

    s, t, a, b, c, d = locate(size.grid, lambda p: norm_height(p.height()), lambda p: norm_waist(p.girths[GIRTH_WAIST]),
                              norm_height(target_height), norm_waist(target_waist), False)
    weights = ((a, (1 - s) * (1 - t)), (b, (1 - s) * t), (c, s * (1 - t)), (d, s * t))
    body.lengths = [sum(p.lengths[i] * w for p, w in weights) for i in range(len(lengths))]
    body.girths = [sum(p.girths[i] * w for p, w in weights) for i in range(len(girths))]


def read_dae(path):
    root = ElementTree.parse(path).getroot()
    array = root.find(".//%sgeometry//%sfloat_array" % (COLLADA_NS, COLLADA_NS))
    values = [float(v) for v in array.text.split()]
    points = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]
    corners = [int(v) for v in root.find(".//%spolylist/%sp" % (COLLADA_NS, COLLADA_NS)).text.split()]
    triangles = []
    for i in range(0, len(corners), 4):
        a, b, c, d = corners[i:i + 4]
        triangles += [(a, b, c), (a, c, d)]
    return points, triangles


def section(points, triangles, height, radius):
    """The girth of a horizontal section near the body's axis."""
    return hull_perimeter(slice_points(points, triangles, (0.0, height, 0.0), (0.0, 1.0, 0.0), radius))


def girth_growth(size, base, triangles, girth, height, radius):
    """How much the section at the height grows when the girth grows 100 mm,
    and how far the top of the skin moves."""
    wider = size.body.copy()
    wider.girths[girth] += 100.0
    widened = rebuild(size, wider)
    growth = section(widened, triangles, height, radius) - section(base, triangles, height, radius)
    return growth, max(p[1] for p in widened) - max(p[1] for p in base)


def check(folder, name):
    size = SizeFile(os.path.join(folder, name, name + ".avs"))
    skin, triangles = read_dae(os.path.join(folder, name, name + ".dae"))
    base = rebuild(size, size.body.copy())
    error = max(distance(p, q) for p, q in zip(base, skin))
    growth, top_move = girth_growth(size, base, triangles, GIRTH_WAIST, size.body.lengths[LENGTH_WAIST_HEIGHT],
                                    WAIST_RADIUS)
    hip_growth, _ = girth_growth(size, base, triangles, GIRTH_HIP, size.body.lengths[LENGTH_HIP_HEIGHT],
                                 HIP_RADIUS)

    taller = size.body.copy()
    blend(size, taller, size.target_height + 50.0, size.target_waist)
    raised = rebuild(size, taller)
    print("%s: base rebuilt within %.4f mm of the skin; waist +100 mm widens the waist section %.1f mm and moves "
          "the top %.2f mm; hip +100 mm widens the hip section %.1f mm; target height +50 mm gives height %.1f mm "
          "(skin top %.1f mm)" % (name, error, growth, top_move, hip_growth, taller.height(),
                                  max(p[1] for p in raised)))
    return error < 0.01 and 80.0 <= growth <= 120.0 and abs(top_move) < 5.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="the folder with one folder per avatar")
    args = parser.parse_args()
    ok = all([check(args.output, name) for name, _, _ in AVATARS])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
