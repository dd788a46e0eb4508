#!/usr/bin/env python3
"""Makes the program's five avatars from the CC0 body data.

    tools/avatars/make_avatars.py [--source DIR] [--output DIR] [--only NAME]

For each avatar it writes, into OUTPUT/NAME/: NAME.dae (the skinned body),
NAME.avs (size presets, measurement definitions, body segments), NAME.pos
(the rest pose), NAME.pan (arrangement boards), NAME.arr (arrangement
points) and a copy of LICENSE-CC0.md. The same inputs give the same bytes.
"""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import os  # noqa: E402
import shutil  # noqa: E402

import boards  # noqa: E402
import cc0  # noqa: E402
import collada  # noqa: E402
import measure  # noqa: E402
import posefile  # noqa: E402
import presets  # noqa: E402
import sizefile  # noqa: E402
from avatars import AVATARS, BaseBody  # noqa: E402
from geometry import distance, quads_to_triangles  # noqa: E402
from numtext import quantized_point  # noqa: E402
from skeleton import build_joints, vertex_weights  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
DEFAULT_SOURCE = os.path.join(REPOSITORY, "..", "shared", "data", "avatar-cc0")
DEFAULT_OUTPUT = os.path.join(REPOSITORY, "Data", "Model", "Avatar", "Body")
LICENSE = "LICENSE-CC0.md"

# The joints each length moves, and whether the joints after the first are
# placed relative to it. The order matters: a definition that places joints
# relative to its first joint finds that joint where the earlier ones put it.
ARM_JOINTS = ["j_{s}_uparm", "j_{s}_uparmTw", "j_{s}_lowarm", "j_{s}_lowarm_middle", "j_{s}_lowarmTw6",
              "j_{s}_hand"] + ["j_{s}h_%s%s" % (f, p) for f in ("thumb", "index", "middle", "ring", "pinky")
                               for p in "ABC"]
LENGTH_JOINTS = [
    (False, ["j_c_hips", "j_l_upleg", "j_r_upleg", "j_l_uplegTw", "j_r_uplegTw"]),
    (False, ["j_c_spine", "j_c_waist"]),
    (False, ["j_c_chest", "j_c_upperChest", "j_c_neckA"]),
    (False, ["j_l_lowleg", "j_r_lowleg", "j_l_lowleg_middle", "j_r_lowleg_middle", "j_l_ankle", "j_r_ankle",
             "j_l_toe", "j_r_toe"]),
    (True, ["j_c_neckA", "j_c_neckB", "j_c_neckC"]),
    (True, ["j_c_neckC", "j_c_head", "j_c_headTip"]),
    (True, ["j_c_upperChest", "j_l_clavicle", "j_r_clavicle", "j_l_uparm", "j_r_uparm"]),
    (True, [j.format(s="l") for j in ARM_JOINTS]),
    (True, [j.format(s="r") for j in ARM_JOINTS]),
    (True, ["j_l_uparm", "j_l_uparmTw", "j_l_lowarm"]),
    (True, ["j_r_uparm", "j_r_uparmTw", "j_r_lowarm"]),
]
# Girths whose levels the torso's and the thighs' segments blend between,
# from the bottom up: (girth index, level measured).
TORSO_ANCHORS = [(6, "hip"), (5, "waist"), (4, "chest")]
UPLEG_ANCHORS = [(12, "thigh"), (6, "hip")]
FATNESS_ANCHORS = dict([(name, TORSO_ANCHORS) for name in ("j_c_hips", "j_c_spine", "j_c_waist", "j_c_chest",
                                                          "j_c_upperChest")]
                       + [(name, UPLEG_ANCHORS) for name in ("j_l_upleg", "j_l_uplegTw", "j_r_upleg",
                                                            "j_r_uplegTw")])
# A range reaches this far past the presets' values.
RANGE_SLACK = 0.1
# A segment is sized by its own bone's length when that grows at least this
# much from row to row and stays the same along a row (mm); otherwise by the
# height to the neck.
SEGMENT_ROW_GROWTH = 5.0
SEGMENT_COLUMN_SPREAD = 0.5


class Avatar:
    def __init__(self, data, joints, weights, regions, triangles, name, targets, height):
        self.name = name
        self.joints = joints
        base = BaseBody(data, joints, targets, height)
        self.natural_height = base.natural_height
        self.points = [quantized_point(p) for p in base.points]
        self.joint_positions = [quantized_point(p) for p in base.joints]
        grid = presets.derive_grid(joints, base.axes, self.joint_positions, self.points, weights)
        self.grid = []
        for r, row in enumerate(grid):
            self.grid.append([])
            for c, (joint_positions, points) in enumerate(row):
                body = measure.Body(points, joints, joint_positions, triangles, regions)
                lengths, girths, levels = measure.measure(body)
                self.grid[r].append((body, joint_positions, lengths, girths, levels))
        self.base = self.grid[presets.BASE_ROW][presets.BASE_COLUMN]
        check_grid(self)


def check_grid(avatar):
    """The presets grow as the sizing's lookups assume."""
    grid = avatar.grid
    for c in range(len(grid[0])):
        for r in range(1, len(grid)):
            lower, upper = grid[r - 1][c], grid[r][c]
            assert upper[0].top > lower[0].top, "%s: heights must grow along a column" % avatar.name
            assert upper[2][2] > lower[2][2], "%s: neck heights must grow along a column" % avatar.name
    for row in grid:
        for c in range(1, len(row)):
            assert row[c][3][measure.GIRTH_WAIST] > row[c - 1][3][measure.GIRTH_WAIST], \
                "%s: waists must grow along a row" % avatar.name
            assert row[c][2][measure.LENGTH_SHOULDER] > row[c - 1][2][measure.LENGTH_SHOULDER], \
                "%s: shoulders must grow along a row" % avatar.name


def _ranges(defaults, values_per_index):
    ranges = []
    for (low, high), values in zip(defaults, values_per_index):
        ranges.append((float(min(low, int(min(values) * (1 - RANGE_SLACK)))),
                       float(max(high, int(max(values) * (1 + RANGE_SLACK)) + 1))))
    return ranges


def length_definitions(avatar):
    index = {j.name: j.index for j in avatar.joints}
    values = [[cell[2][i] for row in avatar.grid for cell in row] for i in range(len(measure.LENGTH_NAMES))]
    ranges = _ranges(measure.LENGTH_RANGES, values)
    return [sizefile.LengthDefinition(name, [index[j] for j in joints], fixed, low, high)
            for name, (fixed, joints), (low, high) in zip(measure.LENGTH_NAMES, LENGTH_JOINTS, ranges)]


def girth_definitions(avatar):
    values = [[cell[3][i] for row in avatar.grid for cell in row] for i in range(len(measure.GIRTH_NAMES))]
    return [(name, low, high) for name, (low, high) in zip(measure.GIRTH_NAMES,
                                                          _ranges(measure.GIRTH_RANGES, values))]


def segment_end(avatar, joint):
    """The landmark whose distance sizes the joint's segment, or -1 for the
    height to the neck."""
    if not joint.children:
        return -1
    child = joint.children[0]
    grid = avatar.grid
    length = [[distance(cell[1][joint.index], cell[1][child]) for cell in row] for row in grid]
    for row in length:
        if max(row) - min(row) > SEGMENT_COLUMN_SPREAD:
            return -1
    for c in range(len(grid[0])):
        for r in range(1, len(grid)):
            if length[r][c] - length[r - 1][c] < SEGMENT_ROW_GROWTH:
                return -1
    return child


def fatness_shares(joint, height, levels):
    """[(girth index, share)] of the joint's weight on a vertex at the height:
    the torso and the tops of the legs blend between the girths measured
    above and below (hip, waist, chest; hip, thigh), so that each girth
    sizes the skin at its own level."""
    anchors = FATNESS_ANCHORS.get(joint.name)
    if anchors is None:
        return [(joint.fatness, 1.0)]
    points = [(levels[level], girth) for girth, level in anchors]
    assert all(a[0] < b[0] for a, b in zip(points, points[1:])), "girth levels must rise"
    if height <= points[0][0]:
        return [(points[0][1], 1.0)]
    for (y0, g0), (y1, g1) in zip(points, points[1:]):
        if height <= y1:
            f = (height - y0) / (y1 - y0)
            return [(g0, 1.0 - f), (g1, f)]
    return [(points[-1][1], 1.0)]


def body_segments(avatar, weights):
    """One segment per joint and girth that sizes part of its skin: a joint's
    weight on a vertex goes to its segments by the vertex's fatness shares."""
    levels = avatar.base[4]
    points = avatar.points
    members = {}
    for vertex, influences in enumerate(weights):
        for joint, weight in influences:
            for girth, share in fatness_shares(avatar.joints[joint], points[vertex][1], levels):
                if share > 0:
                    entry = members.setdefault((joint, girth), ([], []))
                    entry[0].append(vertex)
                    entry[1].append(weight * share)
    return [sizefile.Segment(avatar.joints[j].name, vertices, shares, j, segment_end(avatar, avatar.joints[j]), girth)
            for (j, girth), (vertices, shares) in sorted(members.items())]


def body_record(avatar, name, cell):
    body, joint_positions, lengths, girths, _ = cell
    landmarks = [(j.name, joint_positions[j.index]) for j in avatar.joints]
    return sizefile.BodyRecord(name, landmarks, lengths, girths, body.points)


def write_avatar(avatar, weights, quads, source, folder):
    os.makedirs(folder, exist_ok=True)
    stem = os.path.join(folder, avatar.name)
    collada.write_dae(stem + ".dae", avatar.joints, avatar.joint_positions, avatar.points, quads, weights)
    grid = [[body_record(avatar, "%s_r%d_c%d" % (avatar.name, r, c), cell) for c, cell in enumerate(row)]
            for r, row in enumerate(avatar.grid)]
    current = body_record(avatar, avatar.name, avatar.base)
    lengths, girths = avatar.base[2], avatar.base[3]
    height = lengths[2] + lengths[4] + lengths[5]
    sizefile.write_avs(stem + ".avs", collada.CONTROLLER_ID, height, girths[measure.GIRTH_WAIST], current,
                       length_definitions(avatar), girth_definitions(avatar), grid, body_segments(avatar, weights))
    posefile.write_pos(stem + ".pos", avatar.name, avatar.joints, avatar.joint_positions, collada.SKIN_NODE)
    made = boards.make_boards(avatar.base[0], lengths)
    boards.write_pan(stem + ".pan", made)
    boards.write_arr(stem + ".arr", boards.make_arrangements(made))
    shutil.copyfile(os.path.join(source, LICENSE), os.path.join(folder, LICENSE))


def report(avatar):
    print("%s: %.0f mm (targets %.0f mm)" % (avatar.name, avatar.base[0].top, avatar.natural_height))
    for r, row in enumerate(avatar.grid):
        for c, (body, _, lengths, girths, _) in enumerate(row):
            print("  preset %d %d: height %.1f  lengths %s" % (r, c, body.top, " ".join("%.1f" % v for v in lengths)))
            print("               girths %s" % " ".join("%.1f" % v for v in girths))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE, help="the CC0 data folder")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="the folder that receives one folder per avatar")
    parser.add_argument("--only", help="make this avatar only")
    parser.add_argument("--quiet", action="store_true", help="print no measurements")
    args = parser.parse_args()

    data = cc0.SourceData(os.path.normpath(args.source))
    joints = build_joints()
    weights = vertex_weights(data, joints, data.body_vertex_count)
    regions = measure.vertex_regions(joints, weights)
    triangles = quads_to_triangles(data.body_quads)
    for name, targets, height in AVATARS:
        if args.only and name != args.only:
            continue
        avatar = Avatar(data, joints, weights, regions, triangles, name, targets, height)
        write_avatar(avatar, weights, data.body_quads, data.folder, os.path.join(args.output, name))
        if not args.quiet:
            report(avatar)
    return 0


if __name__ == "__main__":
    sys.exit(main())
