#pragma once
// The Animator a scenario REF stands for, shared by the animation and the player
// expectations: the REF's own Animator, else the first on its object or its descendants
// (a character's animator often sits on its model).

#include "app/scenario/ScenarioRunner.hpp"

#include <optional>

namespace canopy {

class Animator;

/// The animator a REF stands for; sets `problem` when there is none.
Animator* animatorOf(ScenarioContext& ctx, const ScenarioToken& ref, std::optional<Check>& problem);

} // namespace canopy
