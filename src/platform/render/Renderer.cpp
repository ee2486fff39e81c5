/*
 * Binds the renderer's data fields by name and builds its material lazily: the first call of
 * either material() copies `color` and `mainPicture` into it, and later calls return that same
 * instance, so changing those fields afterwards no longer reaches it.
 */
#include "platform/render/Renderer.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

// The numbers follow the order of RenderShape's enumerators; a shape inserted in the middle there
// shifts the ones after it here.
template <> const EnumInfo& enumInfo<RenderShape>() {
    static const EnumInfo info{"RenderShape",
                               {{"box", 0},
                                {"sphere", 1},
                                {"capsule", 2},
                                {"cylinder", 3},
                                {"cone", 4},
                                {"plane", 5},
                                {"mesh", 6}}};
    return info;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
    using R = Renderer;
    t.field("shape", &R::shape_)
        .field("size", &R::size_)
        .field("mesh", &R::mesh_)
        .field("model", &R::model_)
        .field("color", &R::color_)
        .field("mainPicture", &R::mainPicture_)
        .field("bone", &R::bone_)
        .operations<&R::mainPicture, &R::setMainPicture>();
}
namespace {
const TypeRegistration<Renderer> registration("Renderer");
} // namespace

const Material& Renderer::material() const {
    // material_ is mutable, so even a const read such as mainPicture() may create it.
    if (!material_) {
        material_.emplace(color_, mainPicture_);
    }
    return *material_;
}

Material& Renderer::material() {
    return const_cast<Material&>(static_cast<const Renderer*>(this)->material());
}

} // namespace canopy
