"""Where the jungle grows: thousands of trees, palms, logs, bushes, ferns, vines, grass and
flowers over the island, none on a level's place or the ways between them, none in the
water. Each plant has a rank that sets the order in which the game thins them with distance.

The planting file (`.vegetation`, little-endian): "CNVG", version 1, the number of species
(u32) and of plants (u32), then per plant: its species (u16, the index into the Vegetation
component's list), yaw (u16, 65536 to a turn), scale (u16, 4096 to 1), rank (u16) and its
x, y, z (f32)."""
import json
import math
import pathlib
import struct

from . import island as I
from .noise import fbm, hash2, polyline_distance, segment_distance, smoothstep
from .terrain import SAMPLES, SPACING, ORIGIN

# In the order of the Vegetation component's `species` list.
SPECIES = ["canopyTree", "giantTree", "palm", "fallenTrunk", "stump", "bush", "fern", "vines",
           "grass", "flowers"]

# species: (grid cell in metres, distance kept from the levels' ways, from their places,
#           scale range, how it follows the forest: "forest", "open", "shore" or "any")
RULES = {
    "canopyTree": (8.0, 10.0, 13.0, (0.85, 1.25), "forest"),
    "giantTree": (26.0, 16.0, 18.0, (0.9, 1.15), "forest"),
    "palm": (13.0, 10.0, 13.0, (0.85, 1.2), "shore"),
    "fallenTrunk": (30.0, 7.0, 9.0, (0.8, 1.2), "forest"),
    "stump": (24.0, 5.0, 7.0, (0.8, 1.3), "any"),
    "bush": (6.0, 4.5, 6.0, (0.7, 1.3), "any"),
    "fern": (4.5, 3.0, 4.0, (0.7, 1.4), "forest"),
    "vines": (30.0, 12.0, 14.0, (0.9, 1.1), "forest"),
    "grass": (3.5, 2.2, 3.0, (0.8, 1.5), "open"),
    "flowers": (9.0, 2.5, 3.5, (0.8, 1.3), "open"),
}

# Bare places besides the levels' own: the camp, the ruins, the temple's court, the lookout,
# the bridge, the hut; (x0, z0, x1, z1).
KEEP_CLEAR = [(-34, 6, -6, 34), (-90, -40, -70, -20), (84, 4, 116, 36), (50, 98, 70, 122),
              (-6, 60, 6, 80), (-52, 50, -38, 64)]


def _segments():
    out = []
    for route in I.ROUTES:
        out.extend(zip(route, route[1:]))
    return out


def _scene_places():
    """Where every object of a level stands and every level's spawn, read from the gameplay
    scene itself (the levels' groups are unrotated)."""
    scene = json.loads((pathlib.Path(__file__).resolve().parents[3] /
                        "assets/scenes/gameplay.json").read_text())
    roots = {o["name"]: o for o in scene["objects"]}
    points = [(c["position"][0], c["position"][2]) for c in roots["Spawns"]["children"]]

    def walk(entry, x, z):
        if "position" in entry:
            x, z = x + entry["position"][0], z + entry["position"][2]
        points.append((x, z))
        for child in entry.get("children", []):
            walk(child, x, z)
        for children in entry.get("childrenUnder", {}).values():
            for child in children:
                walk(child, x, z)
    for group in roots["Levels"]["children"]:
        for child in group.get("children", []):
            walk(child, 0.0, 0.0)
    return points


def _places():
    points = [p for route in I.ROUTES for p in route] + list(I.PLACES) + _scene_places()
    return sorted(set(points))


class Planting:
    def __init__(self, grid):
        self.grid = grid
        self.segments = _segments()
        self.places = _places()
        self.trails = I.TRAILS

    def clear_of_levels(self, x, z, way, place):
        if any(segment_distance(x, z, a, b) < way for a, b in self.segments):
            return False
        if any(math.hypot(x - px, z - pz) < place for px, pz in self.places):
            return False
        return not any(x0 <= x <= x1 and z0 <= z <= z1 for x0, z0, x1, z1 in KEEP_CLEAR)

    def dry(self, x, z, margin):
        """Out of the river, the lagoon, the swamp's pools and the sea."""
        if polyline_distance(x, z, I.RIVER) < I.RIVER_HALF_WIDTH + margin + 1.5:
            return False
        (lx, lz), r = I.LAGOON
        if math.hypot(x - lx, z - lz) < r + margin:
            return False
        for (cx, cz), (rx, rz) in I.SWAMP_POOLS:
            if ((x - cx) / (rx + margin)) ** 2 + ((z - cz) / (rz + margin)) ** 2 < 1:
                return False
        return self.grid.at(x, z) > I.SEA_LEVEL + 0.5

    def likes(self, kind, x, z):
        """How much the species wants to grow here, 0 to 1."""
        forest = fbm(x / 70, z / 70, 5)
        height = self.grid.at(x, z)
        steep = self.grid.slope(x, z)
        if steep > 0.9:
            return 0.0
        if kind == "forest":
            return smoothstep(0.38, 0.6, forest + 0.15 * smoothstep(2, 12, height))
        if kind == "open":
            return 0.25 + 0.5 * (1 - smoothstep(0.35, 0.6, forest))
        if kind == "shore":
            near_water = 1 - smoothstep(6, 30, polyline_distance(x, z, I.RIVER))
            beach = 1 - smoothstep(0.5, 4.0, height)
            return max(near_water * 0.8, beach * 0.9) * (1 - smoothstep(0.5, 0.7, forest)) + 0.04
        return 0.35

    def species(self, index, name):
        cell, way, place, (low, high), kind = RULES[name]
        half = (SAMPLES - 1) * SPACING / 2 - 4
        count = int(2 * half / cell)
        plants = []
        for j in range(count):
            for i in range(count):
                seed = index * 7919
                x = -half + (i + hash2(i, j, seed + 1)) * cell
                z = -half + (j + hash2(i, j, seed + 2)) * cell
                if hash2(i, j, seed + 3) >= self.likes(kind, x, z):
                    continue
                margin = 2.5 if name in ("canopyTree", "giantTree", "vines") else 0.8
                if not self.dry(x, z, margin) or not self.clear_of_levels(x, z, way, place):
                    continue
                if name in ("fern", "grass", "flowers", "bush") and any(
                        polyline_distance(x, z, t) < 2.2 for t in self.trails):
                    continue
                scale = low + (high - low) * hash2(i, j, seed + 4)
                yaw = hash2(i, j, seed + 5)
                rank = hash2(i, j, seed + 6)
                plants.append((index, yaw, scale, rank, x, self.grid.at(x, z) - 0.05, z))
        return plants

    def all(self):
        plants = []
        for index, name in enumerate(SPECIES):
            plants.extend(self.species(index, name))
        return plants


def encode(plants):
    out = [struct.pack("<4sIII", b"CNVG", 1, len(SPECIES), len(plants))]
    for species, yaw, scale, rank, x, y, z in plants:
        out.append(struct.pack("<HHHHfff", species, min(65535, int(yaw * 65536)),
                               min(65535, round(scale * 4096)), min(65535, int(rank * 65536)),
                               round(x * 64) / 64, round(y * 256) / 256, round(z * 64) / 64))
    return b"".join(out)


def build(grid):
    plants = Planting(grid).all()
    return {"terrain/island.vegetation": encode(plants)}, plants
