// The runner's own commands and expectations: scenes, frames, time, the settings store,
// registered fields and operations, and what the game asked of the system (links, quit).
// Listed in docs/ARCHITECTURE.md under "Scenarios".

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace canopy {
namespace {

using Args = std::span<const ScenarioToken>;

/// A whole number of at least `low` at `token`, or what is wrong with it.
std::string checkWhole(const ScenarioToken& token, long long low, const char* problem) {
    // The upper bound is int's maximum, since the counts checked here are whole numbers that later
    // code keeps within int range.
    return ScenarioContext::readWhole(token, low, std::numeric_limits<int>::max()) ? "" : problem;
}

// Picks the type from what the value holds at run time, for results and widget values that come
// without a declared field type. A value of another kind maps to None.
FieldType typeOfValue(const Value& v) {
    if (v.is<bool>())
        return {ValueKind::Bool};
    if (v.is<int>())
        return {ValueKind::Int};
    if (v.is<float>())
        return {ValueKind::Float};
    if (v.is<std::string>())
        return {ValueKind::String};
    if (v.is<Vector2>())
        return {ValueKind::Vector2};
    if (v.is<Vector3>())
        return {ValueKind::Vector3};
    if (v.is<Color>())
        return {ValueKind::Color};
    if (v.is<Ref<SceneObject>>())
        return {ValueKind::Object};
    if (v.is<Ref<Component>>())
        return {ValueKind::Component};
    return {ValueKind::None};
}

// ---------------------------------------------------------------------------------------
// Scenes and frames.

StepResult runFramesUntilSwitch(ScenarioContext& ctx, std::uint64_t before) {
    // Waits on the switch counter, not the scene's name, so loading the scene that is already
    // active is noticed too. `before` has to be read ahead of the load request; read afterwards,
    // it could already include the switch and the loop would run to its limit.
    SceneLoader& scenes = ctx.runtime().scenes();
    // Counted in scenario time, the sum of ctx.dt(), not on a clock. With a dt of 0.5, 120 frames
    // make exactly 60, which is not over the limit, so a 121st frame still runs before the step
    // fails. The count only advances because `dt` refuses a frame time of 0.
    const double limit = 60.0;
    double elapsed = 0;
    while (scenes.switchCount() == before) {
        if (elapsed > limit) {
            return StepResult::failed("the scene did not load within 60 seconds");
        }
        ctx.runFrame();
        elapsed += ctx.dt();
    }
    ctx.runFrame(); // The frame in which the new scene's objects start.
    return StepResult::ok();
}

// Shared by `load NAME` and `level`. An unknown name fails at once, without running a frame.
StepResult loadBuildScene(ScenarioContext& ctx, const std::string& name) {
    const std::uint64_t before = ctx.runtime().scenes().switchCount();
    if (!ctx.runtime().scenes().load(name)) {
        return StepResult::failed("no scene named " + name);
    }
    return runFramesUntilSwitch(ctx, before);
}

/// `load FILE.json`: a scene file outside the build list, by path from the scenario's
/// folder, then from the working directory; read and checked before the frames run.
StepResult loadSceneFile(ScenarioContext& ctx, const std::string& path) {
    const std::filesystem::path written(path);
    std::filesystem::path file = written;
    // The error_code overloads keep the file checks from throwing; a path that cannot be examined
    // counts as absent and ends in the "no scene file" failure.
    std::error_code ignored;
    // With the scenario in `tests`, `load maps/a.json` takes tests/maps/a.json if it exists and
    // otherwise maps/a.json from the working directory. An absolute path skips the scenario's
    // folder.
    if (written.is_relative() && std::filesystem::exists(ctx.folder() / written, ignored)) {
        file = ctx.folder() / written;
    }
    if (!std::filesystem::is_regular_file(file, ignored)) {
        return StepResult::failed(
            "no scene file " + path + " in " +
            (ctx.folder().empty() ? std::string(".") : ctx.folder().string()) +
            " or the working directory");
    }
    SceneDocument document;
    try {
        // Parsing comes before the loader is touched, so a file that cannot be read or is
        // malformed fails the step while the current scene stays as it is.
        document = parseSceneFile(file, ctx.runtime().assets());
    } catch (const LoadError& e) {
        return StepResult::failed(e.what());
    }
    SceneLoader& scenes = ctx.runtime().scenes();
    const std::uint64_t before = scenes.switchCount();
    // The scene is named after the file without folder or extension: maps/a.json becomes `a`, the
    // name `expect scene a` then compares with.
    scenes.loadDocument(written.stem().string(), std::move(document));
    try {
        // Required references and the other checks of built objects run as it is built.
        return runFramesUntilSwitch(ctx, before);
    } catch (const LoadError& e) {
        return StepResult::failed(e.what());
    }
}

// The suffix alone decides, and its case counts: `a.json` is a file, while `a.JSON` is looked up
// as a build scene name.
StepResult load(ScenarioContext& ctx, Args args) {
    if (args[0].text.ends_with(".json")) {
        return loadSceneFile(ctx, args[0].text);
    }
    return loadBuildScene(ctx, args[0].text);
}

// The level index is written before the gameplay scene is requested, so it is already in place
// when the first frame of the load runs. If the write is refused, no scene is loaded.
StepResult level(ScenarioContext& ctx, Args args) {
    const int level = *ScenarioContext::readInt(args[0]);
    const RefTarget t = resolveRef(ctx.runtime(), "PlayerPositionManager::currentLevel");
    if (!t.resolved || !writeField(*t.field, Value(level))) {
        return StepResult::failed("PlayerPositionManager::currentLevel is not available");
    }
    return loadBuildScene(ctx, "gameplay");
}

StepResult frames(ScenarioContext& ctx, Args args) {
    // The dereference relies on the check registered with `frames`, which uses the same bounds. A
    // count of 0 runs no frame and still succeeds.
    const long long n = *ScenarioContext::readWhole(args[0], 0, std::numeric_limits<int>::max());
    for (long long i = 0; i < n; ++i) {
        ctx.runFrame();
    }
    return StepResult::ok();
}

StepResult wait(ScenarioContext& ctx, Args args) {
    const double s = *ScenarioContext::readSeconds(args[0]);
    // Rounds up so that at least the asked time passes: 0.05 s at a dt of 0.02 is 2.5 frames, so 3
    // run. The small subtraction absorbs floating-point noise, so a quotient of 3.0000000000000004
    // gives 3 frames and not 4. Zero seconds gives no frame. The division needs a dt above 0.
    const long long n = static_cast<long long>(std::ceil(s / ctx.dt() - 1e-9));
    for (long long i = 0; i < n; ++i) {
        ctx.runFrame();
    }
    return StepResult::ok();
}

/// The longest frame a scenario may ask for; the runtime caps a frame's time anyway.
constexpr double kMaxFrameTime = 10;

// Changes the step that later frames, `wait` and the scene load limit all take from ctx.dt(); it
// runs no frame itself.
StepResult frameTime(ScenarioContext& ctx, Args args) {
    ctx.setDt(*ScenarioContext::readNumber(args[0], 0, kMaxFrameTime));
    return StepResult::ok();
}

// The number of arguments is enough to tell `release` from `hold P`, because validateLoading has
// already matched the words and the range of P.
StepResult loading(ScenarioContext& ctx, Args args) {
    if (args.size() == 1) {
        ctx.runtime().scenes().holdProgress(std::nullopt);
    } else {
        ctx.runtime().scenes().holdProgress(
            static_cast<float>(*ScenarioContext::readNumber(args[1], 0, 1)));
    }
    return StepResult::ok();
}

// The keywords must be unquoted, so `loading "release"` is refused. The handler depends on this
// check for both its branch and its dereference.
std::string validateLoading(Args args) {
    const bool release = args.size() == 1 && !args[0].quoted && args[0].text == "release";
    const bool hold = args.size() == 2 && !args[0].quoted && args[0].text == "hold" &&
                      ScenarioContext::readNumber(args[1], 0, 1);
    return release || hold ? "" : "loading hold P (0..1) or loading release";
}

// ---------------------------------------------------------------------------------------
// The settings store, fields, operations, the screen.

StepResult pref(ScenarioContext& ctx, Args args) {
    // The quotes choose the stored type: `pref k 3` stores the integer 3, `pref k "3"` the text 3.
    // expectPref keeps the same distinction, so one does not satisfy the other.
    SettingsStore& store = ctx.runtime().store();
    if (args[1].quoted) {
        store.setString(args[0].text, args[1].text);
    } else {
        store.setInt(args[0].text, *ScenarioContext::readInt(args[1]));
    }
    store.commit();
    return StepResult::ok();
}

/// `pref` and `expect pref`: KEY, then an integer or a quoted text.
std::string validatePrefValue(Args args) {
    // This check is what lets pref and expectPref dereference readInt for an unquoted value
    // without testing it again.
    return args[1].quoted || ScenarioContext::readInt(args[1])
               ? ""
               : "needs an integer or a quoted text";
}

// Runs an operation on a component (`REF.operation`) or on a type (`Type::operation`), and keeps
// what it returns in the context for `expect result`.
StepResult call(ScenarioContext& ctx, Args args) {
    const std::string& text = args[0].text;
    const auto dot = text.rfind('.');
    const auto colons = text.rfind("::");
    // The separator furthest to the right decides. `A::b` has no dot, so it is operation `b` of
    // type `A`. In `A::b.c` the dot comes last, so `A::b` is the REF and `c` the operation. With
    // neither separator, split ends up as npos and the step is malformed.
    const bool classCall =
        colons != std::string::npos && (dot == std::string::npos || colons > dot);
    const std::size_t split = classCall ? colons : dot;
    if (split == std::string::npos) {
        return StepResult::malformed("call needs REF.operation");
    }
    // Skips the separator itself, two characters for `::` and one for the dot.
    const std::string opName = text.substr(split + (classCall ? 2 : 1));
    const OperationInfo* op = nullptr;
    void* instance = nullptr;
    if (classCall) {
        const TypeInfo* type = TypeRegistry::global().find(text.substr(0, split));
        // An unknown type leaves op null and shares the "no operation" failure below. The instance
        // stays null for this form.
        op = type ? type->operation(opName) : nullptr;
    } else {
        RefTarget t = resolveRef(ctx.runtime(), text.substr(0, split));
        // A REF that resolves to an object alone is not enough, as the operation is looked up on a
        // component's type.
        if (!t.resolved || !t.component) {
            return StepResult::failed("reference " + text.substr(0, split) +
                                      " did not resolve to a component" +
                                      (t.problem.empty() ? "" : ": " + t.problem));
        }
        op = t.component->type().operation(opName);
        instance = t.component->type().instanceOf(*t.component);
    }
    if (!op) {
        return StepResult::failed("no operation " + text);
    }
    // args[0] is the target, so the operation's own arguments number one less. The test must
    // precede the loop, which reads args[i + 1] for each parameter.
    if (op->params.size() != args.size() - 1) {
        return StepResult::malformed(opName + " takes " + std::to_string(op->params.size()) +
                                     " argument(s)");
    }
    // Every argument is parsed against its declared parameter type before the call, so one bad
    // argument means the operation does not run at all.
    std::vector<Value> values;
    for (std::size_t i = 0; i < op->params.size(); ++i) {
        std::string problem;
        auto v = ctx.parseValue(args[i + 1], op->params[i], problem);
        if (!v) {
            return StepResult::malformed(problem);
        }
        values.push_back(std::move(*v));
    }
    // Both are replaced together, so after an operation without a result `expect result` reports
    // that nothing was returned and does not compare an older value. A call step that stops
    // earlier leaves both untouched.
    ctx.lastResult = op->call(instance, values);
    ctx.hasResult = op->result.has_value();
    return StepResult::ok();
}

StepResult set(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return *error;
    }
    if (!t.field) {
        return StepResult::failed(args[0].text + " is not a field");
    }
    // For a REF that picks one entry by index, the text has to be parsed as the element's type,
    // not the list's: an entry in a list of integers takes an integer.
    FieldType type = t.field->field->type;
    if (t.field->index && type.element) {
        type = *type.element;
    }
    std::string problem;
    const auto v = ctx.parseValue(args[1], type, problem);
    if (!v) {
        return StepResult::malformed(problem);
    }
    // A value of the right type can still be refused by the field, which is a failed step and not
    // a malformed one.
    if (!writeField(*t.field, *v)) {
        return StepResult::failed("cannot write " + args[0].text);
    }
    return StepResult::ok();
}

/// The largest headless screen side a scenario may ask for.
constexpr long long kMaxScreenSide = 16384;

/// The safe area's insets after `screen W H`: left, top, right and bottom, none without them.
std::optional<ScreenInsets> insetsOf(Args args) {
    // No insets given means zero on each side, not "keep the current ones".
    if (args.size() == 2) {
        return ScreenInsets{};
    }
    // Filled in the order written: left, top, right, bottom. Reading args[2] to args[5] requires
    // six arguments, which validateScreen makes sure of.
    float side[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto pixels = ScenarioContext::readWhole(args[2 + i], 0, kMaxScreenSide);
        if (!pixels) {
            return std::nullopt;
        }
        side[i] = static_cast<float>(*pixels);
    }
    const auto width = ScenarioContext::readWhole(args[0], 1, kMaxScreenSide);
    const auto height = ScenarioContext::readWhole(args[1], 1, kMaxScreenSide);
    // Opposite insets must leave at least one pixel between them. At a width of 400, left 200 and
    // right 200 add up to 400 and are refused, while 200 and 199 pass.
    if (!width || !height || side[0] + side[2] >= static_cast<float>(*width) ||
        side[1] + side[3] >= static_cast<float>(*height)) {
        return std::nullopt;
    }
    return ScreenInsets{.left = side[0], .top = side[1], .right = side[2], .bottom = side[3]};
}

// Dereferences without testing because validateScreen has run the same reads. The insets are set
// each time, so a plain `screen W H` also clears those of an earlier command.
StepResult screen(ScenarioContext& ctx, Args args) {
    ctx.runtime().app().setScreenSize(
        static_cast<int>(*ScenarioContext::readWhole(args[0], 1, kMaxScreenSide)),
        static_cast<int>(*ScenarioContext::readWhole(args[1], 1, kMaxScreenSide)));
    ctx.runtime().app().setSafeInsets(*insetsOf(args));
    return StepResult::ok();
}

std::string validateScreen(Args args) {
    if (!ScenarioContext::readWhole(args[0], 1, kMaxScreenSide) ||
        !ScenarioContext::readWhole(args[1], 1, kMaxScreenSide)) {
        return "screen needs a width and a height in pixels";
    }
    // The count is tested before insetsOf is called, since the command's registered range of 2 to
    // 6 arguments also admits 3, 4 and 5.
    return args.size() == 2 || args.size() == 6
               ? (insetsOf(args) ? "" : "screen's insets are four whole pixels that leave room")
               : "screen takes a width and a height, then four insets or none";
}

// Each entry gives the least and most arguments, the handler and, for some, a check of the
// arguments. Handlers index and dereference on the strength of these, so a looser count or check
// here needs a matching test in the handler.
void addCommands(ScenarioExtensions& x) {
    x.addCommand("load", {1, 1, load});
    x.addCommand("level",
                 {1, 1, level, [](Args args) {
                      return ScenarioContext::readInt(args[0]) ? "" : "level needs a level index";
                  }});
    x.addCommand("frames", {1, 1, frames, [](Args args) {
                                return checkWhole(args[0], 0, "frames needs a whole number");
                            }});
    x.addCommand("wait", {1, 1, wait, [](Args args) {
                              return ScenarioContext::readSeconds(args[0])
                                         ? ""
                                         : "wait needs seconds, from 0 to a day";
                          }});
    x.addCommand("dt", {1, 1, frameTime, [](Args args) {
                            const auto s = ScenarioContext::readNumber(args[0], 0, kMaxFrameTime);
                            // The range given to readNumber starts at 0, so zero is excluded here.
                            // It would make `wait` divide by zero and stop the load limit from
                            // ever being reached.
                            return s && *s > 0 ? "" : "dt needs a frame time above 0";
                        }});
    x.addCommand("pref", {2, 2, pref, validatePrefValue});
    // Has no check of its own, because the number and types of arguments are known only once the
    // operation is found; `call` reports them as malformed itself. The target takes one of the 16,
    // leaving 15 for parameters.
    x.addCommand("call", {1, 16, call});
    x.addCommand("set", {2, 2, set});
    x.addCommand("screen", {2, 6, screen, validateScreen});
    x.addCommand("loading", {1, 2, loading, validateLoading});
}

// ---------------------------------------------------------------------------------------
// Expectations.

Check objectState(ScenarioContext& ctx, Args args,
                  const std::function<bool(const SceneObject&)>& test, const char* state) {
    // The REF must resolve whichever state is asked for, so `expect inactive` on an object that no
    // longer exists is an error and does not pass. `expect gone` covers that case.
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return Check::of(error);
    }
    if (!t.object) {
        return Check::failed(args[0].text + " names no object");
    }
    Check c;
    c.holds = test(*t.object);
    c.found = c.holds ? state : std::string("not ") + state;
    return c;
}

// Uses resolveRef and not ctx.require, because a REF that leads nowhere is the success case here.
// A field that still exists also counts as gone when it is of a reference kind and leads to no
// object or component; a field holding a number is "still there".
Check expectGone(ScenarioContext& ctx, Args args) {
    const RefTarget t = resolveRef(ctx.runtime(), args[0].text);
    Check c;
    c.holds = !t.resolved || (!t.object && !t.component &&
                              (t.value.is<Ref<SceneObject>>() || t.value.is<Ref<Component>>()));
    c.found = c.holds ? "gone" : "still there";
    return c;
}

Check expectResult(ScenarioContext& ctx, Args args) {
    if (!ctx.hasResult) {
        return Check::failed("the last call returned nothing");
    }
    // There is no REF in front, so the arguments are passed whole, where `expect value` drops its
    // first.
    return ctx.compare(ctx.lastResult, typeOfValue(ctx.lastResult), args);
}

Check expectValue(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return Check::of(error);
    }
    // A field that leads to no object or component is compared by its declared type. This includes
    // a reference field that is currently empty, whose value alone would not need to tell what was
    // declared.
    const bool plainField = t.field && !t.object && !t.component;
    if (plainField) {
        FieldType type = t.field->field->type;
        if (t.field->index && type.element) {
            type = *type.element;
        }
        return ctx.compare(t.value, type, args.subspan(1));
    }
    // A widget's value first; a field holding a reference compares the reference.
    if (const auto v = ScenarioExtensions::global().read("value", t)) {
        // The reader's value has no declared field behind it, so its type is taken from the value
        // itself.
        return ctx.compare(*v, typeOfValue(*v), args.subspan(1));
    }
    // Reached when the field leads to an object or component for which no "value" reader answered;
    // the reference itself is then compared.
    if (t.field) {
        return ctx.compare(t.value, typeOfValue(t.value), args.subspan(1));
    }
    return Check::failed(args[0].text + " has no value to read");
}

Check expectPref(ScenarioContext& ctx, Args args) {
    SettingsStore& store = ctx.runtime().store();
    Check c;
    const auto stored = store.get(args[0].text);
    if (!stored) {
        c.found = "no value";
    } else if (std::holds_alternative<int>(*stored)) {
        c.found = std::to_string(std::get<int>(*stored));
    } else {
        // Quotes mark a text in the report, so a stored "3" can be told from the integer 3 when
        // the expectation fails.
        c.found = "\"" + std::get<std::string>(*stored) + "\"";
    }
    // Both the type and the content must match. A missing key fails either way, and the
    // dereference of readInt rests on validatePrefValue.
    if (args[1].quoted) {
        c.holds = stored && std::holds_alternative<std::string>(*stored) &&
                  std::get<std::string>(*stored) == args[1].text;
    } else {
        c.holds = stored && std::holds_alternative<int>(*stored) &&
                  std::get<int>(*stored) == *ScenarioContext::readInt(args[1]);
    }
    return c;
}

// Serves `log` and `nolog`. The report describes what the log holds, independent of which of the
// two was asked.
Check expectLogged(ScenarioContext& ctx, Args args, bool wanted) {
    Check c;
    const bool logged = ctx.runtime().log().contains(args[0].text);
    c.holds = logged == wanted;
    c.found = logged ? "logged" : "not logged";
    return c;
}

// A build scene is compared by index, so a name passes when indexOf maps it to the active scene.
Check expectScene(ScenarioContext& ctx, Args args) {
    SceneLoader& scenes = ctx.runtime().scenes();
    Check c;
    // A scene read from a file has no build index; it is named after the file.
    c.holds = scenes.activeBuildIndex() >= 0
                  ? scenes.indexOf(args[0].text) == scenes.activeBuildIndex()
                  : scenes.activeSceneName() == args[0].text;
    c.found = "scene " + scenes.activeSceneName();
    return c;
}

Check expectLink(ScenarioContext& ctx, Args args) {
    const auto& urls = ctx.runtime().app().openedUrls();
    Check c;
    // Looks through the whole list of opened links for an exact match, so the link need not be the
    // latest. The report lists them all, separated by commas.
    c.holds = std::find(urls.begin(), urls.end(), args[0].text) != urls.end();
    std::string all;
    for (const auto& u : urls) {
        all += (all.empty() ? "" : ", ") + u;
    }
    c.found = urls.empty() ? "no link opened" : "links " + all;
    return c;
}

Check expectQuit(ScenarioContext& ctx, Args) {
    Check c;
    c.holds = ctx.runtime().app().quitRequested();
    c.found = c.holds ? "quit requested" : "no quit requested";
    return c;
}

Check expectTimeScale(ScenarioContext& ctx, Args args) {
    // The scale is narrowed to float so that the value's kind agrees with the Float type given
    // beside it.
    return ctx.compare(Value(static_cast<float>(ctx.runtime().time().timeScale())),
                       {ValueKind::Float}, args);
}

// `result` takes one or two arguments and `value` two or three: the same expected part, with a REF
// in front for `value`.
void addExpectations(ScenarioExtensions& x) {
    x.addExpectation("active", {1, 1, [](ScenarioContext& ctx, Args args) {
                                    return objectState(
                                        ctx, args,
                                        [](const SceneObject& o) { return o.activeInHierarchy(); },
                                        "active");
                                }});
    x.addExpectation(
        "inactive", {1, 1, [](ScenarioContext& ctx, Args args) {
                         return objectState(
                             ctx, args, [](const SceneObject& o) { return !o.activeInHierarchy(); },
                             "inactive");
                     }});
    // Reads the object's own flag, where `active` and `inactive` read activeInHierarchy(), so the
    // two answers can differ for one object.
    x.addExpectation("selfactive", {1, 1, [](ScenarioContext& ctx, Args args) {
                                        return objectState(
                                            ctx, args,
                                            [](const SceneObject& o) { return o.activeSelf(); },
                                            "active by its own flag");
                                    }});
    x.addExpectation("gone", {1, 1, expectGone});
    x.addExpectation("result", {1, 2, expectResult});
    x.addExpectation("value", {2, 3, expectValue});
    x.addExpectation("pref", {2, 2, expectPref, validatePrefValue});
    x.addExpectation("nopref", {1, 1, [](ScenarioContext& ctx, Args args) {
                                    Check c;
                                    // Asks only whether the key exists, so a stored value of
                                    // either type makes it fail.
                                    c.holds = !ctx.runtime().store().hasKey(args[0].text);
                                    c.found = c.holds ? "no value" : "a stored value";
                                    return c;
                                }});
    x.addExpectation("log", {1, 1, [](ScenarioContext& ctx, Args args) {
                                 return expectLogged(ctx, args, true);
                             }});
    x.addExpectation("nolog", {1, 1, [](ScenarioContext& ctx, Args args) {
                                   return expectLogged(ctx, args, false);
                               }});
    x.addExpectation("scene", {1, 1, expectScene});
    x.addExpectation("link", {1, 1, expectLink});
    x.addExpectation("quit", {0, 0, expectQuit});
    x.addExpectation("timescale", {1, 2, expectTimeScale});
}

// Nothing else here refers to addCommands or addExpectations; constructing these two objects
// during static initialization is what hands the tables over.
const ScenarioRegistration commands(addCommands);
const ScenarioRegistration expectations(addExpectations);

} // namespace
} // namespace canopy
