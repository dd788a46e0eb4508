"""The 11 lengths and 17 girths of a body, measured on its own geometry in mm.

A girth is the convex hull perimeter (what a tape measure wraps) of a plane
slice through the faces of the regions it belongs to, near a point of the
skeleton; limbs are measured on the left side. Heights are measured from the
floor (y = 0)."""

from geometry import add, distance, hull_halves, hull_perimeter, lerp, normalized, slice_points, sub

LENGTH_NAMES = ["To Hip", "To Waist", "To Neck", "To Knee", "Neck Length", "Head Length", "Shoulder Width",
                "Left Arm Length", "Right Arm Length", "Left Upper Arm Length", "Right Upper Arm Length"]
# The program's default ranges, widened by the converter to cover the presets.
LENGTH_RANGES = [(600, 1100), (800, 1300), (1100, 1800), (320, 580), (60, 120), (160, 190), (250, 400),
                 (380, 650), (380, 650), (180, 350), (180, 350)]

GIRTH_NAMES = ["Head", "Neck", "Upper Chest", "Upper Back", "Chest", "Waist", "Hip", "Bicep", "Elbow", "Forearm",
               "Wrist", "Hand", "Thigh", "Knee", "Calf", "Ankle", "Foot"]
GIRTH_RANGES = [(450, 600), (350, 490), (260, 420), (280, 400), (750, 1200), (550, 1300), (800, 1500), (200, 420),
                (180, 320), (200, 320), (130, 200), (250, 350), (430, 800), (280, 520), (280, 520), (160, 300),
                (250, 350)]

GIRTH_WAIST = 5
LENGTH_SHOULDER = 6

UP = (0.0, 1.0, 0.0)
# Points this close to x = 0 lie on the body's middle (mm).
MIDDLE_HALF_WIDTH = 10.0
# The thigh is measured between these distances below the crotch (mm).
THIGH_RANGE = (15.0, 90.0)
COARSE_STEP = 10.0
FINE_STEP = 1.0


class Body:
    """A body to measure: its points, joint positions, and the triangles of
    each region set (cached)."""

    def __init__(self, points, joints, joint_positions, triangles, regions):
        self.points = points
        self.position = {j.name: joint_positions[j.index] for j in joints}
        self.triangles = triangles
        self.vertex_region = regions
        self.top = max(p[1] for p in points)
        self._region_triangles = {}

    def triangles_in(self, region_set):
        key = tuple(sorted(region_set))
        if key not in self._region_triangles:
            self._region_triangles[key] = [
                t for t in self.triangles if all(self.vertex_region[i] in region_set for i in t)]
        return self._region_triangles[key]

    def girth(self, origin, normal, region_set, radius):
        return hull_perimeter(slice_points(self.points, self.triangles_in(region_set), origin, normal, radius))

    def horizontal_girth(self, x, y, z, region_set, radius):
        return self.girth((x, y, z), UP, region_set, radius)

    def extreme_level(self, low, high, girth_at, pick):
        """The height between low and high where girth_at is smallest (pick
        min) or largest (pick max): a coarse scan, then a fine one around
        the coarse best. Returns (girth, height)."""
        def scan(start, stop, step):
            count = max(1, int(round((stop - start) / step)))
            return [(girth_at(start + (stop - start) * i / count), start + (stop - start) * i / count)
                    for i in range(count + 1)]

        best = pick(scan(low, high, COARSE_STEP), key=lambda entry: entry[0])
        lo = max(low, best[1] - COARSE_STEP)
        hi = min(high, best[1] + COARSE_STEP)
        return pick(scan(lo, hi, FINE_STEP), key=lambda entry: entry[0])


def measure(body):
    """(lengths, girths, levels) of the body: the values in the order of the two
    tables, and the heights at which the hip, waist, chest and thigh girths
    were found."""
    p = body.position
    torso = {"torso"}
    hips = p["j_c_hips"]
    axis_z = p["j_c_spine"][2]

    def torso_girth(y, regions=torso, radius=300.0):
        return body.horizontal_girth(0.0, y, axis_z, regions, radius)

    hip_regions = {"torso", "l_upleg", "r_upleg"}
    hip_y = p["j_l_upleg"][1]
    hip_girth, hip_level = body.extreme_level(hip_y - 80.0, hip_y + 60.0,
                                              lambda y: torso_girth(y, hip_regions, 400.0), max)
    waist_girth, waist_level = body.extreme_level(hips[1] + 40.0, p["j_c_chest"][1],
                                                  torso_girth, min)
    chest_girth, chest_level = body.extreme_level(p["j_c_chest"][1], p["j_c_upperChest"][1], torso_girth, max)

    upper = p["j_c_upperChest"]
    upper_chest, upper_back = hull_halves(
        slice_points(body.points, body.triangles_in(torso), (0.0, upper[1], axis_z), UP, 300.0))

    head = p["j_c_head"]
    head_girth = max(body.horizontal_girth(head[0], head[1] + k * (body.top - head[1]), head[2], {"head"}, 200.0)
                     for k in (0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75))
    neck_a = p["j_c_neckA"]
    neck_c = p["j_c_neckC"]
    neck_girth = body.girth(lerp(neck_a, neck_c, 0.35), normalized(sub(neck_c, neck_a)), {"neck"}, 120.0)

    shoulder = p["j_l_uparm"]
    elbow = p["j_l_lowarm"]
    wrist = p["j_l_hand"]
    upper_arm_axis = normalized(sub(elbow, shoulder))
    forearm_axis = normalized(sub(wrist, elbow))
    bicep = max(body.girth(lerp(shoulder, elbow, k), upper_arm_axis, {"l_uparm"}, 120.0) for k in (0.4, 0.5, 0.6))
    elbow_girth = body.girth(elbow, normalized(add(upper_arm_axis, forearm_axis)), {"l_uparm", "l_lowarm"}, 100.0)
    forearm = max(body.girth(lerp(elbow, wrist, k), forearm_axis, {"l_lowarm"}, 100.0)
                  for k in (0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45))
    wrist_girth = min(body.girth(lerp(elbow, wrist, k), forearm_axis, {"l_lowarm", "l_hand"}, 80.0)
                      for k in (0.85, 0.88, 0.91, 0.94, 0.97))
    knuckles = p["j_lh_middleA"]
    # Across the palm below the knuckles; the smallest slice leaves the thumb out.
    hand = min(body.girth(lerp(wrist, knuckles, k), normalized(sub(knuckles, wrist)), {"l_hand"}, 70.0)
               for k in (0.7, 0.75, 0.8, 0.85, 0.9))

    hip_joint = p["j_l_upleg"]
    knee = p["j_l_lowleg"]
    ankle = p["j_l_ankle"]

    def leg_girth(a, b, k, regions, radius=120.0):
        point = lerp(a, b, k)
        return body.horizontal_girth(point[0], point[1], point[2], regions, radius)

    # Just below the crotch, the lowest point of the body's middle.
    crotch = min(q[1] for q in body.points if abs(q[0]) < MIDDLE_HALF_WIDTH)

    def thigh_at(y):
        k = (hip_joint[1] - y) / (hip_joint[1] - knee[1])
        return leg_girth(hip_joint, knee, k, {"l_upleg"}, 150.0)

    thigh, thigh_level = body.extreme_level(crotch - THIGH_RANGE[1], crotch - THIGH_RANGE[0], thigh_at, max)
    knee_girth = leg_girth(knee, knee, 0.0, {"l_upleg", "l_lowleg"})
    calf = max(leg_girth(knee, ankle, k, {"l_lowleg"}) for k in (0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5))
    ankle_girth = min(leg_girth(knee, ankle, k, {"l_lowleg", "l_foot"}, 100.0)
                      for k in (0.60, 0.65, 0.70, 0.75, 0.80, 0.85))
    toe = p["j_l_toe"]
    foot_axis = normalized((toe[0] - ankle[0], 0.0, toe[2] - ankle[2]))
    foot = body.girth(toe, foot_axis, {"l_foot"}, 120.0)

    lengths = [
        hip_level,
        waist_level,
        neck_a[1],
        knee[1],
        neck_c[1] - neck_a[1],
        body.top - neck_c[1],
        distance(p["j_l_uparm"], p["j_r_uparm"]),
        distance(p["j_l_uparm"], p["j_l_hand"]),
        distance(p["j_r_uparm"], p["j_r_hand"]),
        distance(p["j_l_uparm"], p["j_l_lowarm"]),
        distance(p["j_r_uparm"], p["j_r_lowarm"]),
    ]
    girths = [head_girth, neck_girth, upper_chest, upper_back, chest_girth, waist_girth, hip_girth, bicep,
              elbow_girth, forearm, wrist_girth, hand, thigh, knee_girth, calf, ankle_girth, foot]
    levels = {"hip": hip_level, "waist": waist_level, "chest": chest_level, "thigh": thigh_level}
    return lengths, girths, levels


def vertex_regions(joints, weights):
    """Per vertex the region that holds most of its weight."""
    regions = []
    for influences in weights:
        totals = {}
        for joint, weight in influences:
            region = joints[joint].region
            totals[region] = totals.get(region, 0.0) + weight
        regions.append(max(sorted(totals), key=lambda r: totals[r]))
    return regions

