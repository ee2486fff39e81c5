/*
 * Walks the scene's objects once a frame and turns them into draw items and shadow casters,
 * without drawing anything. Each active renderer becomes either a model's parts or a primitive
 * shape, and its pose is compared with the one remembered from the frame before to decide which
 * shadow list it joins. Casters are also hashed into two signatures, from which the renderer
 * learns whether a shadow map is out of date. The motion memory is the state that lasts between
 * frames; the item lists are cleared at the start of each walk.
 */
#include "app/desktop/SceneCollector.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/TerrainSurface.hpp"
#include "platform/render/Vegetation.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace canopy {

namespace {

/// Bounding radius over distance below which an object is drawn with its coarse or far mesh.
constexpr float kFarBelow = 0.12f;
/// Frames without a move after which a renderer's shadow joins the still map.
constexpr int kSettleFrames = 20;
/// How much further than its model's own bounds a posed character may reach (lying, arms out).
constexpr float kPosedReach = 1.5f;
/// Steps per unit in which a character's pose changes its shadow.
constexpr float kPoseSteps = 32;

// Folds the bytes in one at a time, xor and then multiply, so the result depends on their order as
// well as their values. Overflow simply wraps, as unsigned arithmetic defines.
void mixInto(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
}

Color tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// How far the pose stretches any direction: the longest of its axes.
float largestScale(const Matrix4& pose) {
    // The columns are where the pose sends the x, y and z axes, and rotation leaves their lengths
    // alone: a scale of 1, 3, 2 gives 3. A bounding radius multiplied by the longest still
    // encloses the model when the scale is uneven.
    return std::max({Vector3{pose.at(0, 0), pose.at(1, 0), pose.at(2, 0)}.magnitude(),
                     Vector3{pose.at(0, 1), pose.at(1, 1), pose.at(2, 1)}.magnitude(),
                     Vector3{pose.at(0, 2), pose.at(1, 2), pose.at(2, 2)}.magnitude()});
}

/// The soft colour of a trigger volume: mission zones by their tag.
Color zoneColor(const SceneObject& object) {
    const std::string& tag = object.tag();
    if (tag == "Finish") {
        return {1.0f, 0.85f, 0.2f, 0.28f};
    }
    if (tag == "Failed") {
        return {1.0f, 0.25f, 0.2f, 0.28f};
    }
    if (tag == "Destination" || tag == "NewDest" || tag == "Found") {
        return {0.2f, 0.9f, 1.0f, 0.28f};
    }
    if (tag == "ClimbUp" || tag == "ClimbDown") {
        return {0.8f, 0.5f, 1.0f, 0.28f};
    }
    // Triggers with any other tag, or none, stay visible in a fainter white.
    return {1.0f, 1.0f, 1.0f, 0.16f};
}

} // namespace

// The frame number must advance before the walk, because isStill compares each remembered frame
// with it. Anything added to the items from elsewhere has to come after this call, which empties
// them first.
SceneFound SceneCollector::collect(const Runtime& runtime, const SceneView& view,
                                   bool triggerColumns, SceneItems& out) {
    out.clear();
    ++frame_;
    SceneFound found;
    runtime.visitObjects(false, [&](SceneObject& object) {
        for (const Renderer* r : object.getComponents<Renderer>()) {
            if (r->isActiveAndEnabled()) {
                addRenderer(*r, view, out);
            }
        }
        // The first active environment met on the walk wins; later ones are ignored.
        if (!found.environment) {
            if (const auto* e = object.getComponent<Environment>(); e && e->isActiveAndEnabled()) {
                found.environment = e;
            }
        }
        for (const TerrainSurface* t : object.getComponents<TerrainSurface>()) {
            if (t->isActiveAndEnabled() && t->terrain()) {
                found.terrains.push_back(t);
            }
        }
        for (const Vegetation* v : object.getComponents<Vegetation>()) {
            if (v->isActiveAndEnabled()) {
                found.vegetation.push_back(v);
            }
        }
        if (triggerColumns) {
            addColumns(object, view, out);
        }
        return true;
    });
    // Farthest first, since blending mixes each surface with what is already drawn behind it. The
    // zone columns were added during the walk and so are sorted in with the rest.
    std::sort(out.blended.begin(), out.blended.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Must follow the walk: before it, no entry would carry the current frame number yet and the
    // whole memory would be dropped.
    if (frame_ % 64 == 0) {
        forgetUnseen();
    }
    return found;
}

// Call it once per renderer and frame. A second call would find the entry already stamped with
// this frame, take that for a gap and set the count back to zero.
bool SceneCollector::isStill(const Renderer& renderer, const Matrix4& pose) {
    // The flag is true when the entry has just been inserted, so the first branch runs on a
    // renderer's first visit, not on later ones.
    auto [it, seen] = motion_.try_emplace(&renderer);
    Motion& m = it->second;
    if (seen) {
        const SceneObject& o = renderer.object();
        // Looked up on the first visit only and then kept with the entry, which spares the walk up
        // the parents in later frames. Such a renderer never counts as still, however long it
        // rests.
        m.movable = o.getComponentInParent<Rigidbody>() || o.getComponentInParent<Animator>() ||
                    o.getComponentInParent<NavMeshAgent>();
        m.stillFrames = kSettleFrames; // What stands at load has stood all along.
    } else if (m.frame + 1 != frame_ || m.pose.m != pose.m) {
        // Either the renderer was missing from the last frame or its matrix differs at all; the
        // comparison is exact, without tolerance. After a move in frame 100 the count is 0,
        // reaches 20 in frame 120, and the shadow joins the still map then.
        m.stillFrames = 0;
    } else {
        m.stillFrames = std::min(m.stillFrames + 1, kSettleFrames);
    }
    m.pose = pose;
    m.frame = frame_;
    return !m.movable && m.stillFrames >= kSettleFrames;
}

void SceneCollector::forgetUnseen() {
    // The renderers' addresses serve only as keys here and are not followed, so an entry may
    // outlast its renderer until this sweep.
    std::erase_if(motion_, [&](const auto& entry) { return entry.second.frame != frame_; });
}

void SceneCollector::addRenderer(const Renderer& renderer, const SceneView& view, SceneItems& out) {
    const Transform& t = renderer.object().transform();
    const Material& material = renderer.material();
    const AssetRef<Picture>& picture = material.mainPicture();
    const Vector3 p = t.position();
    // The sway phase comes from the world position, so equal plants at different places do not
    // swing in step: x = 10, z = 5 gives 3.7 + 3.05 = 6.75.
    Surface surface{.color = picture ? tint(material.color(), picture->color()) : material.color(),
                    .texture = pictures_.of(picture),
                    .tiling = picture ? picture->tiling() : Vector2{1, 1},
                    .swayPhase = p.x * 0.37f + p.z * 0.61f};
    ++out.renderers;
    if (const GpuModel* model = models_.get(renderer.model())) {
        const std::optional<DrawnPose>& drawn = renderer.drawnPose();
        // A drawn pose replaces position and rotation only; the scale still comes from the
        // transform and the renderer's size.
        const Matrix4 pose =
            Matrix4::pose(drawn ? drawn->position : p, drawn ? drawn->rotation : t.rotation(),
                          scale(t.lossyScale(), renderer.size()));
        const std::span<const float> joints = renderer.jointMatrices();
        // The matrices are used only when their number fits the model exactly, for instance 24
        // joints and 384 floats. Otherwise the model is drawn without joints, so nothing reads
        // past the end of the span. The pointer is borrowed from the renderer and must stay valid
        // until the frame is drawn.
        if (model->joints > 0 && joints.size() == std::size_t(model->joints) * 16) {
            surface.joints = joints.data();
            surface.jointCount = model->joints;
        }
        addModel(*model, pose, surface, view, isStill(renderer, pose), out);
        return;
    }
    Vector3 extent = scale(t.lossyScale(), renderer.size());
    if (renderer.shape() == RenderShape::Plane) {
        // A plane's height is set to 1 whatever its scale says; this also enters the bounding
        // radius worked out in addShape.
        extent.y = 1;
    }
    const Matrix4 pose = Matrix4::pose(p, t.rotation(), extent);
    addShape(renderer, pose, extent, surface, view, isStill(renderer, pose), out);
}

DrawItem SceneCollector::itemOf(const GpuMesh* mesh, const Matrix4& pose, const Surface& surface,
                                float depth, Vector3 centre, float radius) {
    // The glow, two-sided and joint fields keep their defaults for the caller to fill in. The
    // picture flag and the shadow map count are set later, by the renderer's classify.
    return {.mesh = mesh,
            .model = pose,
            .color = surface.color,
            .texture = surface.texture,
            .tiling = surface.tiling,
            .swayPhase = surface.swayPhase,
            .depth = depth,
            .centre = centre,
            .radius = radius};
}

void SceneCollector::addModel(const GpuModel& model, const Matrix4& pose, const Surface& surface,
                              const SceneView& view, bool still, SceneItems& out) {
    const Vector3 centre = pose.transformPoint(model.centre);
    // The level of detail goes by the model's own size, while culling uses the radius widened for
    // posed characters. A size of 2 switches to the far level beyond a depth of about 16.7, as 2 /
    // 0.12. Behind the eye the depth is negative, so the test fails and the front level stays.
    const float size = model.radius * largestScale(pose);
    const float radius = size * (surface.joints ? kPosedReach : 1.0f);
    const float depth = dot(centre - view.eye, view.forward);
    const ModelLevel& level = size < depth * kFarBelow ? model.far() : model.levels.front();
    for (const ModelPart& part : level.parts) {
        DrawItem item = itemOf(&part.mesh, pose, surface, depth, centre, radius);
        item.glow = part.glow;
        item.twoSided = part.twoSided;
        item.joints = surface.joints;
        item.jointCount = surface.jointCount;
        std::vector<DrawItem>& pass = part.pass == ModelPass::Water     ? out.water
                                      : part.pass == ModelPass::Blended ? out.blended
                                                                        : out.opaque;
        pass.push_back(item);
    }
    // Shadows take the far level at any distance. The mesh is part of the signature, so a level
    // that followed the eye would force a redraw of the shadow map whenever it switched. Casters
    // are not culled by the view here, as something out of sight can still throw a shadow into it.
    for (const ModelPart& part : model.far().parts) {
        if (part.pass == ModelPass::Opaque && !part.glow) {
            addCaster({.mesh = &part.mesh,
                       .model = pose,
                       .centre = centre,
                       .radius = radius,
                       .joints = surface.joints,
                       .jointCount = surface.jointCount},
                      still, out);
        }
    }
}

void SceneCollector::addShape(const Renderer& renderer, const Matrix4& pose, Vector3 extent,
                              const Surface& surface, const SceneView& view, bool still,
                              SceneItems& out) {
    const auto shape = static_cast<std::size_t>(renderer.shape());
    const Vector3 centre = pose.transformPoint(Vector3::zero());
    // Half the diagonal of the box: an extent of 2, 2, 1 has length 3 and radius 1.5, so the
    // coarse mesh takes over beyond a depth of 12.5.
    const float radius = extent.magnitude() * 0.5f;
    const float depth = dot(centre - view.eye, view.forward);
    // Software rasterisers pay per triangle: what covers little of the screen takes the
    // coarse mesh.
    const bool small = radius < depth * kFarBelow;
    DrawItem item = itemOf(small ? &shapes_.coarse[shape] : &shapes_.fine[shape], pose, surface,
                           depth, centre, radius);
    item.swayPhase = 0;
    (surface.color.a < 0.99f ? out.blended : out.opaque).push_back(item);
    // Flat ground and water have nothing below them to shade.
    if (renderer.shape() != RenderShape::Plane && surface.color.a >= 0.99f) {
        // The coarse mesh is used even when the fine one is drawn, which keeps the signature
        // independent of the eye's distance.
        addCaster(
            {.mesh = &shapes_.coarse[shape], .model = pose, .centre = centre, .radius = radius},
            still, out);
    }
}

void SceneCollector::addCaster(const ShadowCaster& caster, bool still, SceneItems& out) {
    (still ? out.stillCasters : out.movingCasters).push_back(caster);
    // The signature builds up in the order casters arrive, so the same casters met in another
    // order also count as a change.
    std::uint64_t& signature = still ? out.stillSignature : out.movingSignature;
    mixInto(signature, &caster.mesh, sizeof caster.mesh);
    mixInto(signature, caster.model.m.data(), sizeof(float) * caster.model.m.size());
    // A character's shadow changes with its pose even where it stands still, but not with
    // every breath: the pose counts in steps of about 3 cm, so the near map is drawn again
    // when a limb moves.
    for (int i = 0; i < caster.jointCount * 16; ++i) {
        // Rounded to 1/32: 0.50 and 0.51 both give step 16 and leave the signature alone, while
        // 0.52 gives 17 and changes it.
        const auto step = static_cast<std::int32_t>(std::lround(caster.joints[i] * kPoseSteps));
        mixInto(signature, &step, sizeof step);
    }
}

void SceneCollector::addColumns(const SceneObject& object, const SceneView& view, SceneItems& out) {
    for (const Collider* c : object.getComponents<Collider>()) {
        if (!c->isActiveAndEnabled() || !c->isTrigger()) {
            continue;
        }
        const ColliderShape s = c->scaledShape();
        Vector3 extent;
        switch (s.kind) {
        case ColliderShape::Kind::Box:
            // The column is round and stands upright without the collider's rotation, so its width
            // is the larger horizontal side: a box of 2 by 3 by 5 gives 5, 3, 5.
            extent = {std::max(s.size.x, s.size.z), s.size.y, std::max(s.size.x, s.size.z)};
            break;
        case ColliderShape::Kind::Sphere:
            // The size holds a radius here and the mesh is a unit wide, hence the doubling; for a
            // capsule only the width is doubled, not the height.
            extent = {s.size.x * 2, s.size.x * 2, s.size.x * 2};
            break;
        case ColliderShape::Kind::Capsule:
            extent = {s.size.x * 2, s.size.y, s.size.x * 2};
            break;
        case ColliderShape::Kind::Mesh:
            // Continues the loop over the colliders, not the switch: a mesh trigger gets no
            // column.
            continue;
        }
        const Vector3 p = c->worldCenter();
        out.blended.push_back({.mesh = &shapes_.column,
                               .model = Matrix4::pose(p, Quaternion::identity(), extent),
                               .color = zoneColor(object),
                               .texture = pictures_.white(),
                               .glow = true,
                               .twoSided = true,
                               .depth = dot(p - view.eye, view.forward),
                               .centre = p,
                               .radius = extent.magnitude() * 0.5f});
    }
}

} // namespace canopy
