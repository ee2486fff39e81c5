#pragma once
// A runtime that draws into a window offers this service, so tools (the scenario runner's
// `screenshot`) can keep the current frame as a picture. A headless runtime has none, and
// the tools that ask go on without a picture. Depends on Service only.

#include "platform/scene/Service.hpp"

#include <filesystem>

namespace canopy {

class ScreenCapture : public Service {
public:
    /// Draws the current frame and writes it as a PNG at `file`; false when it cannot.
    virtual bool capture(const std::filesystem::path& file) = 0;
};

} // namespace canopy
