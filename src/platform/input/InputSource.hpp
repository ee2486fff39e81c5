#pragma once
// Something that feeds the touch-control layer: on-screen controls, a desktop keyboard and
// mouse, a scripted player. TouchControls asks every source once a frame, in beginFrame,
// for what it holds now. Depends on InputSample.

#include "platform/input/InputSample.hpp"

namespace canopy {

class InputSource {
public:
    virtual ~InputSource() = default;

    /// Writes what this source holds at this moment into `out`, which arrives empty.
    /// Held states only: TouchControls works out what went down or up.
    virtual void sample(InputSample& out) = 0;

protected:
    InputSource() = default;
};

} // namespace canopy
