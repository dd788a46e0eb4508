"""The program's avatar skeleton and how it is made from the CC0 skeleton.

JOINT_TABLE is the one table of the conversion: each row is one of our joints,
in pre-order of the hierarchy (the order of the skin's joint list, of the
COLLADA nodes and of every body's landmarks). Rows whose name holds "{s}" are
made twice, for the left ("l", CC0 ".L", +x) and the right ("r", ".R", -x)
side; "{S}" stands for the CC0 side letter.

Columns:
  name      our joint name
  parent    our parent joint (None for the root joint)
  position  where the joint sits, from CC0 joint positions:
              "head:B" / "tail:B"  the head or tail of CC0 bone B
              "lerp:B1,B2,f"       between the heads of B1 and B2 at f
              "heads:B1 B2 ..."    the mean of the heads of the bones
  axis      the CC0 bone whose head-to-tail direction is the joint's axis
            (used to scale the body along and across its bones)
  bones     the CC0 bones whose weights the joint takes (fnmatch patterns);
            every CC0 bone is taken by exactly one joint
  region    the body region the joint's vertices belong to (measurements)
  fatness   the girth (index of the girth table) that sizes its segment

Every joint is a JOINT node with the world's axes (no rotation at rest), so
that a motion with zero rotations is the rest pose; its local matrix is a
translation from its parent.
"""

import fnmatch

from cc0 import bone_head, bone_tail
from geometry import normalized, sub
from numtext import WEIGHT_UNITS

JOINT_TABLE = [
    # name, parent, position, axis, bones, region, fatness
    ("j_c_hips", None, "head:spine05", "spine05",
     ["root", "pelvis.L", "pelvis.R", "spine05"], "torso", 6),
    ("j_c_spine", "j_c_hips", "head:spine04", "spine04", ["spine04"], "torso", 5),
    ("j_c_waist", "j_c_spine", "head:spine03", "spine03", ["spine03"], "torso", 5),
    ("j_c_chest", "j_c_waist", "head:spine02", "spine02",
     ["spine02", "breast.L", "breast.R"], "torso", 4),
    ("j_c_upperChest", "j_c_chest", "head:spine01", "spine01", ["spine01"], "torso", 4),
    ("j_c_neckA", "j_c_upperChest", "head:neck01", "neck01", ["neck01"], "neck", 1),
    ("j_c_neckB", "j_c_neckA", "head:neck02", "neck02", ["neck02"], "neck", 1),
    ("j_c_neckC", "j_c_neckB", "head:neck03", "neck03", ["neck03"], "neck", 1),
    ("j_c_head", "j_c_neckC", "head:head", "head",
     ["head", "jaw", "eye.*", "levator*", "oculi*", "orbicularis*", "oris*", "risorius*",
      "special*", "temporalis*", "tongue*"], "head", 0),
    # The top of the head: hair, earrings and glasses hang here.
    ("j_c_headTip", "j_c_head", "tail:head", "head", [], "head", 0),
    ("j_{s}_clavicle", "j_c_upperChest", "head:clavicle.{S}", "clavicle.{S}",
     ["clavicle.{S}", "shoulder01.{S}"], "torso", 4),
    ("j_{s}_uparm", "j_{s}_clavicle", "head:upperarm01.{S}", "upperarm01.{S}",
     ["upperarm01.{S}"], "{s}_uparm", 7),
    ("j_{s}_uparmTw", "j_{s}_uparm", "head:upperarm02.{S}", "upperarm02.{S}",
     ["upperarm02.{S}"], "{s}_uparm", 7),
    ("j_{s}_lowarm", "j_{s}_uparmTw", "head:lowerarm01.{S}", "lowerarm01.{S}",
     ["lowerarm01.{S}"], "{s}_lowarm", 8),
    ("j_{s}_lowarm_middle", "j_{s}_lowarm", "head:lowerarm02.{S}", "lowerarm02.{S}",
     ["lowerarm02.{S}"], "{s}_lowarm", 9),
    # Where a watch sits, a little above the wrist.
    ("j_{s}_lowarmTw6", "j_{s}_lowarm_middle", "lerp:lowerarm02.{S},wrist.{S},0.7", "lowerarm02.{S}",
     [], "{s}_lowarm", 10),
    ("j_{s}_hand", "j_{s}_lowarm_middle", "head:wrist.{S}", "wrist.{S}",
     ["wrist.{S}", "metacarpal*.{S}"], "{s}_hand", 11),
    ("j_{s}h_thumbA", "j_{s}_hand", "head:finger1-1.{S}", "finger1-1.{S}", ["finger1-1.{S}"], "{s}_hand", 11),
    ("j_{s}h_thumbB", "j_{s}h_thumbA", "head:finger1-2.{S}", "finger1-2.{S}", ["finger1-2.{S}"], "{s}_hand", 11),
    ("j_{s}h_thumbC", "j_{s}h_thumbB", "head:finger1-3.{S}", "finger1-3.{S}", ["finger1-3.{S}"], "{s}_hand", 11),
    ("j_{s}h_indexA", "j_{s}_hand", "head:finger2-1.{S}", "finger2-1.{S}", ["finger2-1.{S}"], "{s}_hand", 11),
    ("j_{s}h_indexB", "j_{s}h_indexA", "head:finger2-2.{S}", "finger2-2.{S}", ["finger2-2.{S}"], "{s}_hand", 11),
    ("j_{s}h_indexC", "j_{s}h_indexB", "head:finger2-3.{S}", "finger2-3.{S}", ["finger2-3.{S}"], "{s}_hand", 11),
    ("j_{s}h_middleA", "j_{s}_hand", "head:finger3-1.{S}", "finger3-1.{S}", ["finger3-1.{S}"], "{s}_hand", 11),
    ("j_{s}h_middleB", "j_{s}h_middleA", "head:finger3-2.{S}", "finger3-2.{S}", ["finger3-2.{S}"], "{s}_hand", 11),
    ("j_{s}h_middleC", "j_{s}h_middleB", "head:finger3-3.{S}", "finger3-3.{S}", ["finger3-3.{S}"], "{s}_hand", 11),
    ("j_{s}h_ringA", "j_{s}_hand", "head:finger4-1.{S}", "finger4-1.{S}", ["finger4-1.{S}"], "{s}_hand", 11),
    ("j_{s}h_ringB", "j_{s}h_ringA", "head:finger4-2.{S}", "finger4-2.{S}", ["finger4-2.{S}"], "{s}_hand", 11),
    ("j_{s}h_ringC", "j_{s}h_ringB", "head:finger4-3.{S}", "finger4-3.{S}", ["finger4-3.{S}"], "{s}_hand", 11),
    ("j_{s}h_pinkyA", "j_{s}_hand", "head:finger5-1.{S}", "finger5-1.{S}", ["finger5-1.{S}"], "{s}_hand", 11),
    ("j_{s}h_pinkyB", "j_{s}h_pinkyA", "head:finger5-2.{S}", "finger5-2.{S}", ["finger5-2.{S}"], "{s}_hand", 11),
    ("j_{s}h_pinkyC", "j_{s}h_pinkyB", "head:finger5-3.{S}", "finger5-3.{S}", ["finger5-3.{S}"], "{s}_hand", 11),
    ("j_{s}_upleg", "j_c_hips", "head:upperleg01.{S}", "upperleg01.{S}",
     ["upperleg01.{S}"], "{s}_upleg", 12),
    ("j_{s}_uplegTw", "j_{s}_upleg", "head:upperleg02.{S}", "upperleg02.{S}",
     ["upperleg02.{S}"], "{s}_upleg", 12),
    ("j_{s}_lowleg", "j_{s}_uplegTw", "head:lowerleg01.{S}", "lowerleg01.{S}",
     ["lowerleg01.{S}"], "{s}_lowleg", 14),
    ("j_{s}_lowleg_middle", "j_{s}_lowleg", "head:lowerleg02.{S}", "lowerleg02.{S}",
     ["lowerleg02.{S}"], "{s}_lowleg", 15),
    ("j_{s}_ankle", "j_{s}_lowleg_middle", "head:foot.{S}", "foot.{S}", ["foot.{S}"], "{s}_foot", 16),
    # The ball of the foot, between the toes' roots.
    ("j_{s}_toe", "j_{s}_ankle", "heads:toe1-1.{S} toe2-1.{S} toe3-1.{S} toe4-1.{S} toe5-1.{S}", "foot.{S}",
     ["toe*.{S}"], "{s}_foot", 16),
]

SIDES = (("l", "L"), ("r", "R"))

class Joint:
    def __init__(self, name, parent, position, axis, bones, region, fatness):
        self.name = name
        self.parent = parent
        self.position_rule = position
        self.axis_bone = axis
        self.bone_patterns = bones
        self.region = region
        self.fatness = fatness
        self.index = -1
        self.parent_index = -1
        self.children = []


def _expand(row, side, cc0_side):
    def fill(text):
        return text.replace("{s}", side).replace("{S}", cc0_side) if text is not None else None

    name, parent, position, axis, bones, region, fatness = row
    return Joint(fill(name), fill(parent), fill(position), fill(axis), [fill(b) for b in bones],
                 fill(region), fatness)


def build_joints():
    """Our joints in pre-order, with indices, parent indices and children. A
    limb (a run of side rows that starts at a row whose parent is a centre
    joint) is made for the left side, then again for the right side."""
    joints = []
    limb = []

    def flush():
        for side, cc0_side in SIDES:
            joints.extend(_expand(r, side, cc0_side) for r in limb)
        limb.clear()

    for row in JOINT_TABLE:
        is_side = "{s}" in row[0]
        if not is_side or "{s}" not in row[1]:
            flush()
        if is_side:
            limb.append(row)
        else:
            joints.append(_expand(row, "", ""))
    flush()
    by_name = {}
    for index, joint in enumerate(joints):
        joint.index = index
        by_name[joint.name] = joint
    for joint in joints:
        if joint.parent is not None:
            parent = by_name[joint.parent]
            joint.parent_index = parent.index
            parent.children.append(joint.index)
    ordered = _pre_order(joints)
    assert [j.name for j in ordered] == [j.name for j in joints], "joint table is not in pre-order"
    return joints


def _pre_order(joints):
    order = []

    def visit(index):
        order.append(joints[index])
        for child in joints[index].children:
            visit(child)

    for joint in joints:
        if joint.parent_index < 0:
            visit(joint.index)
    return order


def bone_to_joint(joints, cc0_bones):
    """CC0 bone name to our joint index; every CC0 bone exactly once."""
    mapping = {}
    for bone in cc0_bones:
        owners = [j.index for j in joints if any(fnmatch.fnmatchcase(bone, p) for p in j.bone_patterns)]
        assert len(owners) == 1, "CC0 bone %s is taken by %d joints" % (bone, len(owners))
        mapping[bone] = owners[0]
    return mapping


def joint_positions(data, positions, joints):
    """World position of every joint from the CC0 joint positions."""
    result = []
    for joint in joints:
        kind, _, argument = joint.position_rule.partition(":")
        if kind == "head":
            result.append(bone_head(data, positions, argument))
        elif kind == "tail":
            result.append(bone_tail(data, positions, argument))
        elif kind == "lerp":
            first, second, factor = argument.split(",")
            a = bone_head(data, positions, first)
            b = bone_head(data, positions, second)
            f = float(factor)
            result.append(tuple(a[k] + f * (b[k] - a[k]) for k in range(3)))
        elif kind == "heads":
            heads = [bone_head(data, positions, bone) for bone in argument.split()]
            result.append(tuple(sum(h[k] for h in heads) / len(heads) for k in range(3)))
        else:
            raise ValueError("unknown position rule " + joint.position_rule)
    return result


def joint_axes(data, positions, joints):
    """Unit axis of every joint: the head-to-tail direction of its axis bone."""
    return [normalized(sub(bone_tail(data, positions, j.axis_bone), bone_head(data, positions, j.axis_bone)))
            for j in joints]


def vertex_weights(data, joints, vertex_count):
    """Per body vertex the list of (joint index, weight), joint indices
    ascending, weights summed over the CC0 bones a joint takes and scaled to
    sum to 1 (the CC0 sums lie between 0.954 and 1.063). The weights are
    rounded to the decimals they are written with, the largest taking the
    rounding so that each vertex's written weights sum to exactly 1; a weight
    that rounds to 0 is dropped."""
    mapping = bone_to_joint(joints, data.bones.keys())
    summed = [dict() for _ in range(vertex_count)]
    for bone, pairs in data.bone_weights.items():
        joint = mapping[bone]
        for vertex, weight in pairs:
            if vertex < vertex_count and weight > 0:
                summed[vertex][joint] = summed[vertex].get(joint, 0.0) + weight
    weights = []
    for vertex, influences in enumerate(summed):
        total = sum(influences.values())
        assert total > 0, "body vertex %d has no weight" % vertex
        order = sorted(influences)
        units = {j: int(round(WEIGHT_UNITS * influences[j] / total)) for j in order}
        largest = max(order, key=lambda j: (units[j], -j))
        units[largest] += WEIGHT_UNITS - sum(units.values())
        weights.append([(j, units[j] / WEIGHT_UNITS) for j in order if units[j] > 0])
    return weights
