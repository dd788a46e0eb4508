#!/usr/bin/env python3
"""Makes the avatar editor's hair and shoe models and the table-and-box
model from the program's own avatars (Data/Model/Avatar/Body, written by
make_avatars.py).

    tools/avatars/make_accessories.py [--body DIR] [--output DIR]

OUTPUT (default Data/Model/Avatar/Accessory) receives Hair/..., Shoes/... and
Body/Table_and_Box_for_Making_Bag/, at the paths the avatar editor lists.
The shoes' accessory maps (".acc") are made afterwards by the program's own
map maker against the shipped avatars: TandrelPackAvatars --maps. The same
inputs give the same bytes.
"""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import os  # noqa: E402

import accessories  # noqa: E402
import bodyfile  # noqa: E402
from accessories import ShoeStyle, Style  # noqa: E402
from numtext import text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
DEFAULT_BODY = os.path.join(REPOSITORY, "Data", "Model", "Avatar", "Body")
DEFAULT_OUTPUT = os.path.join(REPOSITORY, "Data", "Model", "Avatar", "Accessory")

BROWN = "0.24 0.15 0.09 1"
BLACK = "0.05 0.045 0.04 1"
DARK = "0.1 0.08 0.07 1"
LEATHER = "0.09 0.07 0.06 1"
SPORT = "0.85 0.86 0.88 1"
RED = "0.55 0.06 0.08 1"

# (body, folder, file, style): the rows of the editor's hair list.
HAIR = [
    ("woman_west", "Hair/Woman_hair/woman_west_base_hair", "woman_west_base_hair.dae",
     Style("woman_west_base_hair", BROWN, 9.0, 0.55, -0.25, nape=True)),
    ("woman_west", "Hair/Woman_hair/woman_west_dress_hair", "woman_west_dress.dae",
     Style("woman_west_dress", BROWN, 6.0, 0.55, 0.0, bun=42.0)),
    ("woman_east", "Hair/Woman_hair/woman_east_base_hair", "woman_east_base_hair.dae",
     Style("woman_east_base_hair", BLACK, 10.0, 0.6, -0.3, nape=True, back_length=160.0)),
    ("woman_east", "Hair/Woman_hair/woman_east_bobbed_hair", "woman_east_bobbed_hair.dae",
     Style("woman_east_bobbed_hair", BLACK, 14.0, 0.5, -0.35, nape=True)),
    ("man_east", "Hair/Man_hair/man_east_hair", "man_east_hair.dae",
     Style("man_east_hair", DARK, 5.0, 0.62, 0.05)),
]

# (body, folder, left file, style): the rows of the shoes list; the right
# shoe's file has "r.dae" in place of "l.dae".
SHOES = [
    ("man_west", "Shoes/Man_shoes/man_shoes_base", "man_shoes_l.dae", ShoeStyle("man_shoes", LEATHER, 6.0, 5.0)),
    ("man_west", "Shoes/Man_shoes/man_sports_shoes", "man_sports_shoes_l.dae",
     ShoeStyle("man_sports_shoes", SPORT, 9.0, 45.0)),
    ("woman_west", "Shoes/Woman_shoes/woman_shoes_base", "shoes_l.dae", ShoeStyle("shoes", RED, 4.0, -22.0)),
]

TABLE_FOLDER = "Body/Table_and_Box_for_Making_Bag"
TABLE_FILE = "Table_and_Box_for_Making_Bag"


def box(x0, y0, z0, x1, y1, z1):
    """The eight corners and six outward quads of an axis-aligned box."""
    points = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    # Corner index = 4 * (x is x1) + 2 * (y is y1) + (z is z1).
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return points, quads


def write_table(folder):
    """A table 1200 x 750 mm with its top at 740 mm, and on it a box of
    300 x 200 x 150 mm round which a bag can be draped."""
    parts = [("table", [box(-600, 710, -375, 600, 740, 375)] + [box(x, 0, z, x + 50, 710, z + 50)
                                                             for x in (-580, 530) for z in (-355, 305)]),
             ("box", [box(-150, 740, -100, 150, 890, 100)])]
    lines = ["# Table and box for making a bag (mm, y up); made by tools/avatars/make_accessories.py",
             "mtllib %s.mtl" % TABLE_FILE]
    base = 1
    for name, boxes in parts:
        lines.append("o %s" % name)
        lines.append("usemtl %s" % name)
        for points, quads in boxes:
            lines += ["v %s %s %s" % tuple(text(c, 4) for c in p) for p in points]
            lines += ["f %d %d %d %d" % tuple(base + v for v in q) for q in quads]
            base += len(points)
    with open(os.path.join(folder, TABLE_FILE + ".obj"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, TABLE_FILE + ".mtl"), "w", encoding="utf-8", newline="\n") as f:
        f.write("newmtl table\nKd 0.55 0.38 0.22\nKa 0.2 0.15 0.1\n\n"
                "newmtl box\nKd 0.78 0.72 0.6\nKa 0.25 0.23 0.2\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--body", default=DEFAULT_BODY)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    bodies = {}

    def body(name):
        if name not in bodies:
            bodies[name] = bodyfile.Body(os.path.join(args.body, name, name + ".dae"))
        return bodies[name]

    for name, folder, file_name, style in HAIR:
        b = body(name)
        points, quads = accessories.hair_mesh(b, style)
        out = os.path.join(args.output, folder)
        os.makedirs(out, exist_ok=True)
        accessories.write_accessory_dae(os.path.join(out, file_name), "TD_Hair", b.joints["j_c_headTip"], points,
                                        quads, style.colour, "Hair shaped on %s; in the frame of j_c_headTip." % name)
        print("%s: %d points, %d quads" % (os.path.join(folder, file_name), len(points), len(quads)))
    for name, folder, left, style in SHOES:
        b = body(name)
        out = os.path.join(args.output, folder)
        os.makedirs(out, exist_ok=True)
        for side, file_name in (("l", left), ("r", left[:-5] + "r.dae")):
            points, quads = accessories.shoe_mesh(b, style, side)
            accessories.write_accessory_dae(os.path.join(out, file_name), "shoes_" + side, (0.0, 0.0, 0.0), points,
                                            quads, style.colour, "Shoe shaped on %s." % name)
            print("%s: %d points, %d quads" % (os.path.join(folder, file_name), len(points), len(quads)))
    table = os.path.join(args.output, TABLE_FOLDER)
    os.makedirs(table, exist_ok=True)
    write_table(table)


if __name__ == "__main__":
    main()
