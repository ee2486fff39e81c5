#pragma once
// What a level's target is called on the step line: a zone, a talker or a mark of the level
// carries the step a player takes there ("Find the axe in the ruins"). Plain data, read by
// WayGuide; a target without one is named by its objective or by its kind.

#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

template <class T> class TypeBuilder;

class Waypoint : public Component {
public:
    static void describe(TypeBuilder<Waypoint>& t);

    std::string step;
};

} // namespace canopy
