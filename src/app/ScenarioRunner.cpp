/*
 * Runs scenario scripts against a game runtime line by line and reports the first line that does
 * not hold. Commands, expectations and value readers are looked up in one global registry, and the
 * whole script is checked against it before its first line runs, which is why runLine uses the
 * specs it finds without testing them. Steps act through a ScenarioContext, which advances frames,
 * turns tokens into typed values and keeps the last call's result for a later expectation. The
 * status is 0 when everything held, 1 for a failed step and 2 for a malformed line or a failed
 * setup.
 */
#include "app/ScenarioRunner.hpp"

#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace canopy {

// ---------------------------------------------------------------------------------------
// Extensions.

ScenarioExtensions& ScenarioExtensions::global() {
    // Built on first use, so registrations made during static initialisation in other source files
    // find it ready, whatever order those files are initialised in.
    static ScenarioExtensions extensions;
    return extensions;
}

void ScenarioExtensions::addCommand(std::string name, ScenarioCommandSpec spec) {
    // Assigning through the index means a later registration under the same name replaces the
    // earlier one.
    commands_[std::move(name)] = std::move(spec);
}

void ScenarioExtensions::addExpectation(std::string name, ScenarioExpectSpec spec) {
    expectations_[std::move(name)] = std::move(spec);
}

void ScenarioExtensions::addReader(std::string property, ScenarioReaderFn reader) {
    readers_.emplace(std::move(property), std::move(reader));
}

// Asks the readers registered for this property in turn until one answers. A reader declines a
// target by returning an empty optional, so several can share a property and each serve its own
// kind of target.
std::optional<Value> ScenarioExtensions::read(std::string_view property,
                                              const RefTarget& target) const {
    const auto [first, last] = readers_.equal_range(property);
    for (auto it = first; it != last; ++it) {
        if (auto v = it->second(target)) {
            return v;
        }
    }
    return std::nullopt;
}

// Null for an unknown name. validate turns that into a malformed line, so by the time a line runs
// the pointer can be used directly.
const ScenarioCommandSpec* ScenarioExtensions::command(std::string_view name) const {
    const auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

const ScenarioExpectSpec* ScenarioExtensions::expectation(std::string_view name) const {
    const auto it = expectations_.find(name);
    return it == expectations_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------
// Context.

void ScenarioContext::runFrame() {
    runtime_.frame(dt_);
}

// Callers must test error before using the target. It is written only when the reference does not
// resolve and is left alone otherwise, so it has to be empty on entry. The result is a failure,
// not a malformed line, because the same reference may resolve in a later frame.
RefTarget ScenarioContext::require(const ScenarioToken& ref, std::optional<StepResult>& error) {
    RefTarget t = resolveRef(runtime_, ref.text);
    if (!t.resolved) {
        error = StepResult::failed("reference " + ref.text + " did not resolve: " + t.problem);
    }
    return t;
}

namespace {

// The whole text must be one number: "12x", an empty text, a leading space or plus sign and a
// value too large for T are all refused. from_chars ignores the locale, so the decimal separator
// is a point on every machine.
template <class T> bool parseNumber(std::string_view text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

/// A finite double, read in full; "inf", "nan" and values past a double are refused.
std::optional<double> finiteNumber(std::string_view text) {
    double v = 0;
    if (!parseNumber(text, v) || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Reads exactly count numbers separated by commas. An empty part is refused, so "1,,3" and "1,2,"
// both fail, and so does "1,2" where three are wanted.
std::optional<std::vector<float>> parseFloats(std::string_view text, std::size_t count) {
    std::vector<float> values;
    while (true) {
        const auto comma = text.find(',');
        // Without a comma the position is npos, and substr then takes all that is left, which is
        // the last number.
        const auto v = finiteNumber(text.substr(0, comma));
        // The limit is tested on the double, before the narrowing to float below, so an oversized
        // value is refused rather than converted.
        if (!v || std::fabs(*v) > ScenarioContext::kMaxNumber) {
            return std::nullopt;
        }
        values.push_back(static_cast<float>(*v));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

} // namespace

// Both ends of the range are allowed. A quoted token is text even when it holds digits, so "5" in
// quotes is refused here while a bare 5 is read.
std::optional<long long> ScenarioContext::readWhole(const ScenarioToken& token, long long low,
                                                    long long high) {
    long long v = 0;
    if (token.quoted || !parseNumber(std::string_view(token.text), v) || v < low || v > high) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> ScenarioContext::readInt(const ScenarioToken& token) {
    // Reading through the wider type lets a value such as 3000000000 be parsed and then turned
    // down by the range, so the cast below cannot change a number.
    const auto v =
        readWhole(token, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::optional<double> ScenarioContext::readNumber(const ScenarioToken& token, double low,
                                                  double high) {
    const auto v = token.quoted ? std::nullopt : finiteNumber(token.text);
    if (!v || *v < low || *v > high) {
        return std::nullopt;
    }
    return v;
}

std::optional<Vector3> ScenarioContext::readVector3(const ScenarioToken& token) {
    const auto f = token.quoted ? std::nullopt : parseFloats(token.text, 3);
    return f ? std::optional<Vector3>(Vector3{(*f)[0], (*f)[1], (*f)[2]}) : std::nullopt;
}

// Expects a tilde followed by a number of at least 0, so ~0.05 gives 0.05. A lone tilde fails the
// length test.
std::optional<double> ScenarioContext::readTolerance(const ScenarioToken& token) {
    if (token.quoted || token.text.size() < 2 || token.text[0] != '~') {
        return std::nullopt;
    }
    const auto v = finiteNumber(std::string_view(token.text).substr(1));
    if (!v || *v < 0 || *v > kMaxNumber) {
        return std::nullopt;
    }
    return v;
}

// A missing tolerance is normal and gives the fallback without a word. A badly written one also
// returns the fallback but fills problem, which is the only sign that tells the two apart, so
// callers must look at it.
double ScenarioContext::toleranceAt(std::span<const ScenarioToken> args, std::size_t index,
                                    double fallback, std::string& problem) {
    if (index >= args.size()) {
        return fallback;
    }
    const auto v = readTolerance(args[index]);
    if (!v) {
        problem = "a tolerance is written ~NUMBER, got " + args[index].text;
        return fallback;
    }
    return *v;
}

std::optional<double> ScenarioContext::readSeconds(const ScenarioToken& token) {
    return readNumber(token, 0, kMaxSeconds);
}

// The wanted type, not the look of the token, decides how the text is read: a bare 3 can become an
// int, a float or an enumeration's number. Each empty answer comes with problem filled in, and
// callers pass that text on as their message.
std::optional<Value> ScenarioContext::parseValue(const ScenarioToken& token, const FieldType& type,
                                                 std::string& problem) {
    const std::string& text = token.text;
    auto bad = [&](const char* expected) -> std::optional<Value> {
        problem = "expected " + std::string(expected) + ", got " + text;
        return std::nullopt;
    };
    switch (type.kind) {
    case ValueKind::Bool:
        if (!token.quoted && (text == "true" || text == "false")) {
            return Value(text == "true");
        }
        return bad("true or false");
    case ValueKind::Int: {
        const auto v = readInt(token);
        return v ? std::optional<Value>(Value(*v)) : bad("an integer");
    }
    case ValueKind::Float: {
        const auto v = readNumber(token);
        return v ? std::optional<Value>(Value(static_cast<float>(*v))) : bad("a number");
    }
    case ValueKind::String:
        return token.quoted ? std::optional<Value>(Value(text)) : bad("a quoted text");
    case ValueKind::Enum: {
        // A bare number is taken as the enumeration's value without asking whether an enumerator
        // has it; other text is looked up by name. The type must carry its enumInfo, which is used
        // here without a test.
        if (const auto v = readInt(token)) {
            return Value(*v);
        }
        if (const auto named = type.enumInfo->valueOf(text)) {
            return Value(*named);
        }
        return bad("a value of the enumeration");
    }
    case ValueKind::Vector2:
    case ValueKind::Vector3:
    case ValueKind::Color: {
        // The count picks the accepted form, the message and the type built below. A colour needs
        // all four parts, so its alpha must be written out.
        const std::size_t n = type.kind == ValueKind::Vector2   ? 2
                              : type.kind == ValueKind::Vector3 ? 3
                                                                : 4;
        const auto f = parseFloats(text, n);
        if (!f) {
            return bad(n == 2 ? "x,y" : n == 3 ? "x,y,z" : "r,g,b,a");
        }
        if (n == 2) {
            return Value(Vector2{(*f)[0], (*f)[1]});
        }
        if (n == 3) {
            return Value(Vector3{(*f)[0], (*f)[1], (*f)[2]});
        }
        return Value(Color{(*f)[0], (*f)[1], (*f)[2], (*f)[3]});
    }
    case ValueKind::Object:
    case ValueKind::Component: {
        // The word none stands for an empty reference, so a script can clear a field with it or
        // expect one to be empty.
        if (text == "none") {
            return type.kind == ValueKind::Object ? Value(Ref<SceneObject>())
                                                  : Value(Ref<Component>());
        }
        const RefTarget t = resolveRef(runtime_, text);
        if (!t.resolved) {
            problem = "reference " + text + " did not resolve: " + t.problem;
            return std::nullopt;
        }
        // Resolving is not enough: the reference must also lead to the wanted kind of thing,
        // otherwise the text is refused even though it names something.
        if (type.kind == ValueKind::Object) {
            return t.object ? std::optional<Value>(Value(Ref<SceneObject>(t.object)))
                            : bad("an object");
        }
        return t.component ? std::optional<Value>(Value(Ref<Component>(t.component)))
                           : bad("a component");
    }
    case ValueKind::Asset: {
        if (text == "none") {
            return Value(std::shared_ptr<Asset>());
        }
        try {
            // An asset that cannot be loaded makes the token unreadable instead of ending the run.
            // Only LoadError is turned into a message; other exceptions pass through.
            return Value(runtime_.assets().load(text));
        } catch (const LoadError& e) {
            problem = e.what();
            return std::nullopt;
        }
    }
    default:
        problem = "values of kind " + std::string(kindName(type.kind)) + " cannot be written here";
        return std::nullopt;
    }
}

namespace {

// Works back from a value to a type for values that come without a declared one, such as an
// operation's result. It never yields Enum or Asset, and what it does not list becomes None, which
// parseValue refuses.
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

// The bound itself counts as near, so a tolerance of 0 asks for equality. A NaN on either side
// never matches, because its comparison is false.
bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// The tolerance holds for each component, not for the distance: (1,1,1) and (1.05,1.05,1.05) match
// at 0.06 although they lie about 0.087 apart. Types not listed here, colours among them, are
// compared exactly at the end, as are values of differing types.
bool valuesMatch(const Value& found, const Value& expected, float tolerance) {
    if (found.is<float>() && expected.is<float>()) {
        return near(found.as<float>(), expected.as<float>(), tolerance);
    }
    if (found.is<Vector3>() && expected.is<Vector3>()) {
        const Vector3 a = found.as<Vector3>(), b = expected.as<Vector3>();
        return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
    }
    if (found.is<Vector2>() && expected.is<Vector2>()) {
        const Vector2 a = found.as<Vector2>(), b = expected.as<Vector2>();
        return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance);
    }
    if (found.is<Ref<SceneObject>>() && expected.is<Ref<SceneObject>>()) {
        // References match by the object they lead to, not by the path the script used to name it.
        return found.as<Ref<SceneObject>>().get() == expected.as<Ref<SceneObject>>().get();
    }
    if (found.is<Ref<Component>>() && expected.is<Ref<Component>>()) {
        return found.as<Ref<Component>>().get() == expected.as<Ref<Component>>().get();
    }
    if (found.is<std::shared_ptr<Asset>>() && expected.is<std::shared_ptr<Asset>>()) {
        // This compares identity, not content: two separately created assets with equal data do
        // not match.
        return found.as<std::shared_ptr<Asset>>() == expected.as<std::shared_ptr<Asset>>();
    }
    return found.data == expected.data;
}

} // namespace

// The first token is the expected value and the optional second one a tolerance that replaces the
// default passed in. The first is read without a size test, so each expectation that comes here
// must demand it through its minimum argument count. An unreadable token makes the check
// malformed; a mere difference leaves holds false and describes the found value.
Check ScenarioContext::compare(const Value& found, const FieldType& type,
                               std::span<const ScenarioToken> expectedAndTolerance,
                               float tolerance) {
    std::string problem;
    const auto expected = parseValue(expectedAndTolerance[0], type, problem);
    if (!expected) {
        return Check::malformed(problem);
    }
    const double tol = toleranceAt(expectedAndTolerance, 1, tolerance, problem);
    // parseValue fills problem only when it fails, so any text here must come from the tolerance.
    if (!problem.empty()) {
        return Check::malformed(problem);
    }
    Check c;
    c.holds = valuesMatch(found, *expected, static_cast<float>(tol));
    c.found = toDisplayString(found);
    return c;
}

namespace {

// Wraps an error that kept the check from being made. Whoever receives the Check must look at
// error before holds, as runLine does.
Check refError(const std::optional<StepResult>& error) {
    Check c;
    c.error = error;
    return c;
}

// Shared by the expectations about an object's active state. A missing object is a failure rather
// than a malformed line, which matters to until: it goes on waiting after a failure, so the object
// may still appear.
Check objectState(ScenarioContext& ctx, std::span<const ScenarioToken> args,
                  const std::function<bool(const SceneObject&)>& test, const char* state) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return refError(error);
    }
    if (!t.object) {
        return refError(StepResult::failed(args[0].text + " names no object"));
    }
    Check c;
    c.holds = test(*t.object);
    c.found = c.holds ? state : std::string("not ") + state;
    return c;
}

// The caller must read the switch count before it asks for the load; a count taken afterwards
// could already include the switch, and the loop would then wait for another. The limit is in game
// time, summed from dt, not in real time: at 0.02 s a frame it allows roughly 3000 frames.
StepResult runFramesUntilSwitch(ScenarioContext& ctx, std::uint64_t before) {
    SceneLoader& scenes = ctx.runtime().scenes();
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

// The number means something only when ok comes back true; a quoted token is refused like any
// other text that is not a whole number.
int parseIntArg(const ScenarioToken& t, bool& ok) {
    int v = 0;
    ok = !t.quoted && parseNumber(t.text, v);
    return v;
}

double parseDoubleArg(const ScenarioToken& t, bool& ok) {
    double v = 0;
    ok = !t.quoted && parseNumber(t.text, v);
    return v;
}

/// `load FILE.json`: a scene file outside the build list, by path from the scenario's
/// folder, then from the working directory; read and checked before the frames run.
StepResult loadSceneFile(ScenarioContext& ctx, const std::string& path) {
    const std::filesystem::path written(path);
    std::filesystem::path file = written;
    std::error_code ignored;
    // A relative path counts from the scenario's folder if something exists there, and is
    // otherwise left to the working directory. The error_code overloads answer false for an
    // unreadable path instead of throwing.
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
    // The file is parsed before the loader hears of it, so a bad file fails the step without a
    // switch having been asked for.
    try {
        document = parseSceneFile(file, ctx.runtime().assets());
    } catch (const LoadError& e) {
        return StepResult::failed(e.what());
    }
    SceneLoader& scenes = ctx.runtime().scenes();
    const std::uint64_t before = scenes.switchCount();
    // The file name without folder and extension is passed as the scene's name, so rooms/cave.json
    // goes in as "cave".
    scenes.loadDocument(written.stem().string(), std::move(document));
    return runFramesUntilSwitch(ctx, before);
}

// The two numbers in front of each function are the least and most arguments it takes, not
// counting its own name. validate enforces them before a run, so the functions index args up to
// the minimum without a test and only ask about the optional ones.
void addBuiltIns(ScenarioExtensions& x) {
    x.addCommand("load", {1, 1, [](ScenarioContext& ctx, auto args) {
                              // The ending alone decides: a name that ends in .json is read as a
                              // file, anything else is looked up among the scenes the loader
                              // knows.
                              if (args[0].text.ends_with(".json")) {
                                  return loadSceneFile(ctx, args[0].text);
                              }
                              const std::uint64_t before = ctx.runtime().scenes().switchCount();
                              if (!ctx.runtime().scenes().load(args[0].text)) {
                                  return StepResult::failed("no scene named " + args[0].text);
                              }
                              return runFramesUntilSwitch(ctx, before);
                          }});
    x.addCommand("level", {1, 1, [](ScenarioContext& ctx, auto args) {
                               bool ok = false;
                               const int level = parseIntArg(args[0], ok);
                               if (!ok) {
                                   return StepResult::malformed("level needs a level index");
                               }
                               // The level is written before the load is requested, so it is
                               // already in place when the objects of the gameplay scene start.
                               const RefTarget t =
                                   resolveRef(ctx.runtime(), "PlayerPositionManager::currentLevel");
                               if (!t.resolved || !writeField(*t.field, Value(level))) {
                                   return StepResult::failed(
                                       "PlayerPositionManager::currentLevel is not available");
                               }
                               const std::uint64_t before = ctx.runtime().scenes().switchCount();
                               if (!ctx.runtime().scenes().load("gameplay")) {
                                   return StepResult::failed("no scene named gameplay");
                               }
                               return runFramesUntilSwitch(ctx, before);
                           }});
    x.addCommand("frames", {1, 1, [](ScenarioContext& ctx, auto args) {
                                bool ok = false;
                                const int n = parseIntArg(args[0], ok);
                                // Zero is accepted and runs no frame.
                                if (!ok || n < 0) {
                                    return StepResult::malformed("frames needs a whole number");
                                }
                                for (int i = 0; i < n; ++i) {
                                    ctx.runFrame();
                                }
                                return StepResult::ok();
                            }});
    x.addCommand("wait", {1, 1, [](ScenarioContext& ctx, auto args) {
                              const auto seconds = ScenarioContext::readSeconds(args[0]);
                              if (!seconds) {
                                  return StepResult::malformed("wait needs seconds");
                              }
                              const double s = *seconds;
                              // Rounds up, so the wait is never shorter than asked: 1 s at 0.3 s a
                              // frame is 3.33 and becomes 4 frames. The small subtraction keeps
                              // rounding noise from adding a frame, so a quotient of
                              // 50.000000000000007 stays 50, and a wait of 0 gives no frames.
                              const long long n =
                                  static_cast<long long>(std::ceil(s / ctx.dt() - 1e-9));
                              for (long long i = 0; i < n; ++i) {
                                  ctx.runFrame();
                              }
                              return StepResult::ok();
                          }});
    x.addCommand("dt", {1, 1, [](ScenarioContext& ctx, auto args) {
                            bool ok = false;
                            const double s = parseDoubleArg(args[0], ok);
                            // Written as a negated comparison because a NaN fails every
                            // comparison; testing for s <= 0 would let it pass.
                            if (!ok || !(s > 0)) {
                                return StepResult::malformed("dt needs a frame time above 0");
                            }
                            // Holds for the lines that follow until the next dt, and wait, until
                            // and the loading limit count their time with it.
                            ctx.setDt(s);
                            return StepResult::ok();
                        }});
    x.addCommand("pref", {2, 2, [](ScenarioContext& ctx, auto args) {
                              SettingsStore& store = ctx.runtime().store();
                              // The quotes choose the stored type: 3 is stored as an integer, "3"
                              // as a string. The pref expectation makes the same distinction, so
                              // both lines must write the value the same way.
                              if (args[1].quoted) {
                                  store.setString(args[0].text, args[1].text);
                              } else {
                                  bool ok = false;
                                  const int v = parseIntArg(args[1], ok);
                                  if (!ok) {
                                      return StepResult::malformed(
                                          "pref needs an integer or a quoted text");
                                  }
                                  store.setInt(args[0].text, v);
                              }
                              store.commit();
                              return StepResult::ok();
                          }});
    x.addCommand(
        "call", {1, 16, [](ScenarioContext& ctx, auto args) {
                     const std::string& text = args[0].text;
                     // The later of the last point and the last double colon separates the
                     // operation from its owner. "Manager::reset" is a call on the class, while
                     // "Manager::current.reset" has its point further on and calls reset on
                     // whatever "Manager::current" leads to.
                     const auto dot = text.rfind('.');
                     const auto colons = text.rfind("::");
                     const bool classCall =
                         colons != std::string::npos && (dot == std::string::npos || colons > dot);
                     const std::size_t split = classCall ? colons : dot;
                     if (split == std::string::npos) {
                         return StepResult::malformed("call needs REF.operation");
                     }
                     const std::string opName = text.substr(split + (classCall ? 2 : 1));
                     const OperationInfo* op = nullptr;
                     void* instance = nullptr;
                     if (classCall) {
                         // A call on the class needs no object, so instance stays null. An unknown
                         // class and an unknown operation both leave op null and share the message
                         // below.
                         const TypeInfo* type = TypeRegistry::global().find(text.substr(0, split));
                         op = type ? type->operation(opName) : nullptr;
                     } else {
                         RefTarget t = resolveRef(ctx.runtime(), text.substr(0, split));
                         if (!t.resolved || !t.component) {
                             return StepResult::failed("reference " + text.substr(0, split) +
                                                       " did not resolve to a component" +
                                                       (t.problem.empty() ? "" : ": " + t.problem));
                         }
                         op = t.component->type().operation(opName);
                         // The operation receives an untyped pointer, so the component's own type
                         // information has to supply the one that fits it.
                         instance = t.component->type().instanceOf(*t.component);
                     }
                     if (!op) {
                         return StepResult::failed("no operation " + text);
                     }
                     // The first argument is the reference itself, hence the minus one. With the
                     // limit of 16 set above, an operation can be given at most 15 values.
                     if (op->params.size() != args.size() - 1) {
                         return StepResult::malformed(opName + " takes " +
                                                      std::to_string(op->params.size()) +
                                                      " argument(s)");
                     }
                     // All values are read before the call, so one bad argument means that nothing
                     // has been called.
                     std::vector<Value> values;
                     for (std::size_t i = 0; i < op->params.size(); ++i) {
                         std::string problem;
                         auto v = ctx.parseValue(args[i + 1], op->params[i], problem);
                         if (!v) {
                             return StepResult::malformed(problem);
                         }
                         values.push_back(std::move(*v));
                     }
                     // Kept for a later `expect result`. hasResult follows the declared result,
                     // not the value returned, so calling an operation without one also makes an
                     // earlier result unavailable.
                     ctx.lastResult = op->call(instance, values);
                     ctx.hasResult = op->result.has_value();
                     return StepResult::ok();
                 }});
    x.addCommand("set", {2, 2, [](ScenarioContext& ctx, auto args) {
                             std::optional<StepResult> error;
                             const RefTarget t = ctx.require(args[0], error);
                             if (error) {
                                 return *error;
                             }
                             if (!t.field) {
                                 return StepResult::failed(args[0].text + " is not a field");
                             }
                             // An indexed reference names one element of a list, so the text is
                             // read as the element's type instead of the list's.
                             FieldType type = t.field->field->type;
                             if (t.field->index && type.element) {
                                 type = *type.element;
                             }
                             std::string problem;
                             const auto v = ctx.parseValue(args[1], type, problem);
                             if (!v) {
                                 return StepResult::malformed(problem);
                             }
                             if (!writeField(*t.field, *v)) {
                                 return StepResult::failed("cannot write " + args[0].text);
                             }
                             return StepResult::ok();
                         }});
    x.addCommand("screen", {2, 2, [](ScenarioContext& ctx, auto args) {
                                bool okW = false, okH = false;
                                const int w = parseIntArg(args[0], okW),
                                          h = parseIntArg(args[1], okH);
                                if (!okW || !okH || w <= 0 || h <= 0) {
                                    return StepResult::malformed(
                                        "screen needs a width and a height in pixels");
                                }
                                ctx.runtime().app().setScreenSize(w, h);
                                return StepResult::ok();
                            }});
    x.addCommand("loading",
                 {1, 2, [](ScenarioContext& ctx, auto args) {
                      if (args[0].text == "release" && args.size() == 1) {
                          ctx.runtime().scenes().holdProgress(std::nullopt);
                          return StepResult::ok();
                      }
                      bool ok = false;
                      // ok stays false when the number is missing, which sends a bare `loading
                      // hold` to the malformed answer. A release with an extra word ends there
                      // too, since the branch above wants it alone. Both 0 and 1 are allowed.
                      const double p = args.size() == 2 ? parseDoubleArg(args[1], ok) : 0;
                      if (args[0].text != "hold" || !ok || p < 0 || p > 1) {
                          return StepResult::malformed("loading hold P (0..1) or loading release");
                      }
                      ctx.runtime().scenes().holdProgress(static_cast<float>(p));
                      return StepResult::ok();
                  }});

    x.addExpectation("active", {1, 1, [](ScenarioContext& ctx, auto args) {
                                    return objectState(
                                        ctx, args,
                                        [](const SceneObject& o) { return o.activeInHierarchy(); },
                                        "active");
                                }});
    // The object must exist to count as inactive. For one that has been destroyed or was never
    // there this fails, and gone is the expectation to use.
    x.addExpectation(
        "inactive", {1, 1, [](ScenarioContext& ctx, auto args) {
                         return objectState(
                             ctx, args, [](const SceneObject& o) { return !o.activeInHierarchy(); },
                             "inactive");
                     }});
    // Looks at the object's own flag, so it can hold for an object that is inactive only because
    // something above it is.
    x.addExpectation("selfactive", {1, 1, [](ScenarioContext& ctx, auto args) {
                                        return objectState(
                                            ctx, args,
                                            [](const SceneObject& o) { return o.activeSelf(); },
                                            "active by its own flag");
                                    }});
    x.addExpectation("gone", {1, 1, [](ScenarioContext& ctx, auto args) {
                                  // Resolves directly instead of through require, since a
                                  // reference that leads nowhere is a success here and not an
                                  // error.
                                  const RefTarget t = resolveRef(ctx.runtime(), args[0].text);
                                  Check c;
                                  // Holds in two cases: the reference does not resolve, or it
                                  // resolves to a reference value that points at nothing. A field
                                  // holding a plain number or text is never gone.
                                  c.holds = !t.resolved || (!t.object && !t.component &&
                                                            (t.value.is<Ref<SceneObject>>() ||
                                                             t.value.is<Ref<Component>>()));
                                  c.found = c.holds ? "gone" : "still there";
                                  return c;
                              }});
    x.addExpectation("result",
                     {1, 2, [](ScenarioContext& ctx, auto args) {
                          if (!ctx.hasResult) {
                              return refError(StepResult::failed("the last call returned nothing"));
                          }
                          // The expected text is read as the type of the value that came back. For
                          // an integer result, 3 is fine but 3.0 is a malformed line.
                          return ctx.compare(ctx.lastResult, typeOfValue(ctx.lastResult), args);
                      }});
    x.addExpectation(
        "value", {2, 3, [](ScenarioContext& ctx, auto args) {
                      std::optional<StepResult> error;
                      const RefTarget t = ctx.require(args[0], error);
                      if (error) {
                          return refError(error);
                      }
                      // A field that does not lead to an object or component is compared by its
                      // declared type, which is what lets an enumeration be expected by name. The
                      // other branches have only the value to go by and derive the type from it.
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
                          return ctx.compare(*v, typeOfValue(*v), args.subspan(1));
                      }
                      if (t.field) {
                          return ctx.compare(t.value, typeOfValue(t.value), args.subspan(1));
                      }
                      return refError(StepResult::failed(args[0].text + " has no value to read"));
                  }});
    x.addExpectation("pref", {2, 2, [](ScenarioContext& ctx, auto args) {
                                  SettingsStore& store = ctx.runtime().store();
                                  Check c;
                                  const auto stored = store.get(args[0].text);
                                  if (!stored) {
                                      c.found = "no value";
                                  } else if (std::holds_alternative<int>(*stored)) {
                                      c.found = std::to_string(std::get<int>(*stored));
                                  } else {
                                      // The quotes in the message show why a stored "3" does not
                                      // match an expected 3, which would otherwise look the same.
                                      c.found = "\"" + std::get<std::string>(*stored) + "\"";
                                  }
                                  if (args[1].quoted) {
                                      c.holds = stored &&
                                                std::holds_alternative<std::string>(*stored) &&
                                                std::get<std::string>(*stored) == args[1].text;
                                  } else {
                                      bool ok = false;
                                      const int v = parseIntArg(args[1], ok);
                                      if (!ok) {
                                          c.error = StepResult::malformed(
                                              "expect pref needs an integer or a quoted text");
                                      }
                                      // The stored type must agree as well as the number. After a
                                      // malformed argument this result does not count, because the
                                      // error is looked at first.
                                      c.holds = stored && std::holds_alternative<int>(*stored) &&
                                                std::get<int>(*stored) == v;
                                  }
                                  return c;
                              }});
    x.addExpectation("nopref", {1, 1, [](ScenarioContext& ctx, auto args) {
                                    Check c;
                                    c.holds = !ctx.runtime().store().hasKey(args[0].text);
                                    c.found = c.holds ? "no value" : "a stored value";
                                    return c;
                                }});
    x.addExpectation("log", {1, 1, [](ScenarioContext& ctx, auto args) {
                                 Check c;
                                 // Asks about the log as it stands when the line runs; to wait for
                                 // a message, put this expectation under until.
                                 c.holds = ctx.runtime().log().contains(args[0].text);
                                 c.found = c.holds ? "logged" : "not logged";
                                 return c;
                             }});
    x.addExpectation("nolog", {1, 1, [](ScenarioContext& ctx, auto args) {
                                   Check c;
                                   c.holds = !ctx.runtime().log().contains(args[0].text);
                                   c.found = c.holds ? "not logged" : "logged";
                                   return c;
                               }});
    x.addExpectation("scene", {1, 1, [](ScenarioContext& ctx, auto args) {
                                   SceneLoader& scenes = ctx.runtime().scenes();
                                   Check c;
                                   // A scene read from a file has no build index.
                                   c.holds = scenes.activeBuildIndex() >= 0
                                                 ? scenes.indexOf(args[0].text) ==
                                                       scenes.activeBuildIndex()
                                                 : scenes.activeSceneName() == args[0].text;
                                   c.found = "scene " + scenes.activeSceneName();
                                   return c;
                               }});
    x.addExpectation("link", {1, 1, [](ScenarioContext& ctx, auto args) {
                                  const auto& urls = ctx.runtime().app().openedUrls();
                                  Check c;
                                  // Holds if the exact address was opened at some time so far, not
                                  // only as the latest one; the message lists them all, separated
                                  // by commas.
                                  c.holds = std::find(urls.begin(), urls.end(), args[0].text) !=
                                            urls.end();
                                  c.found = urls.empty() ? "no link opened" : "links " + [&] {
                                      std::string all;
                                      for (const auto& u : urls) {
                                          all += (all.empty() ? "" : ", ") + u;
                                      }
                                      return all;
                                  }();
                                  return c;
                              }});
    x.addExpectation("quit", {0, 0, [](ScenarioContext& ctx, auto) {
                                  Check c;
                                  c.holds = ctx.runtime().app().quitRequested();
                                  c.found = c.holds ? "quit requested" : "no quit requested";
                                  return c;
                              }});
    x.addExpectation("timescale", {1, 2, [](ScenarioContext& ctx, auto args) {
                                       return ctx.compare(Value(static_cast<float>(
                                                              ctx.runtime().time().timeScale())),
                                                          {ValueKind::Float}, args);
                                   }});
}

// Hands the built-in commands over during static initialisation, so they need no call from the run
// itself.
const ScenarioRegistration builtIns(addBuiltIns);

/// Splits "expect NAME ARGS..." (or the expectation of `until`) into its spec and arguments.
std::optional<StepResult> findExpectation(std::span<const ScenarioToken> words,
                                          const ScenarioExpectSpec*& spec,
                                          std::span<const ScenarioToken>& args) {
    if (words.empty()) {
        return StepResult::malformed("an expectation is missing");
    }
    spec = ScenarioExtensions::global().expectation(words[0].text);
    if (!spec) {
        return StepResult::malformed("unknown expectation \"" + words[0].text + "\"");
    }
    args = words.subspan(1);
    // Too few or too many arguments are caught here, which is what allows the check functions to
    // index args freely up to their minimum.
    if (args.size() < spec->minArgs || args.size() > spec->maxArgs) {
        return StepResult::malformed(
            "expect " + words[0].text + " takes " + std::to_string(spec->minArgs) +
            (spec->maxArgs != spec->minArgs ? " to " + std::to_string(spec->maxArgs) : "") +
            " argument(s)");
    }
    // The extra validator is optional. It sees only the arguments, not the runtime, so it can
    // judge how they are written but not whether the things they name exist.
    if (spec->validate) {
        if (std::string problem = spec->validate(args); !problem.empty()) {
            return StepResult::malformed("expect " + words[0].text + ": " + problem);
        }
    }
    return std::nullopt;
}

/// For `until`: the expectation, and an optional trailing "within S".
std::optional<StepResult> splitUntil(std::span<const ScenarioToken> words,
                                     std::span<const ScenarioToken>& expectation, double& within) {
    // Without a limit of its own, until gives up after 30 seconds of game time.
    within = 30;
    expectation = words;
    // Only an unquoted word in the last place but one counts, so a quoted "within" remains an
    // ordinary argument. `until active Door within 5` leaves "active Door" as the expectation and
    // 5 as the limit.
    if (words.size() >= 2 && !words[words.size() - 2].quoted &&
        words[words.size() - 2].text == "within") {
        const auto s = ScenarioContext::readSeconds(words.back());
        if (!s || *s <= 0) {
            return StepResult::malformed("within needs seconds, above 0 and at most a day");
        }
        within = *s;
        expectation = words.first(words.size() - 2);
    }
    // The word expect is optional after until, so `until expect active Door` and `until active
    // Door` mean the same.
    if (!expectation.empty() && expectation[0].text == "expect") {
        expectation = expectation.subspan(1);
    }
    return std::nullopt;
}

/// Checks every line's command and argument count before anything runs.
std::optional<StepResult> validate(const ScenarioLine& line) {
    // Each line must have at least one token, since the first is read without a test.
    const std::string& name = line.tokens[0].text;
    const auto rest = std::span<const ScenarioToken>(line.tokens).subspan(1);
    const ScenarioExpectSpec* spec = nullptr;
    std::span<const ScenarioToken> args;
    // The words expect and until are handled before the registry is asked, so a command registered
    // under either name would never be reached.
    if (name == "expect") {
        return findExpectation(rest, spec, args);
    }
    if (name == "until") {
        std::span<const ScenarioToken> expectation;
        // The limit is read here only to reject a bad one early; runLine reads it again when the
        // line runs.
        double within = 0;
        if (auto bad = splitUntil(rest, expectation, within)) {
            return bad;
        }
        return findExpectation(expectation, spec, args);
    }
    const ScenarioCommandSpec* command = ScenarioExtensions::global().command(name);
    if (!command) {
        return StepResult::malformed("unknown command \"" + name + "\"");
    }
    if (rest.size() < command->minArgs || rest.size() > command->maxArgs) {
        return StepResult::malformed(name + " takes " + std::to_string(command->minArgs) +
                                     (command->maxArgs != command->minArgs
                                          ? " to " + std::to_string(command->maxArgs)
                                          : "") +
                                     " argument(s)");
    }
    if (command->validate) {
        // An empty text from the validator means no objection. Because this runs for the whole
        // script first, a slip in the last line is reported before the first frame.
        if (std::string problem = command->validate(rest); !problem.empty()) {
            return StepResult::malformed(name + ": " + problem);
        }
    }
    return std::nullopt;
}

// Relies on validate having accepted the line. The answers of findExpectation and splitUntil are
// not looked at, and the spec and the command are used without a null test, so a line must not
// come here unchecked.
StepResult runLine(ScenarioContext& ctx, const ScenarioLine& line) {
    const std::string& name = line.tokens[0].text;
    const auto rest = std::span<const ScenarioToken>(line.tokens).subspan(1);
    const ScenarioExpectSpec* spec = nullptr;
    std::span<const ScenarioToken> args;
    if (name == "expect") {
        findExpectation(rest, spec, args);
        const Check c = spec->check(ctx, args);
        // The error goes first: when there is one, the check was not made and holds says nothing.
        if (c.error) {
            return *c.error;
        }
        return c.holds ? StepResult::ok() : StepResult::failed("found " + c.found);
    }
    if (name == "until") {
        std::span<const ScenarioToken> expectation;
        double within = 0;
        splitUntil(rest, expectation, within);
        findExpectation(expectation, spec, args);
        double elapsed = 0;
        // The check comes before the frame, so a condition that is already true costs no frame,
        // and one that becomes true in the last allowed frame is still seen.
        while (true) {
            const Check c = spec->check(ctx, args);
            // Only a malformed expectation ends the wait at once, as more frames cannot mend it.
            // Other errors, such as a reference that does not resolve yet, are treated like a
            // condition that does not hold so far.
            if (c.error && c.error->kind == StepResult::Kind::Malformed) {
                return *c.error;
            }
            if (c.holds && !c.error) {
                return StepResult::ok();
            }
            // The margin makes up for rounding in the sum: ten steps of 0.1 add up to
            // 0.9999999999999999, which counts as 1, so a limit of 1 s gives 10 frames and not 11.
            if (elapsed + 1e-9 >= within) {
                return StepResult::failed("not within " + std::to_string(within) + " s; found " +
                                          (c.error ? c.error->message : c.found));
            }
            ctx.runFrame();
            elapsed += ctx.dt();
        }
    }
    return ScenarioExtensions::global().command(name)->run(ctx, rest);
}

} // namespace

// Stops at the first bad line and names it with file, number and source text. report is left
// untouched when all lines pass, and the 2 is the same status a malformed line gives during a run.
int validateScenario(const ScenarioScript& script, std::string& report) {
    for (const ScenarioLine& line : script.lines) {
        if (auto bad = validate(line)) {
            report = script.file + ":" + std::to_string(line.number) + ": " + bad->message +
                     "\n  " + line.source;
            return 2;
        }
    }
    return 0;
}

// Parses and checks a script without a runtime, so it tells whether the lines are well formed, not
// whether their expectations would hold.
int checkScenarioText(const std::string& file, const std::string& text, std::string& report) {
    const auto script = parseScenarioText(file, text, report);
    return script ? validateScenario(*script, report) : 2;
}

int runScenario(Runtime& runtime, const ScenarioScript& script, double dt, std::string& report) {
    // Nothing runs unless every line passes, so a malformed line further down cannot leave a run
    // half done; the rest of the code builds on this check.
    if (const int status = validateScenario(script, report); status != 0) {
        return status;
    }
    ScenarioContext ctx(runtime, dt);
    // Scene files named by a relative path are looked for here first. A script given by bare file
    // name has an empty parent path, which then stands for the working directory.
    ctx.setFolder(std::filesystem::path(script.file).parent_path());
    for (const ScenarioLine& line : script.lines) {
        const StepResult r = runLine(ctx, line);
        // The first step that is not Ok ends the run, since later lines build on the state the
        // earlier ones leave behind.
        if (r.kind != StepResult::Kind::Ok) {
            report =
                script.file + ":" + std::to_string(line.number) + ": " +
                (r.kind == StepResult::Kind::Failed ? "expectation failed" : "malformed line") +
                "\n  " + line.source + "\n  " + r.message;
            // A malformed line can still turn up here: argument values are read against their
            // types only when the line runs, for example once the field to be set is known.
            return r.kind == StepResult::Kind::Failed ? 1 : 2;
        }
    }
    return 0;
}

int runScenarioFile(const CommandLine& cl) {
    std::ifstream in(*cl.scenario, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "canopy: cannot read scenario %s\n", cl.scenario->c_str());
        return 2;
    }
    std::stringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, yet str() still gives the
    // empty text, so the parser decides what to make of it.
    text << in.rdbuf();
    std::string error;
    const auto script = parseScenarioText(cl.scenario->string(), text.str(), error);
    if (!script) {
        std::fprintf(stderr, "canopy: %s\n", error.c_str());
        return 2;
    }

    std::filesystem::path dataDir;
    bool temporary = false;
    // A folder named on the command line is used as it is and kept. Otherwise the run gets a new
    // one of its own, so settings stored by one run cannot colour the next.
    if (cl.dataDir) {
        dataDir = *cl.dataDir;
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "canopy-scenario-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string, and pattern holds the real path only after it succeeds.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "canopy: cannot make a temporary data folder\n");
            return 2;
        }
        dataDir = pattern;
        temporary = true;
    }

    RuntimeOptions options;
    options.assetDir = cl.assetDir;
    options.dataDir = dataDir;
    options.seed = cl.seed;
    options.headless = true;
    int status = 0;
    std::string report;
    {
        // The inner block ends the runtime's life before the clean-up below, so whatever it still
        // does with its data folder while shutting down happens while the folder exists.
        auto runtime = createGameRuntime(options, GameRuntimeKind::Scenario);
        // Set before the first line runs; a screen command in the script can change it later.
        runtime->app().setScreenSize(cl.screenWidth, cl.screenHeight);
        status = runScenario(*runtime, *script, cl.dt, report);
    }
    if (status != 0) {
        std::fprintf(stderr, "%s\n", report.c_str());
    } else {
        std::printf("%s: every expectation held\n", cl.scenario->c_str());
    }
    if (temporary) {
        // With the error_code overload a failed removal does not throw, so a leftover folder
        // cannot change the scenario's status.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    return status;
}

} // namespace canopy
