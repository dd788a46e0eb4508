#!/usr/bin/env python3
"""Writes a BVH motion for an avatar's own skeleton: the hips sway from side
to side and turn a little, the spine and the legs follow.

    tools/avatars/motion.py [--avatar NAME] [--output PATH]

The joint tree and the offsets come from the avatar's committed NAME.dae
(every joint rests unrotated, its offset the translation of its matrix), so
the BVH joints carry the avatar's node names and its rest lengths; frame 0
and the last frame are the rest pose. The same inputs give the same bytes.
"""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import math  # noqa: E402
import os  # noqa: E402
import xml.etree.ElementTree as ElementTree  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
BODIES = os.path.join(REPOSITORY, "Data", "Model", "Avatar", "Body")
MOTIONS = os.path.join(REPOSITORY, "Data", "Model", "Avatar", "Motion")
NAMESPACE = "{http://www.collada.org/2005/11/COLLADASchema}"

FRAME_TIME = 1.0 / 30.0
FRAMES = 91  # three seconds, both ends at rest
SWAY = 40.0  # mm of hip travel to each side
TURN = 8.0  # degrees of hip turn about y
BOB = 8.0  # mm the hips dip at each side
SPINE_LEAN = 4.0  # degrees the spine and waist lean against the sway
LEG_SWING = 6.0  # degrees the thighs swing forward and back


def joint_tree(dae_path):
    """(name, offset, children) of the JOINT root of the visual scene."""
    root = ElementTree.parse(dae_path).getroot()

    def read(node):
        matrix = [float(v) for v in node.find(NAMESPACE + "matrix").text.split()]
        children = [read(child) for child in node.findall(NAMESPACE + "node") if child.get("type") == "JOINT"]
        return node.get("name"), (matrix[3], matrix[7], matrix[11]), children

    for node in root.iter(NAMESPACE + "node"):
        if node.get("type") == "JOINT":
            return read(node)
    raise SystemExit("no JOINT node in " + dae_path)


def number(value):
    s = "%.4f" % value
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pose(name, phase):
    """(x, y, z) position offset for the root and (z, x, y) rotation in
    degrees for the joint at the phase (0..1 over the motion)."""
    wave = math.sin(2.0 * math.pi * phase)
    half = math.sin(4.0 * math.pi * phase)
    if name == "j_c_hips":
        return (SWAY * wave, -BOB * half * half, 0.0), (0.0, 0.0, TURN * wave)
    if name in ("j_c_spine", "j_c_waist"):
        return None, (-SPINE_LEAN * wave, 0.0, -0.5 * TURN * wave)
    if name == "j_l_upleg":
        return None, (SPINE_LEAN * wave, LEG_SWING * wave, 0.0)
    if name == "j_r_upleg":
        return None, (SPINE_LEAN * wave, -LEG_SWING * wave, 0.0)
    return None, (0.0, 0.0, 0.0)


def write_bvh(tree, path):
    order = []
    lines = ["HIERARCHY"]

    def write(joint, depth):
        name, offset, children = joint
        indent = "  " * depth
        lines.append("%s%s %s" % (indent, "ROOT" if depth == 0 else "JOINT", name))
        lines.append(indent + "{")
        lines.append("%s  OFFSET %s" % (indent, " ".join(number(v) for v in offset)))
        if depth == 0:
            lines.append(indent + "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation")
        else:
            lines.append(indent + "  CHANNELS 3 Zrotation Xrotation Yrotation")
        order.append((name, depth == 0))
        for child in children:
            write(child, depth + 1)
        if not children:
            lines.append(indent + "  End Site")
            lines.append(indent + "  {")
            lines.append(indent + "    OFFSET 0 10 0")
            lines.append(indent + "  }")
        lines.append(indent + "}")

    write(tree, 0)
    lines.append("MOTION")
    lines.append("Frames: %d" % FRAMES)
    lines.append("Frame Time: %.6f" % FRAME_TIME)
    for f in range(FRAMES):
        phase = f / (FRAMES - 1)
        values = []
        for name, is_root in order:
            position, rotation = pose(name, phase)
            if is_root:
                values += list(position)
            values += list(rotation)
        lines.append(" ".join(number(v) for v in values))
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--avatar", default="woman_west")
    parser.add_argument("--output")
    args = parser.parse_args()
    output = args.output or os.path.join(MOTIONS, "%s_sway.bvh" % args.avatar)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    write_bvh(joint_tree(os.path.join(BODIES, args.avatar, args.avatar + ".dae")), output)
    print("wrote " + output)


if __name__ == "__main__":
    main()
