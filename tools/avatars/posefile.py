"""The rest pose file (".pos", version 1.4 text form) of an avatar.

It holds the node list the program builds when it loads the ".dae" as its
avatar, in pre-order: the avatar root "Avatar", the model root (named after
the file), the joints, then the skin node. Base and current pose are both
the rest pose. Ids are numbered in pre-order from 1; they only link parents.
"""

from numtext import c_float

SEPARATOR = "|^^|"
AVATAR_ROOT = "Avatar"


def _matrix_record(translation):
    """The 16 values row by row: the translation is the 4th, 8th and 12th."""
    x, y, z = translation
    values = (1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1)
    return " ".join(c_float(v) for v in values) + SEPARATOR


def write_pos(path, model_name, joints, joint_positions, skin_node):
    # (parent id, id, name, local translation)
    nodes = [(0, 1, AVATAR_ROOT, (0.0, 0.0, 0.0)), (1, 2, model_name, (0.0, 0.0, 0.0))]
    model_id = 2
    ids = {}
    for joint in joints:
        node_id = len(nodes) + 1
        ids[joint.index] = node_id
        if joint.parent_index < 0:
            parent_id = model_id
            local = joint_positions[joint.index]
        else:
            parent_id = ids[joint.parent_index]
            local = tuple(a - b for a, b in zip(joint_positions[joint.index], joint_positions[joint.parent_index]))
        nodes.append((parent_id, node_id, joint.name, local))
    nodes.append((model_id, len(nodes) + 1, skin_node, (0.0, 0.0, 0.0)))
    root_joint_id = ids[0]

    out = ["Version: 1.4" + SEPARATOR, "JointCount: %d" % len(nodes) + SEPARATOR, "PelvisCount: 1" + SEPARATOR]
    for heading in ("BasePose:", "CurrentPose:"):
        out.append(heading + SEPARATOR)
        for parent_id, node_id, name, local in nodes:
            out.append("%d %d %s" % (parent_id, node_id, name) + SEPARATOR)
            out.append(_matrix_record(local))
    out.append("RootId:" + SEPARATOR)
    out.append("%d" % model_id + SEPARATOR)
    out.append("PelvisId:" + SEPARATOR)
    out.append("%d" % root_joint_id + SEPARATOR)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))
