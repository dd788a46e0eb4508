"""Reads back an avatar body that make_avatars.py wrote (NAME.dae): the skin's
points and quads, each joint's rest position, and each vertex's dominant
joint, which names the body region it belongs to."""

import xml.etree.ElementTree as ET

NS = {"c": "http://www.collada.org/2005/11/COLLADASchema"}


def _floats(text):
    return [float(v) for v in text.split()]


def _ints(text):
    return [int(v) for v in text.split()]


class Body:
    def __init__(self, path):
        root = ET.parse(path).getroot()
        mesh = root.find(".//c:library_geometries/c:geometry/c:mesh", NS)
        values = _floats(mesh.find("c:source/c:float_array", NS).text)
        self.points = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]
        corners = _ints(mesh.find("c:polylist/c:p", NS).text)
        self.quads = [tuple(corners[i:i + 4]) for i in range(0, len(corners), 4)]

        skin = root.find(".//c:library_controllers/c:controller/c:skin", NS)
        sources = {s.get("id"): s for s in skin.findall("c:source", NS)}
        joint_source = next(s for i, s in sources.items() if i.endswith("-joints"))
        self.joint_names = joint_source.find("c:Name_array", NS).text.split()
        weight_source = next(s for i, s in sources.items() if i.endswith("-weights"))
        weights = _floats(weight_source.find("c:float_array", NS).text)
        vertex_weights = skin.find("c:vertex_weights", NS)
        counts = _ints(vertex_weights.find("c:vcount", NS).text)
        pairs = _ints(vertex_weights.find("c:v", NS).text)
        self.dominant = []
        k = 0
        for count in counts:
            best = max(range(count), key=lambda i: weights[pairs[2 * (k + i) + 1]])
            self.dominant.append(self.joint_names[pairs[2 * (k + best)]])
            k += count

        self.joints = {}
        scene = root.find(".//c:library_visual_scenes/c:visual_scene", NS)

        def walk(node, origin):
            matrix = node.find("c:matrix", NS)
            position = origin
            if matrix is not None:
                m = _floats(matrix.text)
                position = (origin[0] + m[3], origin[1] + m[7], origin[2] + m[11])
            if node.get("type") == "JOINT":
                self.joints[node.get("name")] = position
            for child in node.findall("c:node", NS):
                walk(child, position)

        for node in scene.findall("c:node", NS):
            walk(node, (0.0, 0.0, 0.0))

    def vertex_normals(self):
        """Area-weighted normals of the quads' two triangles, per vertex."""
        normals = [[0.0, 0.0, 0.0] for _ in self.points]
        for a, b, c, d in self.quads:
            for i, j, k in ((a, b, c), (a, c, d)):
                p, q, r = self.points[i], self.points[j], self.points[k]
                u = (q[0] - p[0], q[1] - p[1], q[2] - p[2])
                v = (r[0] - p[0], r[1] - p[1], r[2] - p[2])
                n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
                for vertex in (i, j, k):
                    for axis in range(3):
                        normals[vertex][axis] += n[axis]
        result = []
        for n in normals:
            length = (n[0] ** 2 + n[1] ** 2 + n[2] ** 2) ** 0.5 or 1.0
            result.append((n[0] / length, n[1] / length, n[2] / length))
        return result
