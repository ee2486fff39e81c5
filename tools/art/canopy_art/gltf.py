"""Writes a model as binary glTF 2.0 (.glb), the same bytes for the same model.

A model is a list of detail levels, each a glTF scene holding one node with one mesh whose
primitives are the model's materials: scene 0 is the full model, a scene named "LOD1" the
simpler one the game draws from afar. A skinned model (a character) has one skin, each
level's mesh node beside the root of its skeleton's joints in that level's scene, and its
clips as animations of the joints' turns and the hips' place. The game's axes are left-handed (x right), glTF's are
right-handed, so x is mirrored on the way out and each triangle's order reversed; the game's
reader undoes both. Numbers are rounded to a fine grid first, so that a last-bit difference
in a maths library cannot change the file."""
import json
import math
import struct

from .mesh import normalize
from .skeleton import quat_mul

ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_BYTE = 5121
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
GRID = 4096.0


class Material:
    """How a part is drawn: `surface` is "lit", "glowing" (its own colour, unlit),
    "translucent" or "water"; `blend` mixes it over what lies behind."""

    def __init__(self, name, color=(1.0, 1.0, 1.0, 1.0), surface="lit", double_sided=False,
                 blend=False):
        self.name, self.color, self.surface = name, tuple(color), surface
        self.double_sided = double_sided
        self.blend = blend or surface in ("translucent", "water")

    def describe(self):
        color = list(self.color) + [1.0] * (4 - len(self.color))
        out = {"name": self.name,
               "pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in color],
                                        "metallicFactor": 0.0, "roughnessFactor": 1.0}}
        if self.surface == "glowing":
            out["emissiveFactor"] = [round(c, 4) for c in color[:3]]
        if self.blend:
            out["alphaMode"] = "BLEND"
        if self.double_sided:
            out["doubleSided"] = True
        if self.surface in ("translucent", "water"):
            out["extras"] = {"surface": self.surface}
        return out


class Model:
    """Detail levels of (name, [(Material, Mesh)]), the first the full model."""

    def __init__(self, name):
        self.name = name
        self.levels = []

    def level(self, parts, suffix=""):
        self.levels.append((self.name + suffix, [(m, mesh) for m, mesh in parts
                                                 if mesh.indices]))
        return self

    def triangle_count(self, level=0):
        return sum(mesh.triangle_count() for _, mesh in self.levels[level][1])


class SkinnedModel(Model):
    """One level of (Material, SkinnedMesh) parts on `skeleton`, and its `clips`."""

    def __init__(self, name, skeleton, clips):
        super().__init__(name)
        self.skeleton, self.clips = skeleton, list(clips)


def q(value):
    return round(value * GRID) / GRID


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, payload, target, component, kind, count, extra=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.views.append(view)
        self.data.extend(payload)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "count": count, "type": kind}
        accessor.update(extra or {})
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def _vertex_attributes(buffer, mesh):
    positions = [(-q(p[0]), q(p[1]), q(p[2])) for p in mesh.positions]
    low = [min(p[i] for p in positions) for i in range(3)]
    high = [max(p[i] for p in positions) for i in range(3)]
    count = len(positions)
    attributes = {"POSITION": buffer.add(
        struct.pack("<%df" % (3 * count), *(c for p in positions for c in p)),
        ARRAY_BUFFER, FLOAT, "VEC3", count, {"min": low, "max": high})}
    normals = []
    for n in mesh.normals:
        n = normalize((-round(n[0], 5), round(n[1], 5), round(n[2], 5)))
        normals.extend(round(c, 6) for c in n)
    attributes["NORMAL"] = buffer.add(struct.pack("<%df" % len(normals), *normals),
                                      ARRAY_BUFFER, FLOAT, "VEC3", count)
    uvs = [q(c) for uv in mesh.uvs for c in uv]
    attributes["TEXCOORD_0"] = buffer.add(struct.pack("<%df" % len(uvs), *uvs), ARRAY_BUFFER,
                                          FLOAT, "VEC2", count)
    colors = [max(0, min(255, round(c * 255))) for color in mesh.colors for c in color]
    attributes["COLOR_0"] = buffer.add(struct.pack("<%dB" % len(colors), *colors), ARRAY_BUFFER,
                                       UNSIGNED_BYTE, "VEC4", count, {"normalized": True})
    if hasattr(mesh, "joints"):
        joints = [c for j in mesh.joints for c in (j, 0, 0, 0)]
        attributes["JOINTS_0"] = buffer.add(struct.pack("<%dB" % len(joints), *joints),
                                            ARRAY_BUFFER, UNSIGNED_BYTE, "VEC4", count)
        weights = [c for _ in mesh.joints for c in (255, 0, 0, 0)]
        attributes["WEIGHTS_0"] = buffer.add(struct.pack("<%dB" % len(weights), *weights),
                                             ARRAY_BUFFER, UNSIGNED_BYTE, "VEC4", count,
                                             {"normalized": True})
    if any(s > 0 for s in mesh.sways):
        sways = [round(s, 3) for s in mesh.sways]
        attributes["_SWAY"] = buffer.add(struct.pack("<%df" % count, *sways), ARRAY_BUFFER,
                                         FLOAT, "SCALAR", count)
    return attributes


def _indices(buffer, mesh):
    flipped = []
    for i in range(0, len(mesh.indices), 3):
        a, b, c = mesh.indices[i:i + 3]
        flipped.extend((a, c, b))
    wide = len(mesh.positions) > 65535
    payload = struct.pack("<%d%s" % (len(flipped), "I" if wide else "H"), *flipped)
    return buffer.add(payload, ELEMENT_ARRAY_BUFFER, UNSIGNED_INT if wide else UNSIGNED_SHORT,
                      "SCALAR", len(flipped))


def _mirrored_translation(t):
    return [-q(t[0]), q(t[1]), q(t[2])]


def _mirrored_rotation(r):
    """A turn in the game's axes as glTF's: the x part of its axis kept, the others reversed."""
    x, y, z, w = r
    m = math.sqrt(x * x + y * y + z * z + w * w)
    return [round(c / m, 6) + 0.0 for c in (x, -y, -z, w)]


def _inverse_bind(position, rotation):
    """The column-major inverse of a joint's bind pose [R | p] (glTF's axes): [R' | -R' p]."""
    x, y, z, w = rotation
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    rt = [[r[c][k] for c in range(3)] for k in range(3)]
    t = [-sum(rt[k][c] * position[c] for c in range(3)) for k in range(3)]
    columns = [[rt[0][c], rt[1][c], rt[2][c], 0.0] for c in range(3)] + [t + [1.0]]
    return [round(v, 6) + 0.0 for column in columns for v in column]


def _skeleton_nodes(doc, skeleton):
    """The joints as nodes after the mesh nodes; returns their node indices."""
    first = len(doc["nodes"])
    nodes = []
    for i, joint in enumerate(skeleton.joints):
        node = {"name": joint.name, "translation": _mirrored_translation(
            skeleton.local_translation(i))}
        if joint.rotation != (0.0, 0.0, 0.0, 1.0):
            node["rotation"] = _mirrored_rotation(joint.rotation)
        nodes.append(node)
    for i, joint in enumerate(skeleton.joints):
        if joint.parent >= 0:
            nodes[joint.parent].setdefault("children", []).append(first + i)
    doc["nodes"].extend(nodes)
    return [first + i for i in range(len(skeleton.joints))]


def _global_rotation(skeleton, i):
    rotation = (0.0, 0.0, 0.0, 1.0)
    while i >= 0:
        rotation = quat_mul(skeleton.joints[i].rotation, rotation)
        i = skeleton.joints[i].parent
    return rotation


def _skin(buffer, doc, skeleton, joint_nodes):
    matrices = []
    for i, joint in enumerate(skeleton.joints):
        p = joint.position
        matrices.extend(_inverse_bind((-q(p[0]), q(p[1]), q(p[2])),
                                      _mirrored_rotation(_global_rotation(skeleton, i))))
    payload = struct.pack("<%df" % len(matrices), *matrices)
    accessor = buffer.add(payload, None, FLOAT, "MAT4", len(skeleton.joints))
    doc["skins"] = [{"name": "Skeleton", "joints": joint_nodes, "skeleton": joint_nodes[0],
                     "inverseBindMatrices": accessor}]


def _animations(buffer, doc, skeleton, clips, joint_nodes):
    inputs = {}
    animations = []
    for clip in clips:
        samplers, channels = [], []
        for joint, path, keys in clip.channels(skeleton):
            times = tuple(round(t, 4) for t, _ in keys)
            if times not in inputs:
                inputs[times] = buffer.add(struct.pack("<%df" % len(times), *times), None, FLOAT,
                                           "SCALAR", len(times),
                                           {"min": [times[0]], "max": [times[-1]]})
            if path == "rotation":
                values = [c for _, v in keys for c in _mirrored_rotation(v)]
                kind = "VEC4"
            else:
                values = [c for _, v in keys for c in _mirrored_translation(v)]
                kind = "VEC3"
            output = buffer.add(struct.pack("<%df" % len(values), *values), None, FLOAT, kind,
                                len(keys))
            samplers.append({"input": inputs[times], "output": output,
                             "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": joint_nodes[joint], "path": path}})
        animations.append({"name": clip.name, "channels": channels, "samplers": samplers})
    doc["animations"] = animations


def encode(model):
    """The .glb bytes of `model`."""
    buffer = _Buffer()
    materials, material_index = [], {}
    doc = {"asset": {"version": "2.0", "generator": "Canopy tools/art"},
           "scene": 0, "scenes": [], "nodes": [], "meshes": []}
    for name, parts in model.levels:
        primitives = []
        for material, mesh in parts:
            if id(material) not in material_index:
                material_index[id(material)] = len(materials)
                materials.append(material.describe())
            primitives.append({"attributes": _vertex_attributes(buffer, mesh),
                               "indices": _indices(buffer, mesh),
                               "material": material_index[id(material)], "mode": 4})
        doc["meshes"].append({"name": name, "primitives": primitives})
        doc["nodes"].append({"name": name, "mesh": len(doc["meshes"]) - 1})
        scene_name = "Model" if not doc["scenes"] else name[len(model.name) + 1:] or name
        doc["scenes"].append({"name": scene_name, "nodes": [len(doc["nodes"]) - 1]})
    if isinstance(model, SkinnedModel):
        # Every level's mesh is skinned on the one skeleton, which each level's scene holds.
        mesh_nodes = len(doc["nodes"])
        joint_nodes = _skeleton_nodes(doc, model.skeleton)
        for i in range(mesh_nodes):
            doc["nodes"][i]["skin"] = 0
            doc["scenes"][i]["nodes"].append(joint_nodes[0])
        _skin(buffer, doc, model.skeleton, joint_nodes)
        _animations(buffer, doc, model.skeleton, model.clips, joint_nodes)
    doc["materials"] = materials
    doc["accessors"] = buffer.accessors
    doc["bufferViews"] = buffer.views
    while len(buffer.data) % 4:
        buffer.data.append(0)
    doc["buffers"] = [{"byteLength": len(buffer.data)}]
    text = json.dumps(doc, separators=(",", ":")).encode("utf-8")
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(buffer.data)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") +
            text + struct.pack("<I4s", len(buffer.data), b"BIN\0") + bytes(buffer.data))
