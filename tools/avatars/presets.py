"""The size-preset grid: bodies derived from an avatar's base body.

Rows grow in height, columns in waist girth and shoulder width, as the sizing
expects. Preset (row, column) is made by giving every joint a scale along its
axis (the row: legs, torso, arms and neck grow longer) and across it (the
column: the torso and the limbs' tops grow thicker; the clavicles grow longer,
so the shoulders widen), moving the joints by their parents' scale along the
axis, and blending the joints' maps over each vertex with its skin weights.
The middle preset is the base body itself. Each preset then stands on y = 0.
"""

from geometry import add, dot, scale, sub

ROW_STEPS = (-1, 0, 1)
COLUMN_STEPS = (-1, 0, 1)
BASE_ROW = 1
BASE_COLUMN = 1

# Growth per row step along the joint's axis, per column step across it, and
# per column step along it, by region; hands and feet scale alike in every
# direction with the row.
REGION_RATES = {
    "torso": (0.045, 0.07, 0.0),
    "neck": (0.02, 0.03, 0.0),
    "head": (0.01, 0.0, 0.0),
    "uparm": (0.05, 0.06, 0.0),
    "lowarm": (0.05, 0.04, 0.0),
    "hand": (0.03, 0.0, 0.0),
    "upleg": (0.06, 0.07, 0.0),
    "lowleg": (0.06, 0.04, 0.0),
    "foot": (0.03, 0.0, 0.0),
}
ISOTROPIC_REGIONS = ("hand", "foot")
# Joints whose rates differ from their region's: the waist grows most with
# the column, the clavicles lengthen with it.
JOINT_RATES = {
    "j_c_spine": (0.045, 0.12, 0.0),
    "j_c_waist": (0.045, 0.12, 0.0),
    "j_l_clavicle": (0.03, 0.05, 0.10),
    "j_r_clavicle": (0.03, 0.05, 0.10),
}


def _region_kind(region):
    return region.split("_")[-1]


class JointScale:
    """How one joint's neighbourhood is scaled in one preset."""

    def __init__(self, joint, axis, row_step, column_step):
        along_row, across_column, along_column = JOINT_RATES.get(
            joint.name, REGION_RATES[_region_kind(joint.region)])
        self.axis = axis
        self.isotropic = _region_kind(joint.region) in ISOTROPIC_REGIONS
        self.along = (1.0 + along_row * row_step) * (1.0 + along_column * column_step)
        self.across = 1.0 + across_column * column_step

    def along_only(self, v):
        """v scaled along the axis only: how a child joint's offset moves."""
        if self.isotropic:
            return scale(v, self.along)
        return add(v, scale(self.axis, (self.along - 1.0) * dot(v, self.axis)))

    def full(self, v):
        """v scaled along and across the axis: how the skin moves."""
        if self.isotropic:
            return scale(v, self.along)
        return add(scale(v, self.across), scale(self.axis, (self.along - self.across) * dot(v, self.axis)))


def derive_preset(joints, axes, base_joints, base_points, weights, row_step, column_step):
    """(joint positions, points) of one preset, standing on y = 0."""
    if row_step == 0 and column_step == 0:
        return list(base_joints), list(base_points)
    scales = [JointScale(j, axes[j.index], row_step, column_step) for j in joints]
    moved = [None] * len(joints)
    for joint in joints:
        if joint.parent_index < 0:
            moved[joint.index] = base_joints[joint.index]
        else:
            parent = joint.parent_index
            offset = sub(base_joints[joint.index], base_joints[parent])
            moved[joint.index] = add(moved[parent], scales[parent].along_only(offset))
    points = []
    for point, influences in zip(base_points, weights):
        x = y = z = 0.0
        for joint, weight in influences:
            mapped = add(moved[joint], scales[joint].full(sub(point, base_joints[joint])))
            x += weight * mapped[0]
            y += weight * mapped[1]
            z += weight * mapped[2]
        points.append((x, y, z))
    floor = min(p[1] for p in points)
    return [(p[0], p[1] - floor, p[2]) for p in moved], [(p[0], p[1] - floor, p[2]) for p in points]


def derive_grid(joints, axes, base_joints, base_points, weights):
    """grid[row][column] = (joint positions, points)."""
    return [[derive_preset(joints, axes, base_joints, base_points, weights, r, c) for c in COLUMN_STEPS]
            for r in ROW_STEPS]
