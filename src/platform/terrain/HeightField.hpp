#pragma once
// A square grid of ground heights: `samples` x `samples` heights `spacing` metres apart, the
// first at `origin` (x, z), rows along +z, each row along +x. Heights between the samples are
// bilinear; outside the grid the nearest edge holds. Plain data, no dependencies.

#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

#include <vector>

namespace canopy {

struct HeightField {
    int samples = 0;
    float spacing = 1;
    Vector2 origin;
    std::vector<float> heights; // samples * samples, row by row.

    float at(int column, int row) const;
    /// The ground's height under the world point (x, z).
    float height(float x, float z) const;
    /// The ground's upward unit normal there.
    Vector3 normal(float x, float z) const;
    /// The side of the square in metres.
    float size() const { return spacing * static_cast<float>(samples - 1); }
};

} // namespace canopy
