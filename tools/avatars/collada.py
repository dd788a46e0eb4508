"""The COLLADA 1.4.1 document of an avatar body: one skinned mesh of quads in
millimetres (y up, standing on y = 0), its material, its skin controller and
the JOINT node tree, laid out as common exporters write them."""

from numtext import POSITION_DECIMALS, WEIGHT_DECIMALS, text

SKIN_NODE = "bodyShape_skin"     # the node that instances the skin
CONTROLLER_ID = "bodyShape_skin"  # also the skin controller's name
GEOMETRY_ID = "bodyShape-mesh"
MATERIAL_ID = "body_skin-material"
MATERIAL_NAME = "body_skin"
EFFECT_ID = "body_skin-effect"
SCENE_ID = "Scene"
# A fixed date keeps the output the same from run to run.
DATE = "2024-01-01T00:00:00Z"
AUTHORING_TOOL = "Tandrel Keldar 2 avatar converter (tools/avatars)"

DIFFUSE = "0.86 0.7 0.6 1"
AMBIENT = "0.2 0.17 0.15 1"
SPECULAR = "0.08 0.08 0.08 1"
SHININESS = "12"

VALUES_PER_LINE = 24


def _pos(value):
    return text(value, POSITION_DECIMALS)


def _lines(values, per_line=VALUES_PER_LINE):
    return "\n".join(" ".join(values[i:i + per_line]) for i in range(0, len(values), per_line))


def _translation_matrix(t):
    """Row-major 4x4 text of a translation."""
    x, y, z = (_pos(c) for c in t)
    return "1 0 0 %s 0 1 0 %s 0 0 1 %s 0 0 0 1" % (x, y, z)


def write_dae(path, joints, joint_positions, points, quads, weights):
    parts = ['<?xml version="1.0" encoding="utf-8"?>\n'
             '<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">\n']
    parts.append(_asset())
    parts.append(_effects_and_materials())
    parts.append(_geometry(points, quads))
    parts.append(_controller(joints, joint_positions, weights))
    parts.append(_visual_scene(joints, joint_positions))
    parts.append('  <scene>\n    <instance_visual_scene url="#%s"/>\n  </scene>\n</COLLADA>\n' % SCENE_ID)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))


def _asset():
    return ('  <asset>\n'
            '    <contributor>\n'
            '      <authoring_tool>%s</authoring_tool>\n'
            '      <comments>Made from CC0 1.0 body data; see LICENSE-CC0.md beside this file.</comments>\n'
            '    </contributor>\n'
            '    <created>%s</created>\n'
            '    <modified>%s</modified>\n'
            '    <unit name="millimeter" meter="0.001"/>\n'
            '    <up_axis>Y_UP</up_axis>\n'
            '  </asset>\n') % (AUTHORING_TOOL, DATE, DATE)


def _effects_and_materials():
    return ('  <library_effects>\n'
            '    <effect id="%s">\n'
            '      <profile_COMMON>\n'
            '        <technique sid="common">\n'
            '          <phong>\n'
            '            <emission><color sid="emission">0 0 0 1</color></emission>\n'
            '            <ambient><color sid="ambient">%s</color></ambient>\n'
            '            <diffuse><color sid="diffuse">%s</color></diffuse>\n'
            '            <specular><color sid="specular">%s</color></specular>\n'
            '            <shininess><float sid="shininess">%s</float></shininess>\n'
            '          </phong>\n'
            '        </technique>\n'
            '      </profile_COMMON>\n'
            '    </effect>\n'
            '  </library_effects>\n'
            '  <library_materials>\n'
            '    <material id="%s" name="%s">\n'
            '      <instance_effect url="#%s"/>\n'
            '    </material>\n'
            '  </library_materials>\n') % (EFFECT_ID, AMBIENT, DIFFUSE, SPECULAR, SHININESS, MATERIAL_ID,
                                           MATERIAL_NAME, EFFECT_ID)


def _geometry(points, quads):
    positions = "\n".join("%s %s %s" % (_pos(p[0]), _pos(p[1]), _pos(p[2])) for p in points)
    corners = "\n".join("%d %d %d %d" % q for q in quads)
    vcount = _lines(["4"] * len(quads), 64)
    g = GEOMETRY_ID
    return ('  <library_geometries>\n'
            '    <geometry id="%s" name="bodyShape">\n'
            '      <mesh>\n'
            '        <source id="%s-positions">\n'
            '          <float_array id="%s-positions-array" count="%d">\n%s\n</float_array>\n'
            '          <technique_common>\n'
            '            <accessor source="#%s-positions-array" count="%d" stride="3">\n'
            '              <param name="X" type="float"/>\n'
            '              <param name="Y" type="float"/>\n'
            '              <param name="Z" type="float"/>\n'
            '            </accessor>\n'
            '          </technique_common>\n'
            '        </source>\n'
            '        <vertices id="%s-vertices">\n'
            '          <input semantic="POSITION" source="#%s-positions"/>\n'
            '        </vertices>\n'
            '        <polylist material="%s" count="%d">\n'
            '          <input semantic="VERTEX" source="#%s-vertices" offset="0"/>\n'
            '          <vcount>\n%s\n</vcount>\n'
            '          <p>\n%s\n</p>\n'
            '        </polylist>\n'
            '      </mesh>\n'
            '    </geometry>\n'
            '  </library_geometries>\n') % (g, g, g, 3 * len(points), positions, g, len(points), g, g, MATERIAL_ID,
                                            len(quads), g, vcount, corners)


def _controller(joints, joint_positions, weights):
    c = CONTROLLER_ID
    names = _lines([j.name for j in joints], 8)
    # The inverse of a joint's world matrix, a pure translation at rest.
    bind_poses = "\n".join(_translation_matrix(tuple(-v for v in joint_positions[j.index])) for j in joints)
    weight_values = [text(w, WEIGHT_DECIMALS) for influences in weights for _, w in influences]
    vcount = _lines([str(len(influences)) for influences in weights], 64)
    pairs = []
    k = 0
    for influences in weights:
        line = []
        for joint, _ in influences:
            line.append("%d %d" % (joint, k))
            k += 1
        pairs.append(" ".join(line))
    return ('  <library_controllers>\n'
            '    <controller id="%s" name="%s">\n'
            '      <skin source="#%s">\n'
            '        <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n'
            '        <source id="%s-joints">\n'
            '          <Name_array id="%s-joints-array" count="%d">\n%s\n</Name_array>\n'
            '          <technique_common>\n'
            '            <accessor source="#%s-joints-array" count="%d" stride="1">\n'
            '              <param name="JOINT" type="name"/>\n'
            '            </accessor>\n'
            '          </technique_common>\n'
            '        </source>\n'
            '        <source id="%s-bind_poses">\n'
            '          <float_array id="%s-bind_poses-array" count="%d">\n%s\n</float_array>\n'
            '          <technique_common>\n'
            '            <accessor source="#%s-bind_poses-array" count="%d" stride="16">\n'
            '              <param name="TRANSFORM" type="float4x4"/>\n'
            '            </accessor>\n'
            '          </technique_common>\n'
            '        </source>\n'
            '        <source id="%s-weights">\n'
            '          <float_array id="%s-weights-array" count="%d">\n%s\n</float_array>\n'
            '          <technique_common>\n'
            '            <accessor source="#%s-weights-array" count="%d" stride="1">\n'
            '              <param name="WEIGHT" type="float"/>\n'
            '            </accessor>\n'
            '          </technique_common>\n'
            '        </source>\n'
            '        <joints>\n'
            '          <input semantic="JOINT" source="#%s-joints"/>\n'
            '          <input semantic="INV_BIND_MATRIX" source="#%s-bind_poses"/>\n'
            '        </joints>\n'
            '        <vertex_weights count="%d">\n'
            '          <input semantic="JOINT" source="#%s-joints" offset="0"/>\n'
            '          <input semantic="WEIGHT" source="#%s-weights" offset="1"/>\n'
            '          <vcount>\n%s\n</vcount>\n'
            '          <v>\n%s\n</v>\n'
            '        </vertex_weights>\n'
            '      </skin>\n'
            '    </controller>\n'
            '  </library_controllers>\n') % (
        c, c, GEOMETRY_ID,
        c, c, len(joints), names, c, len(joints),
        c, c, 16 * len(joints), bind_poses, c, len(joints),
        c, c, len(weight_values), _lines(weight_values), c, len(weight_values),
        c, c,
        len(weights), c, c, vcount, "\n".join(pairs))


def _visual_scene(joints, joint_positions):
    lines = ['  <library_visual_scenes>\n    <visual_scene id="%s" name="%s">\n' % (SCENE_ID, SCENE_ID)]

    def node(index, depth):
        joint = joints[index]
        parent = joint_positions[joint.parent_index] if joint.parent_index >= 0 else (0.0, 0.0, 0.0)
        local = tuple(a - b for a, b in zip(joint_positions[index], parent))
        pad = "  " * depth
        lines.append('%s<node id="%s" name="%s" sid="%s" type="JOINT">\n' % (pad, joint.name, joint.name, joint.name))
        lines.append('%s  <matrix sid="transform">%s</matrix>\n' % (pad, _translation_matrix(local)))
        for child in joint.children:
            node(child, depth + 1)
        lines.append('%s</node>\n' % pad)

    for joint in joints:
        if joint.parent_index < 0:
            node(joint.index, 3)
    lines.append('      <node id="bodyShape" name="%s" type="NODE">\n'
                 '        <instance_controller url="#%s">\n'
                 '          <skeleton>#%s</skeleton>\n'
                 '          <bind_material>\n'
                 '            <technique_common>\n'
                 '              <instance_material symbol="%s" target="#%s"/>\n'
                 '            </technique_common>\n'
                 '          </bind_material>\n'
                 '        </instance_controller>\n'
                 '      </node>\n' % (SKIN_NODE, CONTROLLER_ID, joints[0].name, MATERIAL_ID, MATERIAL_ID))
    lines.append('    </visual_scene>\n  </library_visual_scenes>\n')
    return "".join(lines)
