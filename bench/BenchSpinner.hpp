#pragma once
// The component the runtime benchmarks step. Its class is defined and created in
// BenchSpinner.cpp only, so a loop in another file that calls `spin` makes a genuine
// indirect call: the compiler cannot see which class it calls into.

#include "platform/scene/Component.hpp"

namespace canopy {

class SceneObject;

class BenchSpinner : public Component {
public:
    /// The same work as the per-frame step, for the plain loops to call.
    virtual void spin(float dt) = 0;

    float speed = 1;
    float angle = 0;
};

/// Adds a spinner (registered as "BenchSpinner") to `object`.
BenchSpinner& addBenchSpinner(SceneObject& object);

} // namespace canopy
