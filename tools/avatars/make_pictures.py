#!/usr/bin/env python3
"""Draws the avatar editor's pictures (":/AvatarEditor/...") from the
program's own avatars, hair, shoes and table models: each avatar standing,
from the front and the side, in its avatar set's hair and shoes (140 x 90);
each hair on its head and each shoe on its foot (90 x 90); the table and
box. Every picture comes in three states: "D_" as listed, "O_" under the
mouse and "C_" selected. Run after make_accessories.py; the files
and the resource list AvatarEditor.qrc beside them are committed.

    tools/avatars/make_pictures.py [--data DIR] [--output DIR]
"""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import functools  # noqa: E402
import importlib.util  # noqa: E402
import math  # noqa: E402
import os  # noqa: E402
import xml.etree.ElementTree as ET  # noqa: E402

import bodyfile  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
DEFAULT_DATA = os.path.join(REPOSITORY, "Data", "Model", "Avatar")
DEFAULT_OUTPUT = os.path.join(REPOSITORY, "Resources", "AvatarEditor")
NS = bodyfile.NS

SUB = 3  # subsamples per pixel along each axis
SKIN = (0.86, 0.7, 0.6)
STATES = {
    # background, border, border width (pixels)
    "D_": ((0.91, 0.91, 0.92), (0.75, 0.75, 0.77), 1),
    "O_": ((0.96, 0.97, 0.99), (0.45, 0.65, 0.9), 1),
    "C_": ((0.8, 0.88, 0.98), (0.16, 0.42, 0.8), 2),
}
LIGHT = (-0.35, 0.5, 0.8)
SHOE_YAW = -90


@functools.lru_cache(maxsize=1)
def _load_resource_maker():
    """tools/make-resources.py, whose PNG writer the pictures share."""
    found = importlib.util.spec_from_file_location("make_resources",
                                                  os.path.join(REPOSITORY, "tools", "make-resources.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def write_png(path, width, height, pixels):
    """RGB pixels, row by row, as an opaque RGBA picture."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            k = 3 * (y * width + x)
            row += pixels[k:k + 3] + [255]
        rows.append(row)
    _load_resource_maker().write_png(path, width, height, rows)


class Mesh:
    def __init__(self, points, quads, colour):
        self.points = points
        self.quads = quads
        self.colour = colour

    def moved(self, offset):
        return Mesh([tuple(p[a] + offset[a] for a in range(3)) for p in self.points], self.quads, self.colour)


def read_accessory(path):
    """An accessory document of make_accessories.py: its mesh placed by its
    node's translation, and its colour."""
    root = ET.parse(path).getroot()
    mesh = root.find(".//c:mesh", NS)
    values = [float(v) for v in mesh.find("c:source/c:float_array", NS).text.split()]
    corners = [int(v) for v in mesh.find("c:polylist/c:p", NS).text.split()]
    matrix = [float(v) for v in root.find(".//c:visual_scene/c:node/c:matrix", NS).text.split()]
    colour = tuple(float(v) for v in root.find(".//c:diffuse/c:color", NS).text.split()[:3])
    points = [(values[i] + matrix[3], values[i + 1] + matrix[7], values[i + 2] + matrix[11])
              for i in range(0, len(values), 3)]
    return Mesh(points, [tuple(corners[i:i + 4]) for i in range(0, len(corners), 4)], colour)


def read_obj(path):
    points, quads = [], []
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if parts and parts[0] == "v":
            points.append(tuple(float(v) for v in parts[1:4]))
        elif parts and parts[0] == "f":
            quads.append(tuple(int(v) - 1 for v in parts[1:5]))
    return points, quads


class View:
    """An orthographic view turned by yaw degrees about the vertical axis,
    framing the box (x0, y0, x1, y1) of the turned scene in width x height
    pixels (y up)."""

    def __init__(self, yaw, frame, width, height, margin=3):
        self.c = math.cos(math.radians(yaw))
        self.s = math.sin(math.radians(yaw))
        x0, y0, x1, y1 = frame
        scale = min((width - 2 * margin) / (x1 - x0), (height - 2 * margin) / (y1 - y0))
        self.scale = scale * SUB
        self.ox = (width * SUB - (x1 + x0) * self.scale) / 2
        self.oy = (height * SUB + (y1 + y0) * self.scale) / 2

    def turn(self, p):
        return (self.c * p[0] + self.s * p[2], p[1], -self.s * p[0] + self.c * p[2])

    def project(self, p):
        q = self.turn(p)
        return (self.ox + q[0] * self.scale, self.oy - q[1] * self.scale, q[2])


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.w = width * SUB
        self.h = height * SUB
        self.depth = [-1e30] * (self.w * self.h)
        self.colour = [None] * (self.w * self.h)

    def draw(self, view, mesh, left=0.0):
        """The mesh's triangles, lit by their facing; left shifts it in
        pixels."""
        pts = [view.project(p) for p in mesh.points]
        lx, ly, lz = LIGHT
        norm = math.sqrt(lx * lx + ly * ly + lz * lz)
        for quad in mesh.quads:
            for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                a, b, c = (mesh.points[i] for i in tri)
                u = [b[k] - a[k] for k in range(3)]
                v = [c[k] - a[k] for k in range(3)]
                n = view.turn((u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]))
                length = math.sqrt(sum(x * x for x in n))
                if length == 0:
                    continue
                # Both sides lit alike: a sheet of hair shows its back too.
                shade = abs(n[0] * lx + n[1] * ly + n[2] * lz) / (length * norm)
                light = 0.35 + 0.65 * shade
                colour = tuple(min(1.0, ch * light) for ch in mesh.colour)
                self._triangle([(pts[i][0] + left * SUB, pts[i][1], pts[i][2]) for i in tri], colour)

    def _triangle(self, p, colour):
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = p
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if area == 0:
            return
        for y in range(max(0, int(min(y0, y1, y2))), min(self.h, int(max(y0, y1, y2)) + 1)):
            py = y + 0.5
            for x in range(max(0, int(min(x0, x1, x2))), min(self.w, int(max(x0, x1, x2)) + 1)):
                px = x + 0.5
                w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
                w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
                w2 = 1.0 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                k = y * self.w + x
                if z > self.depth[k]:
                    self.depth[k] = z
                    self.colour[k] = colour

    def write(self, path, state):
        background, border, border_width = STATES[state]
        pixels = []
        for y in range(self.height):
            for x in range(self.width):
                if x < border_width or y < border_width or x >= self.width - border_width \
                        or y >= self.height - border_width:
                    pixels += [int(c * 255 + 0.5) for c in border]
                    continue
                total = [0.0, 0.0, 0.0]
                for sy in range(SUB):
                    for sx in range(SUB):
                        c = self.colour[(y * SUB + sy) * self.w + x * SUB + sx] or background
                        for k in range(3):
                            total[k] += c[k]
                pixels += [int(t / (SUB * SUB) * 255 + 0.5) for t in total]
        write_png(path, self.width, self.height, pixels)


def body_mesh(data, name):
    body = bodyfile.Body(os.path.join(data, "Body", name, name + ".dae"))
    return body, Mesh(body.points, body.quads, SKIN)


def frame_of(view, meshes, y0=None, y1=None):
    xs, ys = [], []
    for mesh in meshes:
        for p in mesh.points:
            q = view.turn(p)
            if (y0 is None or q[1] >= y0) and (y1 is None or q[1] <= y1):
                xs.append(q[0])
                ys.append(q[1])
    return min(xs), min(ys), max(xs), max(ys)


def head_view(yaw, meshes, tip):
    """A square 90 x 90 view of the head and shoulders below the head tip."""
    view = View(yaw, (0, 0, 1, 1), 90, 90)
    x0, y0, x1, y1 = frame_of(view, meshes, tip[1] - 330, tip[1] + 40)
    half = max(x1 - x0, y1 - y0) / 2
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return View(yaw, (cx - half, cy - half, cx + half, cy + half), 90, 90)


def save_states(canvas, folder, picture):
    os.makedirs(folder, exist_ok=True)
    for state in STATES:
        canvas.write(os.path.join(folder, state + picture), state)


# The avatar list's pictures: the avatar and the accessories of its set.
AVATAR_PICTURES = [
    ("D_A_W_East.png", "woman_east", "Hair/Woman_hair/woman_east_base_hair/woman_east_base_hair.dae",
     "Shoes/Woman_shoes/woman_shoes_base/shoes_%s.dae"),
    ("D_A_W_West.png", "woman_west", "Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae",
     "Shoes/Woman_shoes/woman_shoes_base/shoes_%s.dae"),
    ("D_A_C_East.png", "kid", None, None),
    ("D_A_M_East.png", "man_east", "Hair/Man_hair/man_east_hair/man_east_hair.dae",
     "Shoes/Man_shoes/man_shoes_base/man_shoes_%s.dae"),
    ("D_A_M_West.png", "man_west", "Hair/Man_hair/man_east_hair/man_east_hair.dae",
     "Shoes/Man_shoes/man_shoes_base/man_shoes_%s.dae"),
]
HAIR_PICTURES = [
    ("Woman_hair", "D_W_West_hair.png", "woman_west", "Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae"),
    ("Woman_hair", "D_W_West_dresshair.png", "woman_west", "Hair/Woman_hair/woman_west_dress_hair/woman_west_dress.dae"),
    ("Woman_hair", "D_W_East_hair.png", "woman_east", "Hair/Woman_hair/woman_east_base_hair/woman_east_base_hair.dae"),
    ("Woman_hair", "D_W_East_hair_cut.png", "woman_east",
     "Hair/Woman_hair/woman_east_bobbed_hair/woman_east_bobbed_hair.dae"),
    ("Man_hair", "D_M_East_hair.png", "man_east", "Hair/Man_hair/man_east_hair/man_east_hair.dae"),
]
SHOE_PICTURES = [
    ("Man_shoes", "D_M_shoes.png", "man_west", "Shoes/Man_shoes/man_shoes_base/man_shoes_l.dae"),
    ("Man_shoes", "D_M_shoes_sports.png", "man_west", "Shoes/Man_shoes/man_sports_shoes/man_sports_shoes_l.dae"),
    ("Woman_shoes", "D_W_shoes.png", "woman_west", "Shoes/Woman_shoes/woman_shoes_base/shoes_l.dae"),
]


def shoe_on(data, path):
    """A shoe where it was shaped, in the avatar's frame."""
    return read_accessory(os.path.join(data, "Accessory", path))


def avatar_pictures(data, output):
    folder = os.path.join(output, "Avatar", "Resources", "Avatar_Editor", "avatar")
    for picture, name, hair, shoes in AVATAR_PICTURES:
        body, skin = body_mesh(data, name)
        meshes = [skin]
        if hair:
            meshes.append(read_hair_on(data, hair, body))
        if shoes:
            meshes += [shoe_on(data, shoes % side) for side in "lr"]
        canvas = Canvas(140, 90)
        # The tallest avatar fills the height; the others keep their scale.
        for yaw, left in ((0, -30), (90, 32)):
            view = View(yaw, (-450, -10, 450, 1900), 140, 90)
            for mesh in meshes:
                canvas.draw(view, mesh, left)
        save_states(canvas, folder, picture[2:])
        print(os.path.join(folder, picture))


def read_hair_on(data, path, body):
    """A hair document on another avatar: moved from the head tip it was
    shaped at to this avatar's."""
    mesh = read_accessory(os.path.join(data, "Accessory", path))
    shaped = hair_origin(os.path.join(data, "Accessory", path))
    tip = body.joints["j_c_headTip"]
    return mesh.moved(tuple(tip[a] - shaped[a] for a in range(3)))


def hair_origin(path):
    matrix = [float(v) for v in ET.parse(path).getroot().find(".//c:visual_scene/c:node/c:matrix", NS).text.split()]
    return matrix[3], matrix[7], matrix[11]


def hair_pictures(data, output):
    for folder_name, picture, name, hair in HAIR_PICTURES:
        folder = os.path.join(output, folder_name, "Resources", "Avatar_Editor", folder_name)
        body, skin = body_mesh(data, name)
        meshes = [skin, read_hair_on(data, hair, body)]
        view = head_view(-35, meshes, body.joints["j_c_headTip"])
        canvas = Canvas(90, 90)
        for mesh in meshes:
            canvas.draw(view, mesh)
        save_states(canvas, folder, picture[2:])
        print(os.path.join(folder, picture))


def shoe_pictures(data, output):
    for folder_name, picture, name, shoe in SHOE_PICTURES:
        folder = os.path.join(output, folder_name, "Resources", "Avatar_Editor", folder_name)
        _, skin = body_mesh(data, name)
        meshes = [skin, shoe_on(data, shoe)]
        # From the left, the side the left shoe is on.
        view = View(SHOE_YAW, (0, 0, 1, 1), 90, 90)
        x0, y0, x1, y1 = frame_of(view, meshes[1:])
        half = max(x1 - x0, y1 - y0) / 2 * 1.1
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        view = View(SHOE_YAW, (cx - half, cy - half, cx + half, cy + half), 90, 90)
        canvas = Canvas(90, 90)
        for mesh in meshes:
            canvas.draw(view, mesh)
        save_states(canvas, folder, picture[2:])
        print(os.path.join(folder, picture))


def normal_only_pictures(data, output):
    """The table row, and the two hair rows without a model (greyed)."""
    points, quads = read_obj(os.path.join(data, "Accessory", "Body", "Table_and_Box_for_Making_Bag",
                                          "Table_and_Box_for_Making_Bag.obj"))
    table = Mesh(points[:40], [q for q in quads if max(q) < 40], (0.55, 0.38, 0.22))
    box = Mesh(points, [q for q in quads if min(q) >= 40], (0.78, 0.72, 0.6))
    view = View(30, (0, 0, 1, 1), 140, 90)
    view = View(30, frame_of(view, [table, box]), 140, 90, 6)
    canvas = Canvas(140, 90)
    for mesh in (table, box):
        canvas.draw(view, mesh)
    folder = os.path.join(output, "Avatar", "Resources", "Avatar_Editor", "avatar")
    canvas.write(os.path.join(folder, "table.png"), "D_")
    body, skin = body_mesh(data, "woman_east")
    grey = Mesh(skin.points, skin.quads, (0.7, 0.7, 0.7))
    folder = os.path.join(output, "Woman_hair", "Resources", "Avatar_Editor", "Woman_hair")
    for picture, yaw in (("h5.png", -35), ("h6.png", 35)):
        view = head_view(yaw, [grey], body.joints["j_c_headTip"])
        canvas = Canvas(90, 90)
        canvas.draw(view, grey)
        canvas.write(os.path.join(folder, picture), "D_")


def write_resource_file(output):
    """AvatarEditor.qrc beside the pictures: every picture under the prefix
    "/AvatarEditor" by its path below the folder."""
    files = sorted(os.path.relpath(os.path.join(folder, name), output).replace(os.sep, "/")
                   for folder, _, names in os.walk(output) for name in names if name.endswith(".png"))
    lines = ["<RCC>", '  <qresource prefix="/AvatarEditor">'] + ["    <file>%s</file>" % f for f in files] + [
        "  </qresource>", "</RCC>"]
    with open(os.path.join(output, "AvatarEditor.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    avatar_pictures(args.data, args.output)
    hair_pictures(args.data, args.output)
    shoe_pictures(args.data, args.output)
    normal_only_pictures(args.data, args.output)
    write_resource_file(args.output)


if __name__ == "__main__":
    main()
