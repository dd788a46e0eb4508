"""The program's five avatars: which CC0 targets make each, and its base body
in millimetres standing on y = 0."""

from cc0 import apply_targets
from skeleton import joint_axes, joint_positions

MM_PER_UNIT = 100.0  # the CC0 data is in decimetres

# name, (target, weight) list, height of the base body in mm. The targets'
# own heights (1605, 1494, 1748, 1628 and 1312 mm) are scaled uniformly to
# heights typical of each build's fit models.
AVATARS = [
    ("woman_west", [("caucasian-female-young", 1.0)], 1680.0),
    ("woman_east", [("asian-female-young", 1.0)], 1620.0),
    ("man_west", [("caucasian-male-young", 1.0)], 1790.0),
    ("man_east", [("asian-male-young", 1.0)], 1730.0),
    ("kid", [("caucasian-female-child", 0.5), ("caucasian-male-child", 0.5)], 1200.0),
]


class BaseBody:
    """An avatar's base body: skin points, joint positions and joint axes."""

    def __init__(self, data, joints, targets, height):
        positions = apply_targets(data, targets)
        skin = positions[:data.body_vertex_count]
        floor = min(p[1] for p in skin)
        top = max(p[1] for p in skin)
        self.natural_height = (top - floor) * MM_PER_UNIT
        factor = height / (top - floor)

        def to_mm(p):
            return ((p[0]) * factor, (p[1] - floor) * factor, (p[2]) * factor)

        self.points = [to_mm(p) for p in skin]
        self.joints = [to_mm(p) for p in joint_positions(data, positions, joints)]
        self.axes = joint_axes(data, positions, joints)
