/*
 * Computes seamless RGBA patterns texel by texel from integer hashes, so the same kind gives the
 * same picture on each run. generate asks texel for a colour at each (u, v), while detail writes a
 * noise pattern into each of the four channels. Both build on value noise whose grid wraps at the
 * picture's edges, so cell counts must stay positive whole numbers for the result to tile.
 */
#include "app/desktop/PictureGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace canopy {

namespace {

constexpr int kN = PictureGenerator::kSize;

// Scrambles a grid point and a seed into a repeatable value from 0 to 1. The arithmetic relies on
// unsigned wraparound, so it is defined for negative input too.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Smooth noise with `cellsX` by `cellsY` cells across the picture, wrapping at its edges.
float noise(float u, float v, int cellsX, int cellsY, int seed) {
    const float x = u * static_cast<float>(cellsX), y = v * static_cast<float>(cellsY);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The double remainder brings negative indices into range as well: with 8 cells, -1 becomes 7
    // and 8 becomes 0, so the last cell blends into the first.
    const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    const auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const int xa = wrap(x0, cellsX), xb = wrap(x0 + 1, cellsX);
    const int ya = wrap(y0, cellsY), yb = wrap(y0 + 1, cellsY);
    const float a = hash(xa, ya, seed), b = hash(xb, ya, seed);
    const float c = hash(xa, yb, seed), d = hash(xb, yb, seed);
    const float sx = smooth(fx), sy = smooth(fy);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// The argument count picks the overload: noise(u, v, 16, 2, 11) has 16 by 2 cells and seed 11, but
// noise(u, v, 8, 12) has 8 by 8 cells and seed 12.
float noise(float u, float v, int cells, int seed) {
    return noise(u, v, cells, cells, seed);
}

// The weights add up to 1, so the result stays within 0 to 1. Doubling a whole cell count keeps
// each layer tileable.
float fractal(float u, float v, int cells, int seed) {
    return 0.5f * noise(u, v, cells, seed) + 0.3f * noise(u, v, cells * 2, seed + 1) +
           0.2f * noise(u, v, cells * 4, seed + 2);
}

/// Distance to the nearest cell border of a wrapping Voronoi pattern: thin values are cracks.
float crackDistance(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 10, second = 10;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The hash takes the wrapped cell so that the pattern repeats, while the distance
            // takes the unwrapped one so that points beyond the edge keep their place.
            const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            const float px = static_cast<float>(gx) + hash(wx, wy, seed);
            const float py = static_cast<float>(gy) + hash(wx, wy, seed + 7);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Zero on a border, where the two nearest points are equally far, and larger towards a cell's
    // own point.
    return second - best;
}

struct Rgb {
    float r, g, b;
};

// Clamping t lets texel stretch contrast past the ends: ridges * 1.3 - 0.15 gives the pure first
// colour below about 0.115 and the pure second above about 0.885.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb texel(PictureKind kind, float u, float v) {
    switch (kind) {
    case PictureKind::Bark: {
        // Vertical ridges with knots: stretched noise along v.
        const float ridges = noise(u, v, 16, 2, 11) * 0.7f + noise(u, v, 8, 12) * 0.3f;
        return mix({0.22f, 0.13f, 0.07f}, {0.52f, 0.36f, 0.22f}, ridges * 1.3f - 0.15f);
    }
    case PictureKind::Leaves: {
        const float f = fractal(u, v, 8, 21);
        // Spots show only where this noise exceeds 0.8; at 0.9 the light colour is mixed in by
        // 0.4.
        const float spots = noise(u, v, 32, 22);
        return mix(mix({0.06f, 0.25f, 0.05f}, {0.30f, 0.62f, 0.16f}, f * 1.4f - 0.2f),
                   {0.55f, 0.75f, 0.25f}, (spots - 0.8f) * 4);
    }
    case PictureKind::Stone:
        return mix({0.35f, 0.35f, 0.37f}, {0.72f, 0.71f, 0.68f},
                   fractal(u, v, 6, 31) * 1.3f - 0.15f);
    case PictureKind::CrackedStone: {
        const Rgb base =
            mix({0.33f, 0.32f, 0.33f}, {0.66f, 0.64f, 0.60f}, fractal(u, v, 6, 41) * 1.3f - 0.15f);
        const float crack = crackDistance(u, v, 5, 42);
        // Dark on the border, and plain stone once the crack value reaches 1/12.
        return mix({0.08f, 0.07f, 0.07f}, base, crack * 12);
    }
    case PictureKind::Grass: {
        const float blades = noise(u, v, 64, 16, 51);
        const float patches = fractal(u, v, 4, 52);
        return mix(mix({0.12f, 0.36f, 0.08f}, {0.36f, 0.60f, 0.18f}, patches * 1.4f - 0.2f),
                   {0.50f, 0.70f, 0.26f}, (blades - 0.7f) * 3);
    }
    case PictureKind::Water: {
        const float waves = noise(u, v, 8, 62) * 0.6f + noise(u, v, 16, 4, 61) * 0.4f;
        return mix({0.05f, 0.22f, 0.40f}, {0.25f, 0.55f, 0.75f}, waves * 1.2f - 0.1f);
    }
    case PictureKind::Sand:
        return mix({0.70f, 0.60f, 0.40f}, {0.90f, 0.82f, 0.60f}, fractal(u, v, 16, 71));
    case PictureKind::Wood: {
        // A whole number of bands along v keeps the top and bottom edges matching. The fold round
        // 0.5 makes each band fall and rise again, so no jump shows where fmod restarts.
        const float rings = std::fmod(v * 12 + noise(u, v, 4, 81) * 3, 1.0f);
        return mix({0.40f, 0.24f, 0.12f}, {0.66f, 0.46f, 0.26f}, std::abs(rings - 0.5f) * 2);
    }
    case PictureKind::Plain:
        break;
    }
    return {1, 1, 1};
}

std::uint8_t toByte(float c) {
    return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

RgbaImage PictureGenerator::detail() {
    constexpr int kDetail = 256;
    RgbaImage image;
    image.width = kDetail;
    image.height = kDetail;
    image.pixels.resize(static_cast<std::size_t>(kDetail) * kDetail * 4);
    for (int y = 0; y < kDetail; ++y) {
        for (int x = 0; x < kDetail; ++x) {
            // Dividing by the full size puts the last column at 255/256, not 1, so it does not
            // duplicate column 0 when the picture repeats.
            const float u = static_cast<float>(x) / kDetail, v = static_cast<float>(y) / kDetail;
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kDetail + x) * 4];
            p[0] = toByte(noise(u, v, 64, 91) * 0.6f + noise(u, v, 128, 92) * 0.4f);
            p[1] = toByte(fractal(u, v, 8, 93));
            p[2] = toByte(noise(u, v, 16, 94) * 0.7f + noise(u, v, 32, 95) * 0.3f);
            p[3] = toByte(fractal(u, v, 4, 96));
        }
    }
    return image;
}

RgbaImage PictureGenerator::generate(PictureKind kind) {
    RgbaImage image;
    image.width = kN;
    image.height = kN;
    image.pixels.resize(static_cast<std::size_t>(kN) * kN * 4);
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
            const Rgb c = texel(kind, static_cast<float>(x) / kN, static_cast<float>(y) / kN);
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kN + x) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = 255;
        }
    }
    return image;
}

} // namespace canopy
