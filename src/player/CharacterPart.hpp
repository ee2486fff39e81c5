#pragma once
// What every part of the player's character holds: the character it belongs to, through which
// it reaches the body, the runtime and the other parts. It comes first in each part, on the
// cache line of the part's busiest members.

namespace canopy {

class TamarindController;

class CharacterPart {
public:
    explicit CharacterPart(TamarindController& character) : c_(character) {}

protected:
    TamarindController& c_;
};

} // namespace canopy
