"""Writes a model as binary glTF 2.0 (.glb), the same bytes for the same model.

A model is a list of detail levels, each a glTF scene holding one node with one mesh whose
primitives are the model's materials: scene 0 is the full model, a scene named "LOD1" the
simpler one the game draws from afar. The game's axes are left-handed (x right), glTF's are
right-handed, so x is mirrored on the way out and each triangle's order reversed; the game's
reader undoes both. Numbers are rounded to a fine grid first, so that a last-bit difference
in a maths library cannot change the file."""
import json
import struct

from .mesh import normalize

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


def q(value):
    return round(value * GRID) / GRID


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, payload, target, component, kind, count, extra=None):
        while len(self.data) % 4:
            self.data.append(0)
        self.views.append({"buffer": 0, "byteOffset": len(self.data),
                           "byteLength": len(payload), "target": target})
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
