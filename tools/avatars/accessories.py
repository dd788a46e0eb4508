"""The avatar editor's hair and shoes, shaped from an avatar's own skin: the
skin of a region (the scalp, the nape, the feet) is lifted off the body
along its normals, so that each model fits the avatar it was made on and
lies within the accessory map maker's reach of the body (35 mm). Hair is
written in the frame of the head tip joint, under the node "TD_Hair" placed
at that joint (the program hangs it on j_c_headTip); a shoe in the avatar's
frame under "shoes_l" or "shoes_r" (the program moves it with the body skin
through its accessory map)."""

import math

from numtext import text

POSITION_DECIMALS = 4

HAIR_REGIONS = ("j_c_head", "j_c_headTip")
NECK_REGIONS = ("j_c_neckA", "j_c_neckB", "j_c_neckC")
BACK_REGIONS = ("j_c_upperChest", "j_c_chest")


def _clamp(value, low, high):
    return max(low, min(high, value))


class Style:
    """One hair style: where the hairline runs and how far the hair stands
    off the skin (mm)."""

    def __init__(self, name, colour, thickness, front_line, back_line, nape=False, back_length=0.0, bun=0.0):
        self.name = name
        self.colour = colour
        self.thickness = thickness
        # Heights of the hairline above the head joint, as fractions of the
        # head joint's height below the head tip: at the face and at the back.
        self.front_line = front_line
        self.back_line = back_line
        self.nape = nape
        # Long hair down the back (mm below the neck base).
        self.back_length = back_length
        # The radius of a bun at the back of the crown (mm).
        self.bun = bun


class ShoeStyle:
    def __init__(self, name, colour, thickness, collar):
        self.name = name
        self.colour = colour
        self.thickness = thickness
        # The top of the shoe, mm above the ankle joint (negative: below).
        self.collar = collar


def _mesh_of(body, keep, offset):
    """The quads whose four corners keep() accepts, their corners moved by
    offset(vertex); renumbered in vertex order."""
    chosen = [keep(v) for v in range(len(body.points))]
    quads = [q for q in body.quads if all(chosen[v] for v in q)]
    used = sorted({v for q in quads for v in q})
    number = {v: i for i, v in enumerate(used)}
    points = [offset(v) for v in used]
    return points, [tuple(number[v] for v in q) for q in quads]


def hair_mesh(body, style):
    """The hair's points in the head tip's frame and its quads."""
    normals = body.vertex_normals()
    head = body.joints["j_c_head"]
    tip = body.joints["j_c_headTip"]
    neck = body.joints["j_c_neckA"]
    rise = tip[1] - head[1]
    head_points = [p for p, r in zip(body.points, body.dominant) if r in HAIR_REGIONS]
    front_most = max(p[2] for p in head_points) - head[2]
    back_most = head[2] - min(p[2] for p in head_points)

    def line_at(p):
        # The hairline between the face (front) and the back of the head.
        f = _clamp((p[2] - head[2] + back_most) / (front_most + back_most), 0.0, 1.0)
        return head[1] + rise * (style.back_line + (style.front_line - style.back_line) * f ** 2)

    def keep(v):
        p = body.points[v]
        region = body.dominant[v]
        behind = p[2] < head[2] - 0.15 * back_most
        if region in HAIR_REGIONS:
            return p[1] >= line_at(p)
        if style.nape and region in NECK_REGIONS:
            return behind
        if style.back_length > 0 and region in NECK_REGIONS + BACK_REGIONS:
            return behind and p[1] >= neck[1] - style.back_length and abs(p[0] - head[0]) < 0.9 * back_most
        return False

    def offset(v):
        p = body.points[v]
        n = normals[v]
        t = style.thickness
        return tuple(p[a] + n[a] * t - tip[a] for a in range(3))

    points, quads = _mesh_of(body, keep, offset)
    if style.bun > 0:
        centre = (0.0, head[1] + 0.45 * rise - tip[1], head[2] - back_most - 0.6 * style.bun - tip[2])
        bun_points, bun_quads = sphere(centre, style.bun, 12, 16)
        base = len(points)
        points += bun_points
        quads += [tuple(base + v for v in q) for q in bun_quads]
    return points, quads


def sphere(centre, radius, rings, segments):
    """A UV sphere of quads (the poles as degenerate quads), outward facing."""
    points = []
    for i in range(rings + 1):
        theta = math.pi * i / rings
        for j in range(segments):
            phi = 2 * math.pi * j / segments
            points.append((centre[0] + radius * math.sin(theta) * math.cos(phi),
                           centre[1] + radius * math.cos(theta),
                           centre[2] + radius * math.sin(theta) * math.sin(phi)))
    quads = []
    for i in range(rings):
        for j in range(segments):
            a = i * segments + j
            b = i * segments + (j + 1) % segments
            quads.append((a, b, b + segments, a + segments))
    return points, quads


def shoe_mesh(body, style, side):
    """A shoe of the side ("l" or "r") in the avatar's frame."""
    normals = body.vertex_normals()
    ankle = body.joints["j_%s_ankle" % side]
    foot = ("j_%s_ankle" % side, "j_%s_toe" % side, "j_%s_lowleg_middle" % side)
    top = ankle[1] + style.collar

    def keep(v):
        return body.dominant[v] in foot and body.points[v][1] <= top

    def offset(v):
        p = body.points[v]
        n = normals[v]
        return tuple(p[a] + n[a] * style.thickness for a in range(3))

    return _mesh_of(body, keep, offset)


def _pos(value):
    return text(value, POSITION_DECIMALS)


def write_accessory_dae(path, node_name, translation, points, quads, colour, comment):
    """A COLLADA 1.4.1 document of one unskinned mesh on one node."""
    mesh_id = node_name + "-mesh"
    material = node_name + "-material"
    effect = node_name + "-effect"
    positions = "\n".join("%s %s %s" % (_pos(p[0]), _pos(p[1]), _pos(p[2])) for p in points)
    corners = "\n".join("%d %d %d %d" % q for q in quads)
    vcount = " ".join(["4"] * len(quads))
    x, y, z = (_pos(c) for c in translation)
    document = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset>
    <contributor>
      <authoring_tool>Tandrel Keldar 2 accessory maker (tools/avatars)</authoring_tool>
      <comments>%(comment)s</comments>
    </contributor>
    <created>2024-01-01T00:00:00Z</created>
    <modified>2024-01-01T00:00:00Z</modified>
    <unit name="millimeter" meter="0.001"/>
    <up_axis>Y_UP</up_axis>
  </asset>
  <library_effects>
    <effect id="%(effect)s">
      <profile_COMMON>
        <technique sid="common">
          <phong>
            <emission><color sid="emission">0 0 0 1</color></emission>
            <ambient><color sid="ambient">%(colour)s</color></ambient>
            <diffuse><color sid="diffuse">%(colour)s</color></diffuse>
            <specular><color sid="specular">0.1 0.1 0.1 1</color></specular>
            <shininess><float sid="shininess">20</float></shininess>
          </phong>
        </technique>
      </profile_COMMON>
    </effect>
  </library_effects>
  <library_materials>
    <material id="%(material)s" name="%(node)s">
      <instance_effect url="#%(effect)s"/>
    </material>
  </library_materials>
  <library_geometries>
    <geometry id="%(mesh)s" name="%(node)s">
      <mesh>
        <source id="%(mesh)s-positions">
          <float_array id="%(mesh)s-positions-array" count="%(values)d">
%(positions)s
</float_array>
          <technique_common>
            <accessor source="#%(mesh)s-positions-array" count="%(count)d" stride="3">
              <param name="X" type="float"/>
              <param name="Y" type="float"/>
              <param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <vertices id="%(mesh)s-vertices">
          <input semantic="POSITION" source="#%(mesh)s-positions"/>
        </vertices>
        <polylist material="%(material)s" count="%(quads)d">
          <input semantic="VERTEX" source="#%(mesh)s-vertices" offset="0"/>
          <vcount>%(vcount)s</vcount>
          <p>
%(corners)s
</p>
        </polylist>
      </mesh>
    </geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="Scene" name="Scene">
      <node id="%(node)s" name="%(node)s" type="NODE">
        <matrix sid="transform">1 0 0 %(x)s 0 1 0 %(y)s 0 0 1 %(z)s 0 0 0 1</matrix>
        <instance_geometry url="#%(mesh)s">
          <bind_material>
            <technique_common>
              <instance_material symbol="%(material)s" target="#%(material)s"/>
            </technique_common>
          </bind_material>
        </instance_geometry>
      </node>
    </visual_scene>
  </library_visual_scenes>
  <scene>
    <instance_visual_scene url="#Scene"/>
  </scene>
</COLLADA>
""" % {"comment": comment, "effect": effect, "colour": colour, "material": material, "node": node_name,
       "mesh": mesh_id, "values": 3 * len(points), "positions": positions, "count": len(points),
       "quads": len(quads), "vcount": vcount, "corners": corners, "x": x, "y": y, "z": z}
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(document)
