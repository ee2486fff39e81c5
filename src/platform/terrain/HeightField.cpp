/*
 * Answers ground queries by world position: `normal` differences four `height` results, and
 * `height` blends four grid corners read through `at`. Positions beyond the grid are clamped to
 * its edge.
 */
#include "platform/terrain/HeightField.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

float HeightField::at(int column, int row) const {
    column = std::clamp(column, 0, samples - 1);
    row = std::clamp(row, 0, samples - 1);
    return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(samples) +
                   static_cast<std::size_t>(column)];
}

float HeightField::height(float x, float z) const {
    if (samples < 2) {
        return samples == 1 ? heights.front() : 0.0f;
    }
    const float last = static_cast<float>(samples - 1);
    const float fx = std::clamp((x - origin.x) / spacing, 0.0f, last);
    const float fz = std::clamp((z - origin.y) / spacing, 0.0f, last);
    // Stops one short of the last sample so that i + 1 stays a distinct column. With 5 samples and
    // fx = 4, i is 3 and tx is 1, which gives exactly the edge height.
    const int i = std::min(static_cast<int>(fx), samples - 2);
    const int j = std::min(static_cast<int>(fz), samples - 2);
    const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    const float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
    const float near = a + (b - a) * tx, far = c + (d - c) * tx;
    return near + (far - near) * tz;
}

Vector3 HeightField::normal(float x, float z) const {
    // Central differences across one full spacing. With spacing 2 and a rise of 1 along x, the
    // vector before normalizing is (-1, 2, 0).
    const float h = spacing * 0.5f;
    const float dx = height(x + h, z) - height(x - h, z);
    const float dz = height(x, z + h) - height(x, z - h);
    return Vector3{-dx, 2 * h, -dz}.normalized();
}

} // namespace canopy
