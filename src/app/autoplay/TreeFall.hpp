#pragma once
// Whether a struck tree has fallen, as a player sees it: a standing tree never moves, a felled
// one is thrown over and tips. Where a level shows no tree counter this is how the bot knows a
// tree is down, long before the fallen trunk is taken away. Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <optional>
#include <string>

namespace canopy::autoplay {

class TreeFall {
public:
    /// Remembers where the tree stands, the first time it is seen.
    void watch(const SeenObject& tree);
    /// True once the watched tree has left its place or tipped.
    bool fallen(const SeenObject& tree) const;

private:
    std::string path_;
    std::optional<SeenObject> standing_;
};

} // namespace canopy::autoplay
