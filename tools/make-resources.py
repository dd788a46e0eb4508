#!/usr/bin/env python3
"""Draws the program's cursor pictures, the dialog close icon, the 3D
view's background image and the About box's picture, and writes them as PNG
files (standard library only). Run from the repository root; the files are
committed."""
import math
import struct
import zlib

SUB = 4  # subsamples per pixel along each axis
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
BLUE = (40, 110, 220, 255)
RED = (220, 40, 40, 255)
GREEN = (30, 160, 60, 255)
ORANGE = (240, 150, 20, 255)


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Canvas:
    def __init__(self, size=32, height=None):
        self.size = size
        self.height = height or size
        self.ops = []

    # Each op: (test(px, py) -> bool, colour); later ops paint over earlier.
    def polygon(self, pts, colour=WHITE, outline=BLACK, width=1.2):
        if outline:
            self.polyline(pts + [pts[0]], outline, width * 2)
        self.ops.append((lambda x, y, p=pts: inside_polygon(x, y, p), colour))

    def polyline(self, pts, colour=BLACK, width=1.5):
        segs = list(zip(pts, pts[1:]))
        half = width / 2
        self.ops.append((lambda x, y, s=segs: any(seg_dist(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in s), colour))

    def line(self, a, b, colour=BLACK, width=1.5, outline=None):
        if outline:
            self.polyline([a, b], outline, width + 2)
        self.polyline([a, b], colour, width)

    def disk(self, cx, cy, r, colour=WHITE, outline=BLACK):
        if outline:
            self.ops.append((lambda x, y: math.hypot(x - cx, y - cy) <= r + 1.2, outline))
        self.ops.append((lambda x, y: math.hypot(x - cx, y - cy) <= r, colour))

    def ring(self, cx, cy, r, colour=BLACK, width=1.5, start=0.0, end=360.0):
        half = width / 2

        def test(x, y):
            if abs(math.hypot(x - cx, y - cy) - r) > half:
                return False
            angle = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
            return start <= angle <= end if start <= end else angle >= start or angle <= end

        self.ops.append((test, colour))

    def rows(self):
        out = []
        for py in range(self.height):
            row = []
            for px in range(self.size):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SUB):
                    for sx in range(SUB):
                        x = px + (sx + 0.5) / SUB
                        y = py + (sy + 0.5) / SUB
                        colour = None
                        for test, c in self.ops:
                            if test(x, y):
                                colour = c
                        if colour:
                            a = colour[3] / 255.0
                            for k in range(3):
                                acc[k] += colour[k] * a
                            acc[3] += a
                n = SUB * SUB
                alpha = acc[3] / n
                if alpha > 0:
                    row += [int(round(acc[k] / acc[3])) for k in range(3)] + [int(round(alpha * 255))]
                else:
                    row += [0, 0, 0, 0]
            out.append(row)
        return out

    def save(self, path):
        write_png(path, self.size, self.height, self.rows())


ARROW = [(1, 1), (1, 17), (5, 13), (8, 20), (11, 19), (8, 12), (13, 12)]


def arrow_cursor(badge=None):
    c = Canvas()
    c.polygon(ARROW)
    if badge:
        badge(c)
    return c


def cross_cursor(badge=None, cx=8, cy=8):
    c = Canvas()
    c.line((cx - 7, cy), (cx + 7, cy), WHITE, 1.3, BLACK)
    c.line((cx, cy - 7), (cx, cy + 7), WHITE, 1.3, BLACK)
    if badge:
        badge(c)
    return c


def badge_rect(c, colour=BLUE, inner=False):
    c.polygon([(15, 16), (29, 16), (29, 28), (15, 28)], WHITE, colour, 1.0)
    if inner:
        c.polygon([(19, 19), (25, 19), (25, 25), (19, 25)], WHITE, colour, 0.8)


def badge_polygon(c, inner=False):
    pts = [(16, 27), (18, 17), (25, 15), (29, 22), (24, 29)]
    c.polygon(pts, WHITE, BLUE, 1.0)
    if inner:
        c.polygon([(20, 24), (21, 20), (24, 19), (26, 23), (23, 26)], WHITE, BLUE, 0.8)


def badge_circle(c, inner=False):
    c.disk(22, 22, 7, WHITE, None)
    c.ring(22, 22, 7, BLUE, 2)
    if inner:
        c.ring(22, 22, 3.5, BLUE, 1.6)


def badge_dart(c):
    c.polygon([(16, 16), (29, 16), (29, 29), (16, 29)], WHITE, BLUE, 1.0)
    c.polygon([(22.5, 17), (26, 23), (22.5, 28), (19, 23)], WHITE, RED, 0.8)


def badge_zoom(c):
    c.line((24, 24), (30, 30), BLACK, 3)
    c.disk(20, 20, 6, WHITE, None)
    c.ring(20, 20, 6, BLACK, 2)
    c.line((17, 20), (23, 20), BLACK, 1.5)
    c.line((20, 17), (20, 23), BLACK, 1.5)


def four_way(c, cx, cy, r, colour=BLACK):
    c.line((cx - r, cy), (cx + r, cy), colour, 1.6)
    c.line((cx, cy - r), (cx, cy + r), colour, 1.6)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tip = (cx + dx * (r + 1), cy + dy * (r + 1))
        side = (-dy, dx)
        base = (cx + dx * (r - 3), cy + dy * (r - 3))
        c.polygon([tip, (base[0] + side[0] * 3, base[1] + side[1] * 3), (base[0] - side[0] * 3, base[1] - side[1] * 3)],
                  colour, None)


def badge_pan(c):
    c.disk(23, 23, 8, WHITE, BLACK)
    four_way(c, 23, 23, 5)


def rotate_symbol(c, cx, cy, r, colour=BLACK):
    c.ring(cx, cy, r, WHITE, 4, 30, 330)
    c.ring(cx, cy, r, colour, 2, 30, 330)
    # Arrow head at the end of the arc (330 degrees).
    a = math.radians(330)
    tip = (cx + r * math.cos(a), cy - r * math.sin(a))
    c.polygon([(tip[0] - 4, tip[1] - 4), (tip[0] + 4, tip[1] - 1), (tip[0] - 1, tip[1] + 4)], colour, WHITE, 0.6)


def badge_seam(c, free=False, edit=False):
    if free:
        c.polyline([(15, 28), (18, 20), (23, 25), (29, 16)], RED, 2)
    else:
        c.line((15, 28), (29, 16), RED, 2)
    for p in ((15, 28), (29, 16)):
        c.disk(p[0], p[1], 2, RED, WHITE)
    if edit:
        c.disk(22, 22, 2.5, WHITE, BLACK)


def badge_curve(c, point=False):
    c.polyline([(15, 29), (17, 22), (21, 18), (27, 17), (30, 16)], BLUE, 2)
    if point:
        c.disk(21, 18, 2.5, ORANGE, BLACK)


def badge_split(c):
    c.line((15, 22), (30, 22), BLUE, 2)
    c.line((22.5, 16), (22.5, 28), RED, 1.5)
    c.disk(22.5, 22, 2, RED, WHITE)


def badge_texture(c, insert=False):
    c.polygon([(15, 16), (29, 16), (29, 29), (15, 29)], WHITE, BLACK, 0.8)
    for i in range(2):
        for j in range(2):
            x0, y0 = 15 + i * 7, 16 + j * 6.5
            if (i + j) % 2 == 0:
                c.polygon([(x0, y0), (x0 + 7, y0), (x0 + 7, y0 + 6.5), (x0, y0 + 6.5)], ORANGE, None)
    if insert:
        c.line((27, 11), (27, 19), GREEN, 2)
        c.line((23, 15), (31, 15), GREEN, 2)


def badge_transform(c):
    c.polygon([(16, 18), (28, 16), (29, 28), (17, 29)], WHITE, BLUE, 1.0)
    four_way(c, 22.5, 22.5, 4, RED)


def move_shape():
    c = Canvas()
    c.disk(16, 16, 13, WHITE, BLACK)
    four_way(c, 16, 16, 9)
    return c


def move_point():
    c = arrow_cursor()
    c.disk(23, 23, 4, ORANGE, BLACK)
    four_way(c, 23, 23, 0)
    return c


def rotate_cursor():
    c = Canvas()
    rotate_symbol(c, 16, 16, 10)
    c.disk(16, 16, 1.5, BLACK, None)
    return c


def trans_obj():
    c = arrow_cursor()
    c.polygon([(17, 19), (25, 16), (30, 19), (22, 22)], WHITE, BLACK, 0.7)
    c.polygon([(17, 19), (22, 22), (22, 30), (17, 27)], (200, 200, 200, 255), BLACK, 0.7)
    c.polygon([(22, 22), (30, 19), (30, 27), (22, 30)], (150, 150, 150, 255), BLACK, 0.7)
    return c


def close_icon():
    c = Canvas(20)
    grey = (200, 200, 200, 255)
    c.line((5, 5), (15, 15), grey, 2)
    c.line((15, 5), (5, 15), grey, 2)
    return c


def link_icon(linked):
    """The rectangle dialog's proportion link beside its two rows: a bracket
    from each row to a chain, closed while the link is on, broken while off."""
    c = Canvas(20, 40)
    grey = (90, 90, 90, 255)
    c.polyline([(2, 6), (10, 6), (10, 11)], grey, 1.5)
    c.polyline([(2, 34), (10, 34), (10, 29)], grey, 1.5)
    if linked:
        c.ring(10, 16, 4.5, BLUE, 2)
        c.ring(10, 24, 4.5, BLUE, 2)
    else:
        c.ring(10, 14, 4, grey, 2, 330, 210)
        c.ring(10, 26, 4, grey, 2, 150, 30)
        c.line((6, 20), (8, 20), RED, 1.5)
        c.line((12, 20), (14, 20), RED, 1.5)
    return c


def background(path, width=512, height=512):
    top = (178, 186, 198)
    bottom = (72, 76, 86)
    rows = []
    for y in range(height):
        t = y / (height - 1)
        # A soft light band behind the avatar's height.
        glow = math.exp(-((t - 0.45) / 0.25) ** 2) * 0.12
        row = []
        for x in range(width):
            s = (x - width / 2) / (width / 2)
            vignette = 1.0 - 0.18 * s * s
            for k in range(3):
                v = (top[k] * (1 - t) + bottom[k] * t) * vignette + 255 * glow
                row.append(max(0, min(255, int(v))))
            row.append(255)
        rows.append(row)
    write_png(path, width, height, rows)


def offset_polygon(pts, distance):
    """The convex polygon (counter-clockwise on screen: y down) moved out by
    distance along each edge's normal."""
    n = len(pts)
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = (by - ay) / length, -(bx - ax) / length
        lines.append(((ax + nx * distance, ay + ny * distance), (bx + nx * distance, by + ny * distance)))
    out = []
    for i in range(n):
        (p1, p2), (p3, p4) = lines[i - 1], lines[i]
        d1 = (p2[0] - p1[0], p2[1] - p1[1])
        d2 = (p4[0] - p3[0], p4[1] - p3[1])
        den = d1[0] * d2[1] - d1[1] * d2[0]
        t = ((p3[0] - p1[0]) * d2[1] - (p3[1] - p1[1]) * d2[0]) / den
        out.append((p1[0] + t * d1[0], p1[1] + t * d1[1]))
    return out


def dashes(pts, dash=7.0, gap=5.0):
    """The closed outline as dash segments."""
    segments = []
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        length = math.hypot(bx - ax, by - ay)
        s = 0.0
        while s < length:
            e = min(length, s + dash)
            segments.append(((ax + (bx - ax) * s / length, ay + (by - ay) * s / length),
                             (ax + (bx - ax) * e / length, ay + (by - ay) * e / length)))
            s = e + gap
    return segments


def about_background(path, width=640, height=480):
    """A pale sky gradient with a rule under the title area and, on the
    right, two skirt pattern pieces drawn as on a cutting table: outline,
    dashed seam allowance, waist dart, notches and grain line."""
    top = (238, 243, 250)
    bottom = (186, 203, 229)
    ink = (52, 92, 150)
    fill = (255, 255, 255)
    front = [(378, 176), (466, 176), (498, 404), (346, 404)]
    back = [(518, 196), (594, 196), (620, 404), (506, 404)]
    solid = []
    dashed = []
    fills = [front, back]
    for piece in (front, back):
        solid += [(piece[i], piece[(i + 1) % 4]) for i in range(4)]
        dashed += dashes(offset_polygon(piece, -9.0))
        (wx0, wy), (wx1, _) = piece[0], piece[1]
        mid = (wx0 + wx1) / 2
        # The waist dart and the grain line with its arrow heads.
        solid += [((mid - 10, wy), (mid, wy + 62)), ((mid, wy + 62), (mid + 10, wy))]
        solid += [((mid + 2, 270), (mid + 2, 370)), ((mid + 2, 270), (mid - 3, 280)), ((mid + 2, 270), (mid + 7, 280)),
                  ((mid + 2, 370), (mid - 3, 360)), ((mid + 2, 370), (mid + 7, 360))]
        # A notch across each side seam, half way down.
        for (ax, ay), (bx, by) in ((piece[1], piece[2]), (piece[3], piece[0])):
            cx, cy = (ax + bx) / 2, (ay + by) / 2
            length = math.hypot(bx - ax, by - ay)
            nx, ny = (by - ay) / length * 6, -(bx - ax) / length * 6
            solid.append(((cx - nx, cy - ny), (cx + nx, cy + ny)))
    left, right, upper, lower = 330, 632, 160, 420
    rows = []
    for y in range(height):
        t = y / (height - 1)
        row = []
        for x in range(width):
            colour = [top[k] * (1 - t) + bottom[k] * t for k in range(3)]
            # The rule under the title area.
            cover = max(0.0, min(1.0, 2.0 - abs(y + 0.5 - 98.0)))
            colour = [c * (1 - cover * 0.8) + ink[k] * cover * 0.8 for k, c in enumerate(colour)]
            if left <= x <= right and upper <= y <= lower:
                px, py = x + 0.5, y + 0.5
                if any(inside_polygon(px, py, piece) for piece in fills):
                    colour = [c * 0.55 + fill[k] * 0.45 for k, c in enumerate(colour)]
                d = min(seg_dist(px, py, a[0], a[1], b[0], b[1]) for a, b in solid)
                line = max(0.0, min(1.0, 1.3 - d)) * 0.9
                d = min(seg_dist(px, py, a[0], a[1], b[0], b[1]) for a, b in dashed)
                line = max(line, max(0.0, min(1.0, 1.0 - d)) * 0.55)
                colour = [c * (1 - line) + ink[k] * line for k, c in enumerate(colour)]
            row += [max(0, min(255, int(round(c)))) for c in colour] + [255]
        rows.append(row)
    write_png(path, width, height, rows)


def main():
    cursors = {
        "3d_02_DEFAULT": arrow_cursor(),
        "3d_04_PAN": arrow_cursor(badge_pan),
        "3d_01_ZOOM": arrow_cursor(badge_zoom),
        "3d_03_ROTATE": rotate_cursor(),
        "3d_05_TRANS_OBJ": trans_obj(),
        "2d_11_2_ROTATE_SHAPE": rotate_cursor(),
        "2d_10_MOVE_POINT": move_point(),
        "2d_09_MOVE_SHAPE": move_shape(),
        "CreatePolygon": cross_cursor(lambda c: badge_polygon(c)),
        "CreateInnerPolygon": cross_cursor(lambda c: badge_polygon(c, True)),
        "CreateRectangle": cross_cursor(lambda c: badge_rect(c)),
        "CreateInnerRectangle": cross_cursor(lambda c: badge_rect(c, inner=True)),
        "CreateInnerDart": cross_cursor(badge_dart),
        "CreateCircle": cross_cursor(lambda c: badge_circle(c)),
        "CreateInnerCircle": cross_cursor(lambda c: badge_circle(c, True)),
        "SplitLine": arrow_cursor(badge_split),
        "ChangeToCurve": arrow_cursor(lambda c: badge_curve(c)),
        "EditCurve": arrow_cursor(lambda c: badge_curve(c, True)),
        "CreateLineSeam": arrow_cursor(lambda c: badge_seam(c)),
        "CreateFreeSeam": arrow_cursor(lambda c: badge_seam(c, free=True)),
        "EditSeamline": arrow_cursor(lambda c: badge_seam(c, edit=True)),
        "EditTexture": arrow_cursor(lambda c: badge_texture(c)),
        "2d_InsertPrintTexture": arrow_cursor(lambda c: badge_texture(c, True)),
        "TransformPattern": arrow_cursor(badge_transform),
        "EditPattern": arrow_cursor(lambda c: badge_rect(c, BLACK)),
    }
    for name, canvas in cursors.items():
        canvas.save("Resources/Cursor/%s.png" % name)
    close_icon().save("Resources/Icon/icon_windows_close.png")
    link_icon(True).save("Resources/Icon/link.png")
    link_icon(False).save("Resources/Icon/delink.png")
    background("Data/Model/Environment/bg_all.png")
    about_background("Resources/about.png")


if __name__ == "__main__":
    main()
