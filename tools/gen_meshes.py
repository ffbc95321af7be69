#!/usr/bin/env python3
"""Writes the robot meshes of the 3D window and their resource collection.

Every mesh is a handful of boxes, beams and rods: servo housings at the
joints and limbs that run from one joint to the next. The limbs are sized
from the pivot offsets of the robots' node tables, so each link reaches the
joint its child pivot sits on, and the robots read as what they are.

The parts that no pivot sizes (a body above the hips, a hand beyond its
last joint, a head) are kept small enough that every robot, at rest, stands
wholly inside the 3D window from the camera distance and the pose its
set-up gives it. The tightest fits: the humanoids' waist under the top edge
of the 10-DOF robot's view, the arms' base (the head, turned over) over the
bottom edge of the 6-DOF arm's view, and the 17- and 19-DOF robots' hands
inside the sides and the top of their views.

A mesh is described in the frame of the pivot that carries it (the frame of
one of the legs that use it) and written in its own coordinates: the mesh
node's fixed rotation is undone, since the program applies it again.

Output (relative to the repository, or to --out DIR):
  resources/obj/<robot>/<name>.obj   one Wavefront OBJ per mesh
  resources/3d.qrc                   the "3d" resource collection

Usage: python3 tools/gen_meshes.py [--out DIR]
"""

import math

import genkit

SCRIPT = "tools/gen_meshes.py"


# ---- vectors and rotations ----

def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1.0 / length)


def euler(angles):
    """The matrix of Euler angles (x, y, z) in degrees: about z first, then
    about x, then about y, as the program's transforms turn."""
    ax, ay, az = (math.radians(a) for a in angles)
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def transpose(m):
    return tuple(tuple(m[j][i] for j in range(3)) for i in range(3))


def chain(*turns):
    """The rotation of a pivot frame in the robot's frame, from the fixed
    turns of the pivots between them (outermost first)."""
    m = euler((0, 0, 0))
    for t in turns:
        m = matmul(m, euler(t))
    return m


# ---- primitives: lists of triangles, each a triple of points ----

def convex(points, faces):
    """Triangles of a convex solid, each turned to face away from its centre."""
    centre = scale(tuple(map(sum, zip(*points))), 1.0 / len(points))
    tris = []
    for face in faces:
        for i in range(1, len(face) - 1):
            a, b, c = points[face[0]], points[face[i]], points[face[i + 1]]
            if dot(cross(sub(b, a), sub(c, a)), sub(a, centre)) < 0:
                b, c = c, b
            tris.append((a, b, c))
    return tris


def box(centre, size):
    """An axis-aligned box."""
    hx, hy, hz = (s / 2.0 for s in size)
    pts = [add(centre, (sx * hx, sy * hy, sz * hz)) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    faces = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
    return convex(pts, faces)


def side_axes(direction):
    """Two unit axes across a direction."""
    helper = (0, 0, 1) if abs(direction[2]) < 0.9 else (1, 0, 0)
    across = norm(cross(direction, helper))
    return across, norm(cross(across, direction))


def beam(start, end, width, height):
    """A bar of rectangular section from start to end, overlapping both ends
    by half its width so that joints look closed."""
    d = norm(sub(end, start))
    u, v = side_axes(d)
    a, b = sub(start, scale(d, width / 2.0)), add(end, scale(d, width / 2.0))
    pts = [add(p, add(scale(u, su * width / 2.0), scale(v, sv * height / 2.0)))
           for p in (a, b) for su in (-1, 1) for sv in (-1, 1)]
    faces = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
    return convex(pts, faces)


def rod(start, end, r_start, r_end, sides=10):
    """A round rod, tapered from r_start to r_end."""
    d = norm(sub(end, start))
    u, v = side_axes(d)
    ring = [add(scale(u, math.cos(2 * math.pi * i / sides)), scale(v, math.sin(2 * math.pi * i / sides)))
            for i in range(sides)]
    pts = [add(start, scale(r, r_start)) for r in ring] + [add(end, scale(r, r_end)) for r in ring]
    faces = [tuple(range(sides)), tuple(range(sides, 2 * sides))]
    faces += [(i, (i + 1) % sides, sides + (i + 1) % sides, sides + i) for i in range(sides)]
    return convex(pts, faces)


def plate(outline, z0, z1):
    """A flat plate: a convex outline in the x-y plane between heights z0 and z1."""
    n = len(outline)
    pts = [(x, y, z0) for x, y in outline] + [(x, y, z1) for x, y in outline]
    faces = [tuple(range(n)), tuple(range(n, 2 * n))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    return convex(pts, faces)


def mirrored(outline):
    """A closed outline from its points with x >= 0, listed from top to bottom."""
    return list(outline) + [(-x, y) for x, y in reversed(outline) if x != 0]


class Mesh:
    """One mesh file: its parts in the frame of the pivot that carries it,
    and the fixed rotation of that pivot's mesh node."""

    def __init__(self, turn, parts):
        self.turn = turn
        self.parts = parts

    def triangles(self):
        undo = transpose(euler(self.turn))
        return [tuple(apply(undo, p) for p in tri) for part in self.parts for tri in part]


# ---- the 8-DOF spider ----
# Offsets of the left_one and right_one legs (the legs whose frames the leg
# meshes are drawn in): each child pivot relative to its parent.
S8_LEFT = {"mid_down": (-27.8, -33, 17), "mid_up": (-39.2, 1, 38.5), "foot": (-42.52, 14.87, -8.53)}
S8_RIGHT = {"mid_down": (27.8, -33, 17), "mid_up": (39.2, -12, 38.5), "foot": (42.52, 38.5, -8.53)}
S8_HIP_X = 35.4
S8_HIP_Y = (23.15, 68.67)
S8_HIP_Z = -39.5
S8_FOOT_LENGTH = 62


def s8_root(offsets):
    """Hip servo and the bracket that carries both knee links."""
    o = (0, 0, 0)
    return [box((0, 0, -4), (22, 22, 28)),
            beam(o, offsets["mid_down"], 10, 6),
            beam(o, offsets["mid_up"], 8, 5),
            box(offsets["mid_down"], (16, 16, 16))]


def s8_lower(offsets):
    """Lower knee link, from the knee to the foot joint."""
    return [beam((0, 0, 0), offsets["foot"], 11, 7), box(offsets["foot"], (12, 12, 12))]


def s8_upper(offsets):
    """Upper knee link, parallel to the lower one, ending above the foot."""
    end = sub(add(offsets["mid_down"], offsets["foot"]), offsets["mid_up"])
    return [beam((0, 0, 0), end, 6, 4)]


def s8_foot():
    """Lower leg hanging from the foot joint down to the ground."""
    tip = (0, 0, -S8_FOOT_LENGTH)
    return [rod((0, 0, 5), tip, 6.5, 2.5), rod(tip, add(tip, (0, 0, -4)), 2.5, 1.0)]


def s8_body():
    """Body plate under the four hips, with the board on top."""
    mid_y = sum(S8_HIP_Y) / 2.0
    half_y = (S8_HIP_Y[1] - S8_HIP_Y[0]) / 2.0 + 16
    half_x = S8_HIP_X + 14
    outline = [(half_x - 12, mid_y + half_y), (half_x, mid_y + half_y - 12),
               (half_x, mid_y - half_y + 12), (half_x - 12, mid_y - half_y)]
    top = S8_HIP_Z - 2
    return [plate(mirrored(outline), top - 5, top),
            box((0, mid_y, top + 4), (2 * (S8_HIP_X - 15), 2 * half_y - 14, 8))]


SPIDER8 = {
    "body": Mesh((-90, 0, 0), s8_body()),
    "leftroot": Mesh((180, 180, 0), s8_root(S8_LEFT)),
    "rightroot": Mesh((-90, 90, 0), s8_root(S8_RIGHT)),
    "mid_up": Mesh((0, 149, 0), s8_upper(S8_LEFT)),
    "leftmid_down": Mesh((0, 180, -90), s8_lower(S8_LEFT)),
    "rightmid_down": Mesh((0, 180, 90), s8_lower(S8_RIGHT)),
    "foot_bottom": Mesh((-90, 90, 0), s8_foot()),
}


# ---- the 18-DOF spider ----
# Offsets of the left_one and right_one legs (middle_base relative to root,
# foot relative to middle), the mounting points of the front, rear and middle
# legs, and the frames of the two legs' foot pivots in the robot's frame.
S18_LEFT = {"middle_base": (-28.05, 25.5, -46.5), "foot": (-84.76, 0, 0),
            "frame": chain((0, 0, -60), (0, 45, 0))}
S18_RIGHT = {"middle_base": (-27, 28, -46.5), "foot": (2, 84.76, 0),
             "frame": chain((0, 0, -30), (45, 0, 0))}
S18_MOUNT = (39, 72.3)
S18_MIDDLE_MOUNT_X = 64.5
S18_PLATE_GAP = 52.25
S18_TIBIA = 112
S18_TIBIA_SPLAY = 0.3  # how far the lower leg leans outward per unit down


def s18_root(offsets):
    """Hip servo between the plates and the bracket down to the femur servo."""
    base = offsets["middle_base"]
    elbow = (0, 0, base[2])
    return [box((0, 0, -16), (22, 22, 30)),
            beam((0, 0, -31), elbow, 10, 10),
            beam(elbow, base, 12, 6),
            box(base, (20, 20, 20))]


def s18_middle(offsets):
    """Femur from its servo to the tibia servo at the foot joint."""
    return [beam((0, 0, 0), offsets["foot"], 14, 8), box(offsets["foot"], (22, 22, 22))]


def s18_foot(offsets):
    """Tibia from the foot joint down to the ground, leaning a little outward."""
    frame = offsets["frame"]
    femur = apply(frame, offsets["foot"])
    outward = norm((femur[0], femur[1], 0))
    tip = apply(transpose(frame), scale(norm(add((0, 0, -1), scale(outward, S18_TIBIA_SPLAY))), S18_TIBIA))
    return [rod((0, 0, 0), tip, 8, 3), rod(tip, add(tip, scale(norm(tip), 5)), 3, 1.2)]


def s18_body():
    """One of the two body plates: a hexagon around the six leg mounts."""
    x, y = S18_MOUNT
    outline = [(x + 6, y + 12), (S18_MIDDLE_MOUNT_X + 10, 0), (x + 6, -y - 12)]
    return [plate(mirrored(outline), -2.5, 2.5)]


SPIDER18 = {
    "body": Mesh((90, 0, 0), s18_body()),
    "leftroot": Mesh((0, -90, 0), s18_root(S18_LEFT)),
    "rightroot": Mesh((0, -90, 0), s18_root(S18_RIGHT)),
    "legmiddle": Mesh((180, 0, 0), s18_middle(S18_LEFT)),
    "leftfoot": Mesh((0, 180, 0), s18_foot(S18_LEFT)),
    "rightfoot": Mesh((180, 0, 90), s18_foot(S18_RIGHT)),
}


# ---- the bipeds and humanoids ----
# Child pivot offsets, as the node tables give them for the left side; the
# right side mirrors x.

def mirror(v):
    return (-v[0], v[1], v[2])


def side(offset, left):
    return offset if left else mirror(offset)


def servo(centre, size=(24, 24, 30)):
    """A servo housing."""
    return box(centre, size)


# The 4-DOF robot: the foot pivot below and in front of the middle pivot.
R4_FOOT = (0, -81.4, 46.1)
R4_HIP_X = 34.75


def r4_middle():
    """Hip servo and the leg down to the ankle."""
    return [servo((0, 0, 0), (26, 26, 34)), beam((0, -8, 0), R4_FOOT, 16, 10), servo(R4_FOOT, (20, 20, 24))]


def r4_foot():
    """Sole under the ankle."""
    return [box((0, -16, 10), (42, 6, 76)), box((0, -8, 0), (18, 12, 18))]


def r4_waist():
    """Body over the two hips, with the board on top."""
    return [box((0, 26, 0), (2 * R4_HIP_X + 34, 48, 52)), box((0, 54, 0), (50, 8, 36))]


ROBOT4 = {
    "leftmiddle": Mesh((0, 90, 0), r4_middle()),
    "rightmiddle": Mesh((0, -90, 0), r4_middle()),
    "leftfoot": Mesh((0, 0, 0), r4_foot()),
    "rightfoot": Mesh((0, 180, 0), r4_foot()),
    "waist": Mesh((0, 180, 0), r4_waist()),
}

# The humanoid leg, from the hip down: each pivot's child offset.
LEG = {"root": (-25, -64, -26.45), "upper": (-1.5, -80, 0), "knee": (1.5, -64, 0), "calf": (25.5, -46, 25)}
HIP = (-55.75, -28.5, -3.1)


def leg_link(part, left, width):
    """A leg link from its pivot to the next one, with the servo at its top."""
    end = side(LEG[part], left)
    return [servo((0, 0, 0)), beam((0, 0, 0), end, width, width * 0.6)]


def leg_foot():
    """Sole under the ankle, reaching forward."""
    return [box((0, -14, 12), (52, 7, 92)), box((0, -6, 0), (22, 14, 22))]


# The humanoids' waist: a hip block between the two hip servos, reaching up
# to the robot's origin and no higher (the 10-DOF robot's view ends a little
# above it). The 17- and 19-DOF robots' chest rises from it, drawn by their
# chest meshes.
WAIST_TOP = 0
WAIST_Z = (-40, 12)


def waist():
    """Hip block between the leg roots, with the board on top."""
    depth = WAIST_Z[1] - WAIST_Z[0]
    centre_z = sum(WAIST_Z) / 2.0
    return [box((0, WAIST_TOP - 18, centre_z), (100, 36, depth)),
            box((0, WAIST_TOP + 2, centre_z), (70, 4, depth - 14))]


# The fixed turns of the leg meshes, by side.
LEG_TURNS = {
    "left": {"root": (0, 180, 180), "upper": (180, -90, 90), "knee": (90, 180, 0), "calf": (180, 0, 90),
             "foot": (0, 0, 0)},
    "right": {"root": (0, 180, 180), "upper": (0, -90, 90), "knee": (90, 0, 0), "calf": (0, 180, 90),
              "foot": (0, 180, 0)},
}
LEG_WIDTHS = {"root": 16, "upper": 22, "knee": 20, "calf": 14}


def robot10_meshes():
    meshes = {"waist": Mesh((0, 180, 180), waist())}
    for name, turns in LEG_TURNS.items():
        left = name == "left"
        for part, width in LEG_WIDTHS.items():
            meshes[name + part] = Mesh(turns[part], leg_link(part, left, width))
        meshes[name + "foot"] = Mesh(turns["foot"], leg_foot())
    return meshes


ROBOT10 = robot10_meshes()

# The humanoid arm: shoulder to bigarm, bigarm to forearm, forearm to the
# gripper body (19-DOF); the hand of the 17-DOF robot ends its forearm.
ARM = {"shoulder": (-26.52, 25, 21.35), "bigarm": (-66.8, 0, 66.8), "forearm": (-30, -24.5, 30.2)}
CHEST = (-70.25, 57, -30)
NECK_TO_HEAD = (0, 52, -0.1)
# The chest, in the robot's frame: from the waist's top up to below the
# shoulders, around the neck; each chest mesh draws its own half of it.
CHEST_TOP = 52
CHEST_HALF_WIDTH = 56
CHEST_Z = (-50, -10)
# How far the 17-DOF robot's forearm reaches past its joint, as a share of
# the bigarm's length: further, and the hands leave the view at the sides
# and the top.
FOREARM17_REACH = 0.55


def chest(left):
    """Shoulder servo and one half of the chest, from the middle of the robot
    out to the servo."""
    lo = sub((-CHEST_HALF_WIDTH, WAIST_TOP, CHEST_Z[0]), CHEST)
    hi = sub((0, CHEST_TOP, CHEST_Z[1]), CHEST)
    return [servo((0, 0, 0), (30, 34, 34)), box(side(scale(add(lo, hi), 0.5), left), sub(hi, lo))]


def shoulder():
    return [beam((0, 0, 0), ARM["shoulder"], 14, 10)]


def bigarm(left):
    return [servo((0, 0, 0), (26, 26, 26)), beam((0, 0, 0), side(ARM["bigarm"], left), 18, 12)]


def forearm17(left):
    reach = scale(side(ARM["bigarm"], left), FOREARM17_REACH)
    return [servo((0, 0, 0), (20, 20, 20)), beam((0, 0, 0), reach, 14, 10), box(reach, (16, 16, 16))]


def neck():
    return [rod((0, 0, 0), NECK_TO_HEAD, 9, 9, 8)]


# The head's top, above its pivot; turned over under the arms it is how far
# their base reaches down, and the 6-DOF arm's view ends just below that.
HEAD_TOP = 34


def head():
    """A head on its pivot, sitting over the top of the neck (or, turned
    over, a pedestal under the arms' turntable)."""
    return [box((0, HEAD_TOP - 20, 0), (48, 40, 44)), box((0, HEAD_TOP - 18, 23), (34, 10, 4))]


ROBOT17 = {
    "leftchest": Mesh((180, 0, 90), chest(True)),
    "rightchest": Mesh((-180, 0, -90), chest(False)),
    "shoulder": Mesh((180, 0, 90), shoulder()),
    "leftbigarm": Mesh((0, -135, 0), bigarm(True)),
    "rightbigarm": Mesh((90, 135, 0), bigarm(False)),
    "leftforearm": Mesh((90, 45, 0), forearm17(True)),
    "rightforearm": Mesh((0, -45, 0), forearm17(False)),
    "neck": Mesh((0, 90, 90), neck()),
    "head": Mesh((180, -90, 0), head()),
}

# The 19-DOF gripper: a body on the forearm, two claws 42 to either side of
# it along y, reaching on in the arm's direction.
CLAW_AT = (-39, 42, 39)


def forearm19():
    return [servo((0, 0, 0), (24, 24, 24)), beam((0, 0, 0), ARM["forearm"], 16, 12)]


def gripper_body():
    """The palm between the claws, from the wrist out to where the claws sit."""
    reach = (CLAW_AT[0], 0, CLAW_AT[2])
    return [beam((0, 0, 0), scale(reach, 0.6), 18, 14), box(scale(reach, 0.6), (24, 70, 24))]


def claw():
    """One claw, from its root on the palm outward along the arm and a little
    in toward its twin, so that the gripper stays within the view's top and
    sides on the 19-DOF robot (claw two's mesh is this one turned over, so
    it leans in too)."""
    return [beam((0, 0, 0), (-18, -6, 18), 6, 10)]


ROBOT19 = {
    "leftforearm": Mesh((0, -135, 0), forearm19()),
    "claws1": Mesh((0, 45, 90), gripper_body()),
    "claws2": Mesh((0, 135, -90), claw()),
}

# The arms: a turntable on the base, then links standing up along y.
ARM_LINKS = {"second": (0, 14, 25.5), "third": (0, 104, -1.5), "fourth": (0, 94.5, -0.5),
             "fifth": (46.5, 28.8, 46.5)}

MANIPULATOR5 = {
    "second_hand": Mesh((0, 90, 180), [rod((0, 0, 0), (0, 8, 0), 38, 38, 16),
                                       beam((0, 0, 0), ARM_LINKS["second"], 20, 14),
                                       servo(ARM_LINKS["second"], (28, 28, 34))]),
    "third_hand": Mesh((0, 90, 180), [beam((0, 0, 0), ARM_LINKS["third"], 20, 12),
                                      servo(ARM_LINKS["third"], (26, 26, 30))]),
    "fourth_hand": Mesh((-90, 90, 0), [beam((0, 0, 0), ARM_LINKS["fourth"], 18, 12),
                                       servo(ARM_LINKS["fourth"], (24, 24, 28))]),
}

MANIPULATOR6 = {
    "fifth_hand": Mesh((-90, 90, 0), [servo((0, 0, 0), (24, 24, 28)),
                                      beam((0, 0, 0), ARM_LINKS["fifth"], 16, 12)]),
}


# Every robot's meshes by resource folder; a robot is added as one more table.
ROBOTS = {
    "spider8dof": SPIDER8,
    "spider18dof": SPIDER18,
    "robot4dof": ROBOT4,
    "robot10dof": ROBOT10,
    "robot17dof": ROBOT17,
    "robot19dof": ROBOT19,
    "manipulator5dof": MANIPULATOR5,
    "manipulator6dof": MANIPULATOR6,
}


# ---- writing ----

def number(x):
    text = "%.4f" % x
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def obj_text(folder, name, mesh):
    vertices, normals, faces = [], [], []
    vertex_index, normal_index = {}, {}

    def index_of(table, items, value):
        key = tuple(number(c) for c in value)
        if key not in table:
            items.append(key)
            table[key] = len(items)
        return table[key]

    for a, b, c in mesh.triangles():
        n = norm(cross(sub(b, a), sub(c, a)))
        ni = index_of(normal_index, normals, n)
        faces.append(tuple((index_of(vertex_index, vertices, p), ni) for p in (a, b, c)))
    lines = ["# Generated by %s (%s/%s); do not edit, run the script." % (SCRIPT, folder, name),
             "o %s" % name]
    lines += ["v %s %s %s" % v for v in vertices]
    lines += ["vn %s %s %s" % n for n in normals]
    lines += ["f %s" % " ".join("%d//%d" % vn for vn in face) for face in faces]
    return "\n".join(lines) + "\n"


def qrc_text(paths):
    lines = ["<!-- Generated by %s; do not edit, run the script. -->" % SCRIPT,
             "<RCC>", '    <qresource prefix="/">']
    # Stored compressed, however little a file saves.
    lines += ['        <file threshold="0">%s</file>' % p for p in paths]
    lines += ["    </qresource>", "</RCC>"]
    return "\n".join(lines) + "\n"


def main():
    root = genkit.output_root(__doc__.splitlines()[0])
    paths = []
    for folder, meshes in ROBOTS.items():
        for name in sorted(meshes):
            relative = "obj/%s/%s.obj" % (folder, name)
            genkit.write(root, "resources/" + relative, obj_text(folder, name, meshes[name]))
            paths.append(relative)
    genkit.write(root, "resources/3d.qrc", qrc_text(paths))


if __name__ == "__main__":
    main()
