#pragma once
// A stone to break: the player's blows lower its health; at 2 its surface cracks, at zero it
// is replaced by its broken pieces and counts for the level's objectives.

#include "actors/ResourceTarget.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"

namespace canopy {

class Picture;
class Template;

class StoneManager : public ResourceTarget {
public:
    static void describe(TypeBuilder<StoneManager>& t);

    static constexpr int kCrackedHealth = 2;

    /// This component itself (per stone, not class-wide).
    Ref<StoneManager> instance;
    Ref<SceneObject> thisStone;
    bool isBroken = false;
    AssetRef<Picture> brokenStone;
    /// The template of the broken pieces.
    AssetRef<Template> piecesTemplate;

    void destroyStone();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void breakStone();

    Ref<SceneObject> position;
    AssetRef<Template> StonePieces;
};

} // namespace canopy
