"""Readers of the CC0 body data: the base mesh, the skeleton, the skinning
weights and the shape targets. Units stay those of the data (decimetres,
y up); vertex indices are 0-based throughout."""

import json
import os

BODY_GROUP = "body"


class SourceData:
    """The base mesh with its body quads, the skeleton's joint vertex lists and
    bones, and the per-bone weights."""

    def __init__(self, folder):
        self.folder = folder
        self.positions, self.body_quads = read_obj(os.path.join(folder, "base.obj"))
        self.body_vertex_count = 1 + max(i for quad in self.body_quads for i in quad)
        with open(os.path.join(folder, "default.mhskel"), encoding="utf-8") as f:
            skeleton = json.load(f)
        self.joint_vertices = skeleton["joints"]
        self.bones = skeleton["bones"]
        with open(os.path.join(folder, "default_weights.mhw"), encoding="utf-8") as f:
            self.bone_weights = json.load(f)["weights"]

    def target_path(self, name):
        return os.path.join(self.folder, "targets", name + ".target")


def read_obj(path):
    """All vertex positions and the faces of the body group (position indices
    only, 0-based)."""
    positions = []
    quads = []
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("v "):
                x, y, z = line.split()[1:4]
                positions.append((float(x), float(y), float(z)))
            elif line.startswith("g "):
                group = line.split()[1]
            elif line.startswith("f ") and group == BODY_GROUP:
                quads.append(tuple(int(corner.split("/")[0]) - 1 for corner in line.split()[1:]))
    return positions, quads


def read_target(path):
    """The offsets of a target: vertex index to (dx, dy, dz)."""
    offsets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            index, dx, dy, dz = line.split()
            offsets[int(index)] = (float(dx), float(dy), float(dz))
    return offsets


def apply_targets(data, targets):
    """The base positions moved by each (target name, weight)."""
    moved = [list(p) for p in data.positions]
    for name, weight in targets:
        for index, offset in read_target(data.target_path(name)).items():
            point = moved[index]
            for k in range(3):
                point[k] += weight * offset[k]
    return [tuple(p) for p in moved]


def joint_position(data, positions, joint_name):
    """A skeleton joint's position: the mean of its vertices."""
    indices = data.joint_vertices[joint_name]
    count = float(len(indices))
    return tuple(sum(positions[i][k] for i in indices) / count for k in range(3))


def bone_head(data, positions, bone):
    return joint_position(data, positions, data.bones[bone]["head"])


def bone_tail(data, positions, bone):
    return joint_position(data, positions, data.bones[bone]["tail"])
