"""The avatar size file (".avs"): binary, little-endian, version 0.

  int32 version (0), string main skin, float32 target height, float32 target
  waist, Body current body, int32 n + n LengthMeasurement, int32 n + n
  GirthMeasurement, int32 rows, int32 columns, rows x columns Body (row by
  row), int32 n + n BodySegment.

  string:            int32 byte count, the bytes (no terminator)
  Body:              string name; int32 n + n (string joint name, 16 float32
                     world matrix in column order); int32 n + n float32
                     lengths; int32 n + n float32 girths; int32 n + n
                     (float32 x, y, z) points
  LengthMeasurement: string name; int32 n + n int32 joint indices; byte fix
                     first joint; float32 min; float32 max
  GirthMeasurement:  string name; float32 min; float32 max
  BodySegment:       string name; int32 n + n int32 vertex indices; int32 n +
                     n float32 weights; int32 joint index 0; int32 joint index
                     1; int32 fatness index
"""

import struct
from collections import namedtuple

VERSION = 0


class Writer:
    def __init__(self):
        self.parts = []

    def int32(self, value):
        self.parts.append(struct.pack("<i", value))

    def float32(self, value):
        self.parts.append(struct.pack("<f", value))

    def byte(self, value):
        self.parts.append(struct.pack("<B", value))

    def string(self, text):
        data = text.encode("utf-8")
        self.int32(len(data))
        self.parts.append(data)

    def floats(self, values):
        self.int32(len(values))
        self.parts.append(struct.pack("<%df" % len(values), *values))

    def ints(self, values):
        self.int32(len(values))
        self.parts.append(struct.pack("<%di" % len(values), *values))

    def data(self):
        return b"".join(self.parts)


# A body: landmarks are (joint name, world translation), points (x, y, z).
BodyRecord = namedtuple("BodyRecord", "name landmarks lengths girths points")
LengthDefinition = namedtuple("LengthDefinition", "name joint_indices fix_first_joint minimum maximum")
Segment = namedtuple("Segment", "name vertex_indices weights joint_index0 joint_index1 fatness_index")


def _body(w, body):
    w.string(body.name)
    w.int32(len(body.landmarks))
    for name, (x, y, z) in body.landmarks:
        w.string(name)
        # Column-major: the translation is elements 12 to 14.
        w.parts.append(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1))
    w.floats(body.lengths)
    w.floats(body.girths)
    w.int32(len(body.points))
    w.parts.append(struct.pack("<%df" % (3 * len(body.points)), *(c for p in body.points for c in p)))


def write_avs(path, main_skin, target_height, target_waist, current, lengths, girths, grid, segments):
    w = Writer()
    w.int32(VERSION)
    w.string(main_skin)
    w.float32(target_height)
    w.float32(target_waist)
    _body(w, current)
    w.int32(len(lengths))
    for d in lengths:
        w.string(d.name)
        w.ints(d.joint_indices)
        w.byte(1 if d.fix_first_joint else 0)
        w.float32(d.minimum)
        w.float32(d.maximum)
    w.int32(len(girths))
    for name, minimum, maximum in girths:
        w.string(name)
        w.float32(minimum)
        w.float32(maximum)
    w.int32(len(grid))
    w.int32(len(grid[0]))
    for row in grid:
        assert len(row) == len(grid[0])
        for body in row:
            _body(w, body)
    w.int32(len(segments))
    for s in segments:
        w.string(s.name)
        w.ints(s.vertex_indices)
        w.floats(s.weights)
        w.int32(s.joint_index0)
        w.int32(s.joint_index1)
        w.int32(s.fatness_index)
    with open(path, "wb") as f:
        f.write(w.data())
