"""Stones: the round boulder a level breaks (its picture, stone or cracked, is the
renderer's), a flat slab, and the pieces a broken stone falls into."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, blob, shade
from .rng import Random

# White so the renderer's picture (stone, then cracked stone) sets the colour.
STONE = Material("Stone", (1.0, 1.0, 1.0, 1.0))
MOSS = Material("Moss", P.MOSS)


def _boulder(mesh, rng, transform, radius, tint, roughness=0.2):
    blob(mesh, transform, radius, tint, rng, rings=5, segments=9, roughness=roughness,
         color_jitter=0.06, flat_bottom=True)


def stone():
    """The boulder of the stone template: about 1.6 m across and 1.3 m high, its middle 0.5 m
    up like its collider, a cap of moss on top."""
    rng = Random(101)
    rock, moss = Mesh(), Mesh()
    _boulder(rock, rng, Affine.translate(0.0, 0.45, 0.0) @ Affine.scale(1.0, 0.8, 0.95), 0.85,
             (0.95, 0.94, 0.9, 1.0))
    blob(moss, Affine.translate(0.1, 1.08, -0.05) @ Affine.scale(1.0, 0.25, 0.9), 0.45, P.MOSS,
         rng, rings=3, segments=7, roughness=0.2)
    far = Mesh()
    blob(far, Affine.translate(0.0, 0.45, 0.0) @ Affine.scale(1.0, 0.8, 0.95), 0.85,
         (0.95, 0.94, 0.9, 1.0), Random(102), rings=3, segments=6, roughness=0.15,
         flat_bottom=True)
    return (Model("Stone").level([(STONE, rock), (MOSS, moss)])
            .level([(STONE, far)], "_LOD1"))


def slab():
    """A flat, angular slab of rock, about 2.4 m long: scenery."""
    rng = Random(111)
    rock = Mesh()
    _boulder(rock, rng, Affine.translate(0.0, 0.25, 0.0) @ Affine.rotate_y(20) @
             Affine.scale(1.5, 0.45, 0.9), 0.9, (0.62, 0.6, 0.55, 1.0), roughness=0.28)
    _boulder(rock, rng, Affine.translate(0.9, 0.15, 0.5) @ Affine.scale(0.8, 0.4, 0.7), 0.5,
             (0.55, 0.53, 0.5, 1.0), roughness=0.3)
    return Model("StoneSlab").level([(Material("Rock", (1.0, 1.0, 1.0, 1.0)), rock)])


def _piece(seed, name, squash):
    rng = Random(seed)
    rock = Mesh()
    blob(rock, Affine.scale(*squash), 0.24, (0.9, 0.88, 0.84, 1.0), rng, rings=3, segments=5,
         roughness=0.35, color_jitter=0.1)
    return Model(name).level([(STONE, rock)])


def piece():
    """A broken stone's chunk, about 0.45 m across: pieces one, three and five."""
    return _piece(121, "StonePiece", (1.0, 0.75, 0.9))


def shard():
    """A flatter, sharper chunk: pieces two and four."""
    return _piece(131, "StoneShard", (1.1, 0.5, 0.8))


def sling_stone():
    """The stone a shooter slings, 0.2 m across."""
    rock = Mesh()
    blob(rock, Affine(), 0.1, (0.45, 0.43, 0.4, 1.0), Random(151), rings=3, segments=5,
         roughness=0.25)
    return Model("SlingStone").level([(Material("Rock", (1.0, 1.0, 1.0, 1.0)), rock)])


def pebbles():
    """A spread of small stones for the ground: scenery."""
    rng = Random(141)
    rock = Mesh()
    for k in range(7):
        a = 2 * math.pi * k / 7 + rng.jitter(0.4)
        d = rng.uniform(0.2, 0.9)
        blob(rock, Affine.translate(math.cos(a) * d, 0.05, math.sin(a) * d), rng.uniform(0.08, 0.2),
             shade(P.STONE, rng.uniform(0.8, 1.1)), rng, rings=2, segments=5, roughness=0.3,
             flat_bottom=True)
    return Model("Pebbles").level([(Material("Rock", (1.0, 1.0, 1.0, 1.0)), rock)])


MODELS = {
    "stone": stone,
    "stoneSlab": slab,
    "stonePiece": piece,
    "stoneShard": shard,
    "pebbles": pebbles,
    "slingStone": sling_stone,
}
