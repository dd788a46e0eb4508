"""Small vector helpers, plane slices of a triangle mesh and convex hulls."""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def distance(a, b):
    return length(sub(a, b))


def normalized(a):
    n = length(a)
    return scale(a, 1.0 / n) if n > 1e-12 else (1.0, 0.0, 0.0)


def lerp(a, b, f):
    return (a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2]))


def plane_basis(normal):
    """Two unit vectors spanning the plane perpendicular to normal. For a
    vertical normal they are x and z, so horizontal slices keep x and z."""
    if abs(normal[1]) > 0.999:
        return (1.0, 0.0, 0.0), (0.0, 0.0, 1.0)
    helper = (0.0, 0.0, 1.0) if abs(normal[2]) < 0.9 else (1.0, 0.0, 0.0)
    u = normalized(cross(helper, normal))
    return u, cross(normal, u)


def quads_to_triangles(quads):
    return [t for a, b, c, d in quads for t in ((a, b, c), (a, c, d))]


def slice_points(points, triangles, origin, normal, radius):
    """Where the plane through origin with the given normal cuts the triangles,
    as 2D points in the plane's basis, keeping those within radius of origin."""
    u, v = plane_basis(normal)
    ox, oy, oz = origin
    nx, ny, nz = normal
    heights = {}
    result = []
    radius2 = radius * radius
    for tri in triangles:
        h = []
        for i in tri:
            value = heights.get(i)
            if value is None:
                p = points[i]
                value = (p[0] - ox) * nx + (p[1] - oy) * ny + (p[2] - oz) * nz
                heights[i] = value
            h.append(value)
        if (h[0] > 0) == (h[1] > 0) == (h[2] > 0):
            continue
        for (i, hi), (j, hj) in (((tri[0], h[0]), (tri[1], h[1])), ((tri[1], h[1]), (tri[2], h[2])),
                                 ((tri[2], h[2]), (tri[0], h[0]))):
            if (hi > 0) == (hj > 0):
                continue
            f = hi / (hi - hj)
            p = points[i]
            q = points[j]
            d = (p[0] + f * (q[0] - p[0]) - ox, p[1] + f * (q[1] - p[1]) - oy, p[2] + f * (q[2] - p[2]) - oz)
            if d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > radius2:
                continue
            result.append((dot(d, u), dot(d, v)))
    return result


def convex_hull(points):
    """Counter-clockwise hull of 2D points (monotone chain), as the lower and
    the upper chain, each sorted by the first coordinate."""
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts, pts

    def turn(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower = []
    for p in pts:
        while len(lower) >= 2 and turn(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    upper = []
    for p in reversed(pts):
        while len(upper) >= 2 and turn(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower, upper[::-1]


def chain_length(chain):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(chain, chain[1:]))


def hull_perimeter(points):
    lower, upper = convex_hull(points)
    return chain_length(lower) + chain_length(upper)


def hull_halves(points):
    """The hull perimeter on either side of the line half way between its
    smallest and largest second coordinate: (the larger side, the smaller)."""
    lower, upper = convex_hull(points)
    ring = lower + upper[-2::-1]
    if len(ring) < 3:
        return 0.0, 0.0
    middle = 0.5 * (min(p[1] for p in ring) + max(p[1] for p in ring))
    above = below = 0.0
    for a, b in zip(ring, ring[1:]):
        edge = math.hypot(b[0] - a[0], b[1] - a[1])
        da = a[1] - middle
        db = b[1] - middle
        if da >= 0 and db >= 0:
            above += edge
        elif da <= 0 and db <= 0:
            below += edge
        else:
            part = edge * da / (da - db)
            above += part if da > 0 else edge - part
            below += edge - part if da > 0 else part
    return above, below
