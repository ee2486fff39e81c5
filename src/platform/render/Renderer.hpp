#pragma once
// What the renderer draws for a scene object: a model (a .glb of the asset folder) or, where
// none is named, a primitive shape of a size, with its own material. A model is drawn at its
// own size times `size` and takes the material too: its colours are tinted by `color`, and
// the main picture is its texture, so what changes the picture at run time still shows. The
// `color` and `mainPicture` fields are the material's starting values; material() is this
// renderer's instance, changed at run time without touching any other renderer. Scene data
// only: drawing belongs to the renderer backend.
//
// A skinned model (a character's) is drawn in the pose the animation service leaves in
// jointMatrices(); without one, in the pose it was made in. A renderer that names a `bone`
// is drawn where that joint of its animator's character is (a weapon in the hand), while its
// object stays where the game put it; without a posed character, at its object.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Model.hpp"
#include "platform/scene/Component.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace canopy {

enum class RenderShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Mesh };

/// Where a renderer that follows a bone is drawn this frame, in the world.
struct DrawnPose {
    Vector3 position;
    Quaternion rotation;
};

class Renderer : public Component {
public:
    static void describe(TypeBuilder<Renderer>& t);

    RenderShape shape() const { return shape_; }
    void setShape(RenderShape shape) { shape_ = shape; }
    /// Extent in local units before the object's scale (diameter for round shapes).
    Vector3 size() const { return size_; }
    void setSize(Vector3 size) { size_ = size; }
    /// The mesh file for RenderShape::Mesh.
    const std::string& mesh() const { return mesh_; }
    /// The model drawn in place of the shape; null: the shape.
    const AssetRef<Model>& model() const { return model_; }

    /// This renderer's own material, made from the fields on first use.
    Material& material();
    const Material& material() const;
    /// Shorthands for the material's picture, for bindings and scenarios.
    AssetRef<Picture> mainPicture() const { return material().mainPicture(); }
    void setMainPicture(AssetRef<Picture> picture) {
        material().setMainPicture(std::move(picture));
    }

    /// The joint of the character's skeleton this renderer is drawn on; empty: none.
    const std::string& bone() const { return bone_; }
    /// The skinning matrices of the model's pose, 16 floats per joint (column-major); empty
    /// when nothing poses it.
    std::span<const float> jointMatrices() const { return jointMatrices_; }
    void setJointMatrices(std::span<const float> matrices) {
        jointMatrices_.assign(matrices.begin(), matrices.end());
    }
    /// Where the bone puts this renderer this frame; empty: at its object.
    const std::optional<DrawnPose>& drawnPose() const { return drawnPose_; }
    void setDrawnPose(std::optional<DrawnPose> pose) { drawnPose_ = pose; }

private:
    RenderShape shape_ = RenderShape::Box;
    Vector3 size_ = Vector3::one();
    std::string mesh_;
    AssetRef<Model> model_;
    Color color_;
    AssetRef<Picture> mainPicture_;
    std::string bone_;
    mutable std::optional<Material> material_;
    std::vector<float> jointMatrices_;
    std::optional<DrawnPose> drawnPose_;
};

} // namespace canopy
