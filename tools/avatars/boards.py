"""Arrangement boards (".pan") and arrangement points (".arr") of an avatar.

Each board is a band attached to two joints. The program places a board at
attach frame x relative frame, the attach frame being built from the two
joints' positions and the first joint's y axis (the world's y axis here, as
every joint rests unrotated). The torso boards hang on a left/right joint
pair, so that the attach frame is well defined, and their relative frame
turns the band upright; a limb board runs along its limb from the first joint
to the second with its arc 0 facing forwards.

Both files are stored gzip-compressed like the program's own (no name, time
0, so the bytes repeat).
"""

import gzip
import struct

from geometry import add, cross, dot, normalized, scale, sub
from numtext import c_float

PAN_HEADER = "Tandril Pan File Format 2|^^|"
ARRANGEMENT_VERSION = 75
ARRANGEMENT_CURVED = 1
UP = (0.0, 1.0, 0.0)
FRONT = (0.0, 0.0, 1.0)
# Clearance between the skin and a board, mm.
BOARD_MARGIN = 40.0
LIMB_MARGIN = 30.0


class Frame:
    """A rigid frame: three unit axes (columns) and an origin."""

    def __init__(self, x, y, z, origin):
        self.axes = (x, y, z)
        self.origin = origin

    def to_local(self, frame):
        """frame expressed in this frame's coordinates (inverse x frame)."""
        x, y, z = self.axes

        def local(v):
            return (dot(v, x), dot(v, y), dot(v, z))

        return Frame(*(local(a) for a in frame.axes), local(sub(frame.origin, self.origin)))

    def column_major(self):
        x, y, z = self.axes
        o = self.origin
        return [x[0], x[1], x[2], 0.0, y[0], y[1], y[2], 0.0, z[0], z[1], z[2], 0.0, o[0], o[1], o[2], 1.0]


def attach_frame(p0, p1, up=UP):
    """The program's attach frame: y from p0 to p1, x = y x up, z = x x y."""
    y = normalized(sub(p1, p0))
    x = normalized(cross(y, up))
    z = normalized(cross(x, y))
    return Frame(x, y, z, scale(add(p0, p1), 0.5))


class Board:
    def __init__(self, name, first_joint, second_joint, attach, placement, height, radius_x, radius_z):
        self.name = name
        self.first_joint = first_joint
        self.second_joint = second_joint
        self.relative = attach.to_local(placement)
        self.placement = placement
        self.height = height
        self.radius_x = radius_x
        self.radius_z = radius_z


def _torso_board(name, body, left, right, low, high, regions):
    """An upright band between heights low and high around the skin of the
    regions, hung on the joints left and right."""
    p = body.position
    attach = attach_frame(p[left], p[right])
    # Upright, arc 0 to the front, arc growing towards the body's left (+x).
    axis_x = scale(attach.axes[1], -1.0)
    axis_y = attach.axes[2]
    axis_z = scale(attach.axes[0], -1.0)
    inside = [body.points[i] for i, r in enumerate(body.vertex_region)
              if r in regions and low <= body.points[i][1] <= high]
    z_min = min(q[2] for q in inside)
    z_max = max(q[2] for q in inside)
    centre_z = 0.5 * (z_min + z_max)
    radius_x = max(abs(q[0]) for q in inside) + BOARD_MARGIN
    radius_z = 0.5 * (z_max - z_min) + BOARD_MARGIN
    placement = Frame(axis_x, axis_y, axis_z, (0.0, 0.5 * (low + high), centre_z))
    return Board(name, left, right, attach, placement, high - low, radius_x, radius_z)


def _limb_board(name, body, first, second, regions):
    """A band along a limb from joint first to joint second around the skin
    of the regions."""
    p = body.position
    attach = attach_frame(p[first], p[second])
    axis_y = attach.axes[1]
    axis_z = normalized(sub(FRONT, scale(axis_y, dot(FRONT, axis_y))))
    axis_x = cross(axis_y, axis_z)
    length = dot(sub(p[second], p[first]), axis_y)
    radius = 0.0
    for i, r in enumerate(body.vertex_region):
        if r not in regions:
            continue
        d = sub(body.points[i], attach.origin)
        along = dot(d, axis_y)
        if abs(along) <= 0.5 * length:
            radius = max(radius, (dot(d, axis_x) ** 2 + dot(d, axis_z) ** 2) ** 0.5)
    placement = Frame(axis_x, axis_y, axis_z, attach.origin)
    return Board(name, first, second, attach, placement, length, radius + LIMB_MARGIN, radius + LIMB_MARGIN)


def make_boards(body, lengths):
    """The avatar's boards from its base body (a measure.Body) and lengths."""
    hip, waist, neck, knee = lengths[0], lengths[1], lengths[2], lengths[3]
    boards = [
        _torso_board("Upper Body", body, "j_l_uparm", "j_r_uparm", hip, neck + 20.0, {"torso"}),
        _torso_board("Lower Body", body, "j_l_upleg", "j_r_upleg", knee, waist + 40.0,
                     {"torso", "l_upleg", "r_upleg", "l_lowleg", "r_lowleg"}),
    ]
    for side, word in (("l", "Left"), ("r", "Right")):
        boards.append(_limb_board(word + " Arm", body, "j_%s_uparm" % side, "j_%s_hand" % side,
                                  {"%s_uparm" % side, "%s_lowarm" % side}))
        boards.append(_limb_board(word + " Leg", body, "j_%s_upleg" % side, "j_%s_ankle" % side,
                                  {"%s_upleg" % side, "%s_lowleg" % side}))
    return boards


def make_arrangements(boards):
    """Named points on the boards: (name, board, x, y), x the normalised arc
    (0 front, 0.5 back, +0.25 towards the board's +x), y the normalised height
    (0 the board's middle)."""
    points = []
    for board in boards:
        if board.name in ("Upper Body", "Lower Body"):
            spots = (("Front", 0.0), ("Back", 0.5), ("Left", 0.25), ("Right", -0.25))
        else:
            spots = (("Front", 0.0), ("Back", 0.5))
        for word, x in spots:
            points.append((board.name + " " + word, board.name, x, 0.0))
    return points


def write_pan(path, boards):
    out = [PAN_HEADER, "%d|^^|" % len(boards)]
    for b in boards:
        out.append('"%s" "%s" "%s" ' % (b.name, b.first_joint, b.second_joint))
        out.extend(c_float(v) + " " for v in b.relative.column_major())
        out.extend(c_float(v) + " " for v in b.placement.column_major())
        out.append("%d %s %s %s %s|^^|" % (0, c_float(b.height), c_float(b.radius_x), c_float(b.radius_z),
                                            c_float(1.0)))
    _write_gzip(path, "".join(out).encode("utf-8"))


def write_arr(path, arrangements):
    parts = [struct.pack("<ii", ARRANGEMENT_VERSION, len(arrangements))]
    for name, board, x, y in arrangements:
        for text in (name, board):
            data = text.encode("utf-8")
            parts.append(struct.pack("<i", len(data)) + data)
        # type, x, y, offset, orientation, up/down and left/right reverse
        parts.append(struct.pack("<iffffBB", ARRANGEMENT_CURVED, x, y, 0.0, 0.0, 0, 0))
    _write_gzip(path, b"".join(parts))


def _write_gzip(path, data):
    with open(path, "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))

