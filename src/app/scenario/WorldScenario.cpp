// Scenario commands and expectations of the scene world, for any game component:
//
//   spawn TEMPLATE X,Y,Z [YAW] [as NAME]   copy a template (asset path) as a new root of the
//                                          active scene, turned YAW degrees about up (0 faces
//                                          +z, 90 +x); NAME renames the copy
//   place REF X,Y,Z [YAW]                  the object's world position (and yaw); its body and
//                                          colliders follow before the next step, velocities
//                                          kept; a navigation agent on it is warped, keeping
//                                          its destination
//   activate REF | deactivate REF          the object's own active flag
//   setlist REF.field [VALUE ...]          every element of a list field (none: empty)
//   expect near REF X,Y,Z|REF2 R           world distance at most R (far: more than R)
//   expect far REF X,Y,Z|REF2 R
//   expect count TYPE N                    live components of TYPE, as Type[N] counts them
//   expect sightline REF X,Y,Z|REF2        nothing solid on the line from the point to the
//                                          object (a camera seeing the character's chest)
//   expect facing REF X,Y,Z|REF2 [D]       forward and the direction to the point, flattened
//                                          onto the ground, at most D degrees apart (0.5)
//   expect scale REF X,Y,Z [~TOL]          the object's local scale (1e-6)
//   expect picture REF PATH                the main picture of the first Renderer's material
//                                          (none for no picture)
//   expect forward REF X,Y,Z [~TOL]        the world forward unit vector, each part (1e-4)
//   expect yaw REF DEGREES [~TOL]          heading about up, modulo 360 (0.01)
//
// None of them runs frames. `load FILE.json` is the core `load` command's file form.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/Template.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>
#include <numbers>

namespace canopy {
namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

using Args = std::span<const ScenarioToken>;

/// A token that is meant as x,y,z rather than a REF: it starts like a number and has commas.
bool looksLikePoint(const ScenarioToken& token) {
    const std::string& t = token.text;
    return !token.quoted && !t.empty() && t.find(',') != std::string::npos &&
           (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+' ||
            t[0] == '.');
}

std::string checkPointOrRef(const ScenarioToken& token) {
    if (looksLikePoint(token) && !ScenarioContext::readVector3(token)) {
        return "expected x,y,z or a REF, got " + token.text;
    }
    return {};
}

std::string checkVector(const ScenarioToken& token) {
    return ScenarioContext::readVector3(token) ? "" : "expected x,y,z, got " + token.text;
}

std::string checkTolerance(Args args, std::size_t index) {
    std::string problem;
    ScenarioContext::toleranceAt(args, index, 0, problem);
    return problem;
}

std::string checkNumber(const ScenarioToken& token, const char* what, double low = -1e9,
                        double high = 1e9) {
    return ScenarioContext::readNumber(token, low, high)
               ? ""
               : std::string(what) + ", got " + token.text;
}

/// The object a REF names (the object of a component), or an error.
SceneObject* objectOf(ScenarioContext& ctx, const ScenarioToken& ref,
                      std::optional<StepResult>& error) {
    const RefTarget t = ctx.require(ref, error);
    if (error) {
        return nullptr;
    }
    if (!t.object) {
        error = StepResult::failed(ref.text + " names no object");
    }
    return t.object;
}

/// A point written x,y,z, or the world position of the object a REF names.
std::optional<Vector3> pointOf(ScenarioContext& ctx, const ScenarioToken& token,
                               std::optional<StepResult>& error) {
    if (looksLikePoint(token)) {
        return ScenarioContext::readVector3(token);
    }
    SceneObject* o = objectOf(ctx, token, error);
    return o ? std::optional<Vector3>(o->transform().position()) : std::nullopt;
}

/// A copy in `object`'s tree that the loader refused at its first activation (a missing
/// required reference): it wrote its error and is being destroyed.
const SceneObject* refusedIn(const SceneObject& object) {
    if (object.refused()) {
        return &object;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const SceneObject* found = refusedIn(object.child(i))) {
            return found;
        }
    }
    return nullptr;
}

/// Why the object just created or activated was refused, with the errors written since
/// `linesBefore`; empty when it lives.
std::string refusalOf(ScenarioContext& ctx, const SceneObject& object, std::size_t linesBefore) {
    const SceneObject* refused = refusedIn(object);
    if (!refused) {
        return {};
    }
    std::string errors;
    const auto& lines = ctx.runtime().log().lines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
        if (lines[i].level == LogLevel::Error) {
            errors += (errors.empty() ? "" : "; ") + lines[i].text;
        }
    }
    return refused->path() + " was refused: " + errors;
}

Quaternion yawRotation(double degrees) {
    return Quaternion::angleAxis(static_cast<float>(degrees), Vector3::up());
}

// ---------------------------------------------------------------------------------------
// spawn

struct SpawnArgs {
    std::optional<double> yaw;
    std::optional<std::string> name;
};

/// Reads "[YAW] [as NAME]" after TEMPLATE X,Y,Z; sets `problem` when it is malformed.
SpawnArgs readSpawnTail(Args args, std::string& problem) {
    SpawnArgs s;
    std::size_t i = 2;
    if (i < args.size() && (args[i].quoted || args[i].text != "as")) {
        s.yaw = ScenarioContext::readNumber(args[i], -1e9, 1e9);
        if (!s.yaw) {
            problem = "expected a yaw in degrees or \"as NAME\", got " + args[i].text;
            return s;
        }
        ++i;
    }
    if (i < args.size()) {
        if (args[i].quoted || args[i].text != "as" || i + 2 != args.size()) {
            problem = "spawn TEMPLATE X,Y,Z [YAW] [as NAME]";
            return s;
        }
        s.name = args[i + 1].text;
    }
    return s;
}

std::string validateSpawn(Args args) {
    if (std::string p = checkVector(args[1]); !p.empty()) {
        return p;
    }
    std::string problem;
    readSpawnTail(args, problem);
    return problem;
}

StepResult spawn(ScenarioContext& ctx, Args args) {
    std::string problem;
    const SpawnArgs tail = readSpawnTail(args, problem);
    const Vector3 position = *ScenarioContext::readVector3(args[1]);
    const std::size_t linesBefore = ctx.runtime().log().lines().size();
    SceneObject* copy = nullptr;
    try {
        const std::shared_ptr<Template> source = ctx.runtime().assets().loadTemplate(args[0].text);
        copy = &ctx.runtime().instantiate(*source, position, yawRotation(tail.yaw.value_or(0)));
    } catch (const LoadError& e) {
        return StepResult::failed(e.what());
    }
    if (std::string refusal = refusalOf(ctx, *copy, linesBefore); !refusal.empty()) {
        return StepResult::failed(refusal);
    }
    if (tail.name) {
        copy->setName(*tail.name);
    }
    return StepResult::ok();
}

// ---------------------------------------------------------------------------------------
// place, activate, deactivate, setlist

std::string validatePlace(Args args) {
    if (std::string p = checkVector(args[1]); !p.empty()) {
        return p;
    }
    return args.size() > 2 ? checkNumber(args[2], "expected a yaw in degrees") : "";
}

StepResult place(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    if (!o) {
        return *error;
    }
    const Vector3 position = *ScenarioContext::readVector3(args[1]);
    // An agent keeps its destination and walks on from the mesh point nearest the new place;
    // off any mesh the object simply moves and the agent notices it.
    auto* agent = o->getComponent<NavMeshAgent>();
    if (!agent || !agent->isActiveAndEnabled() || !agent->warp(position)) {
        o->transform().setPosition(position);
    }
    if (args.size() > 2) {
        o->transform().setRotation(yawRotation(*ScenarioContext::readNumber(args[2])));
    }
    return StepResult::ok();
}

StepResult setActive(ScenarioContext& ctx, Args args, bool active) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    if (!o) {
        return *error;
    }
    const std::size_t linesBefore = ctx.runtime().log().lines().size();
    o->setActive(active);
    if (std::string refusal = refusalOf(ctx, *o, linesBefore); !refusal.empty()) {
        return StepResult::failed(refusal);
    }
    return StepResult::ok();
}

StepResult setList(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return *error;
    }
    if (!t.field || t.field->index || t.field->field->type.kind != ValueKind::Array ||
        !t.field->field->type.element) {
        return StepResult::failed(args[0].text + " is not a list field");
    }
    const FieldType& element = *t.field->field->type.element;
    Value::Array items;
    for (const ScenarioToken& token : args.subspan(1)) {
        std::string problem;
        auto v = ctx.parseValue(token, element, problem);
        if (!v) {
            return StepResult::malformed(problem);
        }
        items.push_back(std::move(*v));
    }
    if (!writeField(*t.field, Value(std::move(items)))) {
        return StepResult::failed("cannot write " + args[0].text);
    }
    return StepResult::ok();
}

// ---------------------------------------------------------------------------------------
// Expectations

/// Nothing solid on the line from a point (or another object's position) to an object: a
/// camera that sees what it looks at. Cast from the point, so a camera inside a wall fails.
Check expectSightline(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    const auto from = o ? pointOf(ctx, args[1], error) : std::nullopt;
    if (!from) {
        return Check::of(error);
    }
    PhysicsWorld* physics = ctx.runtime().findService<PhysicsWorld>();
    if (!physics) {
        return Check::failed("no physics world");
    }
    const Vector3 line = o->transform().position() - *from;
    const auto hit = physics->raycast(*from, line, line.magnitude());
    Check c;
    c.holds = !hit;
    c.found = hit ? hit->collider->object().path() + " at " + toDisplayString(Value(hit->point))
                  : "a clear line";
    return c;
}

std::string validateDistance(Args args) {
    if (std::string p = checkPointOrRef(args[1]); !p.empty()) {
        return p;
    }
    return checkNumber(args[2], "expected a distance of at least 0", 0);
}

Check expectDistance(ScenarioContext& ctx, Args args, bool near) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    const auto point = o ? pointOf(ctx, args[1], error) : std::nullopt;
    if (!point) {
        return Check::of(error);
    }
    const double r = *ScenarioContext::readNumber(args[2]);
    const double d = distance(o->transform().position(), *point);
    Check c;
    c.holds = near ? d <= r : d > r;
    c.found = "distance " + toDisplayString(Value(d)) + " (at " +
              toDisplayString(Value(o->transform().position())) + ")";
    return c;
}

std::string validateCount(Args args) {
    const TypeInfo* type = TypeRegistry::global().find(args[0].text);
    if (args[0].quoted || !type || type->category != TypeCategory::Component) {
        return "no component type named " + args[0].text;
    }
    return ScenarioContext::readWhole(args[1], 0, 1'000'000'000)
               ? ""
               : "expected a count, got " + args[1].text;
}

Check expectCount(ScenarioContext& ctx, Args args) {
    const TypeInfo& type = *TypeRegistry::global().find(args[0].text);
    const auto expected = ScenarioContext::readWhole(args[1], 0, 1'000'000'000);
    const std::size_t live = liveComponentsOf(ctx.runtime(), type).size();
    Check c;
    c.holds = static_cast<long long>(live) == *expected;
    c.found = std::to_string(live) + " live";
    return c;
}

std::string validateFacing(Args args) {
    if (std::string p = checkPointOrRef(args[1]); !p.empty()) {
        return p;
    }
    return args.size() > 2 ? checkNumber(args[2], "expected degrees from 0 to 180", 0, 180) : "";
}

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

Check expectFacing(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    const auto point = o ? pointOf(ctx, args[1], error) : std::nullopt;
    if (!point) {
        return Check::of(error);
    }
    const double limit = args.size() > 2 ? *ScenarioContext::readNumber(args[2]) : 0.5;
    const Vector3 forward = flat(o->transform().forward());
    const Vector3 toward = flat(*point - o->transform().position());
    Check c;
    if (forward.sqrMagnitude() < 1e-12f) {
        c.found = "a forward straight up or down, with no direction on the ground";
        return c;
    }
    if (toward.sqrMagnitude() < 1e-12f) {
        c.found = "the point straight above or below, with no direction on the ground";
        return c;
    }
    const double cosine =
        std::clamp(static_cast<double>(dot(forward.normalized(), toward.normalized())), -1.0, 1.0);
    const double degrees = std::acos(cosine) * kRadToDeg;
    c.holds = degrees <= limit;
    c.found = toDisplayString(Value(degrees)) + " degrees apart (forward " +
              toDisplayString(Value(o->transform().forward())) + ")";
    return c;
}

bool within(Vector3 a, Vector3 b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

std::string validateVectorAndTolerance(Args args) {
    if (std::string p = checkVector(args[1]); !p.empty()) {
        return p;
    }
    return checkTolerance(args, 2);
}

/// `expect scale` and `expect forward`: a vector of REF's object, within a tolerance.
Check expectVector(ScenarioContext& ctx, Args args, Vector3 (*read)(const SceneObject&),
                   double defaultTolerance) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    if (!o) {
        return Check::of(error);
    }
    std::string problem;
    const double tolerance = ScenarioContext::toleranceAt(args, 2, defaultTolerance, problem);
    const Vector3 found = read(*o);
    Check c;
    c.holds = within(found, *ScenarioContext::readVector3(args[1]), tolerance);
    c.found = toDisplayString(Value(found));
    return c;
}

std::string validateYaw(Args args) {
    if (std::string p = checkNumber(args[1], "expected degrees"); !p.empty()) {
        return p;
    }
    return checkTolerance(args, 2);
}

Check expectYaw(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    SceneObject* o = objectOf(ctx, args[0], error);
    if (!o) {
        return Check::of(error);
    }
    std::string problem;
    const double tolerance = ScenarioContext::toleranceAt(args, 2, 0.01, problem);
    const Vector3 f = o->transform().forward();
    Check c;
    if (f.x * f.x + f.z * f.z < 1e-12f) {
        c.found = "a forward straight up or down, with no heading";
        return c;
    }
    double yaw = std::fmod(std::atan2(f.x, f.z) * kRadToDeg + 360.0, 360.0);
    double apart = std::fmod(yaw - *ScenarioContext::readNumber(args[1]), 360.0);
    apart = std::fabs(apart);
    apart = std::min(apart, 360.0 - apart);
    c.holds = apart <= tolerance;
    c.found = "yaw " + toDisplayString(Value(yaw));
    return c;
}

Check expectPicture(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return Check::of(error);
    }
    auto* renderer = dynamic_cast<Renderer*>(t.component);
    if (!renderer && t.object) {
        renderer = t.object->getComponent<Renderer>();
    }
    if (!renderer) {
        return Check::failed(args[0].text + " has no Renderer");
    }
    const auto picture = renderer->mainPicture();
    const std::string found = picture ? picture->path() : "none";
    Check c;
    c.holds = found == args[1].text;
    c.found = found.empty() ? "a picture made in code" : found;
    return c;
}

void addWorldScenario(ScenarioExtensions& x) {
    x.addCommand("spawn", {2, 5, spawn, validateSpawn});
    x.addCommand("place", {2, 3, place, validatePlace});
    x.addCommand("activate", {1, 1, [](ScenarioContext& ctx, Args args) {
                                  return setActive(ctx, args, true);
                              }});
    x.addCommand("deactivate", {1, 1, [](ScenarioContext& ctx, Args args) {
                                    return setActive(ctx, args, false);
                                }});
    x.addCommand("setlist", {1, 4096, setList});

    x.addExpectation(
        "near",
        {3, 3, [](ScenarioContext& ctx, Args args) { return expectDistance(ctx, args, true); },
         validateDistance});
    x.addExpectation(
        "far",
        {3, 3, [](ScenarioContext& ctx, Args args) { return expectDistance(ctx, args, false); },
         validateDistance});
    x.addExpectation("count", {2, 2, expectCount, validateCount});
    x.addExpectation("sightline",
                     {2, 2, expectSightline, [](Args args) { return checkPointOrRef(args[1]); }});
    x.addExpectation("facing", {2, 3, expectFacing, validateFacing});
    x.addExpectation(
        "scale", {2, 3,
                  [](ScenarioContext& ctx, Args args) {
                      return expectVector(
                          ctx, args,
                          [](const SceneObject& o) { return o.transform().localScale(); }, 1e-6);
                  },
                  validateVectorAndTolerance});
    x.addExpectation("forward",
                     {2, 3,
                      [](ScenarioContext& ctx, Args args) {
                          return expectVector(
                              ctx, args,
                              [](const SceneObject& o) { return o.transform().forward(); }, 1e-4);
                      },
                      validateVectorAndTolerance});
    x.addExpectation("yaw", {2, 3, expectYaw, validateYaw});
    x.addExpectation("picture", {2, 2, expectPicture});
}

const ScenarioRegistration registration(addWorldScenario);

} // namespace
} // namespace canopy
