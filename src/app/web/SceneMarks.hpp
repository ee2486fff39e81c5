#pragma once
// Puts a mark on the page's performance timeline at each scene's first drawn frame
// ("canopy:scene:NAME"), for the browser tests and benchmarks: time to the title screen, a
// level's frames.

#include <string>

namespace canopy {
class Runtime;
}

namespace canopy::web {

class SceneMarks {
public:
    void afterFrame(Runtime& runtime);

private:
    std::string marked_;
};

} // namespace canopy::web
