#include "app/autoplay/Walkthrough.hpp"

#include <span>

namespace canopy::autoplay {

namespace {

using enum StepKind;

// The ruins, then the camp once it lights.
constexpr Step kLevel1[] = {{GoTo, "Pickup"}, {GoTo, "NewDest"}};
// Three trees from the east, the stone, then the swim north.
constexpr Step kLevel2[] = {
    {Fell, "Tree1"}, {Fell, "Tree2"}, {Fell, "Tree3"}, {Break, "Stone1"}, {GoTo, "NewDest"}};
// The blade on the bank, the quarry, its stones, then the camp.
constexpr Step kLevel3[] = {{GoTo, "Pickup"},
                            {GoTo, "Destination"},
                            {Break, "Stone1"},
                            {Break, "Stone2"},
                            {GoTo, "NewDest"}};
// The scout's post lights the scout; the warrior before the swamp's water and the one after
// it; then the far edge, once both have fallen.
constexpr Step kLevel4[] = {
    {GoTo, "Destination"}, {Fight, "Enemy1"}, {Fight, "Enemy2"}, {Complete, "NewDest"}};
// The four warriors along the south bank, east to west; the stones at the ford; its south end
// shows the bridge and lights the north bank.
constexpr Step kLevel5[] = {{Fight, "Enemy1"},    {Fight, "Enemy2"}, {Fight, "Enemy3"},
                            {Fight, "Enemy4"},    {Break, "Stone1"}, {Break, "Stone2"},
                            {Complete, "Finish"}, {GoTo, "NewDest"}};
// The torch on the north bank lights the keeper, whose last line opens the fence at the
// lookout's ladder; up the ladder, then the signal fire.
constexpr Step kLevel6[] = {
    {GoTo, "Found"}, {Talk, "Keeper"}, {Climb, "ClimbUp"}, {GoTo, "FinishLine"}};
// Empty-handed: the grove first, which lights the woodpile; five trees from the east, the
// raiders beyond them, then the wood to the woodpile.
constexpr Step kLevel7[] = {{GoTo, "Destination"}, {Fell, "Tree4"},   {Fell, "Tree5"},
                            {Fell, "Tree6"},       {Fell, "Tree3"},   {Fell, "Tree2"},
                            {Fight, "Enemy1"},     {Fight, "Enemy2"}, {Complete, "NewDest"}};
// Two guards, the hunter's hut, his lines; then the run east from the tribe to the lookout, up
// its ladder, and the fire on top.
constexpr Step kLevel8[] = {{Fight, "Enemy1"}, {Fight, "Enemy2"},  {GoTo, "Destination"},
                            {Talk, "Hunter"},  {Climb, "ClimbUp"}, {GoTo, "FinishLine"}};
// The stone gate, the temple's hall, then its guards one after another.
constexpr Step kLevel9[] = {{Break, "Stone1"}, {Break, "Stone2"}, {GoTo, "Destination"},
                            {Fight, "Guard1"}, {Fight, "Guard2"}, {Fight, "Guard3"},
                            {Fight, "Guard4"}};
// The warrior on the way west, the clearing, the swim north (clear of the lagoon), the
// warrior beyond the far bank and the one on the bank east, then the bank and the river mouth.
constexpr Step kLevel10[] = {{Fight, "Enemy1"},   {GoTo, "Destination1"}, {GoTo, "Destination2"},
                             {Fight, "Enemy2"},   {Fight, "Enemy3"},      {Complete, "Finish"},
                             {GoTo, "FinishLine"}};

struct LevelSteps {
    int level;
    std::span<const Step> steps;
};

constexpr LevelSteps kLevels[] = {{1, kLevel1}, {2, kLevel2},  {3, kLevel3}, {4, kLevel4},
                                  {5, kLevel5}, {6, kLevel6},  {7, kLevel7}, {8, kLevel8},
                                  {9, kLevel9}, {10, kLevel10}};

std::vector<LevelWalk> makeWalkthrough() {
    std::vector<LevelWalk> walks;
    for (const LevelSteps& l : kLevels) {
        walks.push_back({l.level, {l.steps.begin(), l.steps.end()}});
    }
    return walks;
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
