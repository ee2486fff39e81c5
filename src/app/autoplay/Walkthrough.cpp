#include "app/autoplay/Walkthrough.hpp"

namespace canopy::autoplay {

namespace {

using enum StepKind;

std::vector<LevelWalk> makeWalkthrough() {
    return {
        // The ruins, then the camp once it lights.
        {1, {{GoTo, "Pickup"}, {GoTo, "NewDest"}}},
        // Three trees from the east, the stone, then the swim north.
        {2,
         {{Fell, "Tree1"}, {Fell, "Tree2"}, {Fell, "Tree3"}, {Break, "Stone1"}, {GoTo, "NewDest"}}},
        // The blade on the bank, the quarry, its stones, then the camp.
        {3,
         {{GoTo, "Pickup"},
          {GoTo, "Destination"},
          {Break, "Stone1"},
          {Break, "Stone2"},
          {GoTo, "NewDest"}}},
        // The scout's post lights the scout; the warrior before the swamp's water and the one
        // after it; then the far edge, once both have fallen.
        {4, {{GoTo, "Destination"}, {Fight, "Enemy1"}, {Fight, "Enemy2"}, {Complete, "NewDest"}}},
        // The four warriors along the south bank, east to west; the stones at the ford; its
        // south end shows the bridge and lights the north bank.
        {5,
         {{Fight, "Enemy1"},
          {Fight, "Enemy2"},
          {Fight, "Enemy3"},
          {Fight, "Enemy4"},
          {Break, "Stone1"},
          {Break, "Stone2"},
          {Complete, "Finish"},
          {GoTo, "NewDest"}}},
        // Empty-handed: the grove first, which lights the woodpile; five trees from the east,
        // the raiders beyond them, then the wood to the woodpile.
        {7,
         {{GoTo, "Destination"},
          {Fell, "Tree4"},
          {Fell, "Tree5"},
          {Fell, "Tree6"},
          {Fell, "Tree3"},
          {Fell, "Tree2"},
          {Fight, "Enemy1"},
          {Fight, "Enemy2"},
          {Complete, "NewDest"}}},
        // The stone gate, the temple's hall, then its guards one after another.
        {9,
         {{Break, "Stone1"},
          {Break, "Stone2"},
          {GoTo, "Destination"},
          {Fight, "Guard1"},
          {Fight, "Guard2"},
          {Fight, "Guard3"},
          {Fight, "Guard4"}}},
    };
}

} // namespace

const std::vector<LevelWalk>& walkthrough() {
    static const std::vector<LevelWalk> walk = makeWalkthrough();
    return walk;
}

const LevelWalk* walkOf(int level) {
    for (const LevelWalk& w : walkthrough()) {
        if (w.level == level) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace canopy::autoplay
