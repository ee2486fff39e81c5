#pragma once
// A stone to break: the player's blows lower its health; at 2 its surface cracks, at zero it
// is replaced by its broken pieces and counts for the level's objectives.

#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Picture;
class Slider;
class Template;

class StoneManager : public Component {
public:
    static void describe(TypeBuilder<StoneManager>& t);

    static constexpr int kCrackedHealth = 2;

    /// This component itself (per stone, not class-wide).
    Ref<StoneManager> instance;
    Ref<Slider> healthVal;
    Ref<SceneObject> thisStone;
    int stoneHealth = 5;
    bool isBroken = false;
    AssetRef<Picture> brokenStone;
    AssetRef<Template> InstentiateStones;

    void destroyStone();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void breakStone();

    Ref<SceneObject> position;
    AssetRef<Template> StonePieces;
};

} // namespace canopy
