/*
 * Turns the words of a scenario line into typed values and compares them with what the runtime
 * holds. The static readers work from a token alone, so they can also serve while lines are only
 * being checked; parseValue may resolve references and load assets, so it needs the runtime.
 * Refused input comes back as an empty optional, with the reason in `problem` where the signature
 * has one. compare joins the parts: parseValue reads the expected token, toleranceAt the optional
 * one after it, and valuesMatch decides.
 */
#include "app/scenario/ScenarioRunner.hpp"

#include "app/scenario/ScenarioNumbers.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>

namespace canopy {

// ---------------------------------------------------------------------------------------
// Context.

void ScenarioContext::runFrame() {
    // dt_ is read at each call, so a setDt takes effect from the next frame.
    runtime_.frame(dt_);
}

// The target is returned even when it did not resolve, so callers must look at `error` before
// using it. `error` is left as it was on success and has to start out empty.
RefTarget ScenarioContext::require(const ScenarioToken& ref, std::optional<StepResult>& error) {
    RefTarget t = resolveRef(runtime_, ref.text);
    if (!t.resolved) {
        error = StepResult::failed("reference " + ref.text + " did not resolve: " + t.problem);
    }
    return t;
}

namespace {

// Splits at commas and needs exactly `count` numbers. "1,2,3" gives "1", then "2" from "2,3", then
// "3", where no comma is left and the loop ends. "1,,2" and "1,2," fail because an empty piece is
// not a number.
std::optional<std::vector<float>> parseFloats(std::string_view text, std::size_t count) {
    std::vector<float> values;
    while (true) {
        const auto comma = text.find(',');
        const auto v = readFiniteNumber(text.substr(0, comma), -ScenarioContext::kMaxNumber,
                                        ScenarioContext::kMaxNumber);
        if (!v) {
            return std::nullopt;
        }
        // The range check above keeps the value within what a float holds, so this cast cannot
        // overflow.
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

std::optional<long long> ScenarioContext::readWhole(const ScenarioToken& token, long long low,
                                                    long long high) {
    // Quotes mark a text, so "5" in quotes is not the number 5.
    return token.quoted ? std::nullopt : readWholeNumber(token.text, low, high);
}

std::optional<int> ScenarioContext::readInt(const ScenarioToken& token) {
    const auto v =
        readWhole(token, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The limits passed to readWhole are those of int, so the narrowing loses nothing.
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::optional<double> ScenarioContext::readNumber(const ScenarioToken& token, double low,
                                                  double high) {
    return token.quoted ? std::nullopt : readFiniteNumber(token.text, low, high);
}

std::optional<Vector3> ScenarioContext::readVector3(const ScenarioToken& token) {
    const auto f = token.quoted ? std::nullopt : parseFloats(token.text, 3);
    return f ? std::optional<Vector3>(Vector3{(*f)[0], (*f)[1], (*f)[2]}) : std::nullopt;
}

std::optional<double> ScenarioContext::readTolerance(const ScenarioToken& token) {
    // The size test comes first so that text[0] exists and at least one character follows the
    // tilde: "~0.5" gives 0.5, a lone "~" is refused, and "~-1" fails the lower limit of 0 below.
    if (token.quoted || token.text.size() < 2 || token.text[0] != '~') {
        return std::nullopt;
    }
    return readFiniteNumber(std::string_view(token.text).substr(1), 0, kMaxNumber);
}

double ScenarioContext::toleranceAt(std::span<const ScenarioToken> args, std::size_t index,
                                    double fallback, std::string& problem) {
    // A missing tolerance is not an error. The fallback is returned for a malformed one too, so
    // only `problem` tells the two cases apart.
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

namespace {

// Sets the message and returns empty in one expression, so the parsers below can use it as the
// failing arm of a conditional.
std::optional<Value> expected(std::string& problem, std::string_view what,
                              const std::string& text) {
    problem = "expected " + std::string(what) + ", got " + text;
    return std::nullopt;
}

/// x,y for a Vector2, x,y,z for a Vector3, r,g,b,a for a colour.
std::optional<Value> parseVectorValue(const std::string& text, ValueKind kind,
                                      std::string& problem) {
    // Any kind other than Vector2 and Vector3 is read as a colour with four parts; parseValue
    // passes only those three kinds.
    const std::size_t n = kind == ValueKind::Vector2 ? 2 : kind == ValueKind::Vector3 ? 3 : 4;
    const auto f = parseFloats(text, n);
    if (!f) {
        return expected(problem, n == 2 ? "x,y" : n == 3 ? "x,y,z" : "r,g,b,a", text);
    }
    if (n == 2) {
        return Value(Vector2{(*f)[0], (*f)[1]});
    }
    if (n == 3) {
        return Value(Vector3{(*f)[0], (*f)[1], (*f)[2]});
    }
    return Value(Color{(*f)[0], (*f)[1], (*f)[2], (*f)[3]});
}

/// none, or a REF that resolves to an object (or to a component).
std::optional<Value> parseReferenceValue(Runtime& runtime, const std::string& text, ValueKind kind,
                                         std::string& problem) {
    if (text == "none") {
        // "none" becomes a null reference of the field's own kind, so valuesMatch compares it as a
        // reference and it matches an empty field.
        return kind == ValueKind::Object ? Value(Ref<SceneObject>()) : Value(Ref<Component>());
    }
    const RefTarget t = resolveRef(runtime, text);
    if (!t.resolved) {
        problem = "reference " + text + " did not resolve: " + t.problem;
        return std::nullopt;
    }
    // Resolving is not enough: the target must also carry the sort of thing the field holds, or
    // the line is refused with a message naming what was wanted.
    if (kind == ValueKind::Object) {
        return t.object ? std::optional<Value>(Value(Ref<SceneObject>(t.object)))
                        : expected(problem, "an object", text);
    }
    return t.component ? std::optional<Value>(Value(Ref<Component>(t.component)))
                       : expected(problem, "a component", text);
}

/// none, or an asset path that loads.
std::optional<Value> parseAssetValue(Runtime& runtime, const std::string& text,
                                     std::string& problem) {
    if (text == "none") {
        return Value(std::shared_ptr<Asset>());
    }
    // Only a LoadError is turned into a problem with the line; other exceptions pass through to
    // the caller.
    try {
        return Value(runtime.assets().load(text));
    } catch (const LoadError& e) {
        problem = e.what();
        return std::nullopt;
    }
}

} // namespace

std::optional<Value> ScenarioContext::parseValue(const ScenarioToken& token, const FieldType& type,
                                                 std::string& problem) {
    const std::string& text = token.text;
    switch (type.kind) {
    case ValueKind::Bool:
        if (!token.quoted && (text == "true" || text == "false")) {
            return Value(text == "true");
        }
        return expected(problem, "true or false", text);
    case ValueKind::Int: {
        const auto v = readInt(token);
        return v ? std::optional<Value>(Value(*v)) : expected(problem, "an integer", text);
    }
    case ValueKind::Float: {
        const auto v = readNumber(token);
        return v ? std::optional<Value>(Value(static_cast<float>(*v)))
                 : expected(problem, "a number", text);
    }
    case ValueKind::String:
        return token.quoted ? std::optional<Value>(Value(text))
                            : expected(problem, "a quoted text", text);
    case ValueKind::Enum: {
        // A number is tried first and taken as it stands; otherwise the text is looked up as a
        // name. enumInfo must be set for a field of this kind.
        if (const auto v = readInt(token)) {
            return Value(*v);
        }
        if (const auto named = type.enumInfo->valueOf(text)) {
            return Value(*named);
        }
        return expected(problem, "a value of the enumeration", text);
    }
    case ValueKind::Vector2:
    case ValueKind::Vector3:
    case ValueKind::Color:
        return parseVectorValue(text, type.kind, problem);
    case ValueKind::Object:
    case ValueKind::Component:
        return parseReferenceValue(runtime_, text, type.kind, problem);
    case ValueKind::Asset:
        return parseAssetValue(runtime_, text, problem);
    default:
        problem = "values of kind " + std::string(kindName(type.kind)) + " cannot be written here";
        return std::nullopt;
    }
}

namespace {

// The limit itself counts as near: 1 and 1.5 match with a tolerance of 0.5. A NaN on either side
// never matches, since comparisons with NaN are false.
bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// The tolerance applies to each component of a vector separately, not to the distance between the
// two. References and assets match by identity, so two equal-looking objects are still different.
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
        return found.as<Ref<SceneObject>>().get() == expected.as<Ref<SceneObject>>().get();
    }
    if (found.is<Ref<Component>>() && expected.is<Ref<Component>>()) {
        return found.as<Ref<Component>>().get() == expected.as<Ref<Component>>().get();
    }
    if (found.is<std::shared_ptr<Asset>>() && expected.is<std::shared_ptr<Asset>>()) {
        return found.as<std::shared_ptr<Asset>>() == expected.as<std::shared_ptr<Asset>>();
    }
    // Kinds without a branch above, such as integers, texts and colours, must be equal exactly;
    // the tolerance plays no part.
    return found.data == expected.data;
}

} // namespace

// Needs at least one token, the expected value. Whatever parseValue refuses, an unresolved
// reference included, gives a malformed Check rather than a failed one.
Check ScenarioContext::compare(const Value& found, const FieldType& type,
                               std::span<const ScenarioToken> expectedAndTolerance,
                               float tolerance) {
    std::string problem;
    const auto expected = parseValue(expectedAndTolerance[0], type, problem);
    if (!expected) {
        return Check::malformed(problem);
    }
    const double tol = toleranceAt(expectedAndTolerance, 1, tolerance, problem);
    // parseValue leaves `problem` empty when it succeeds, so text in it here can only come from
    // the tolerance.
    if (!problem.empty()) {
        return Check::malformed(problem);
    }
    Check c;
    c.holds = valuesMatch(found, *expected, static_cast<float>(tol));
    c.found = toDisplayString(found);
    return c;
}

} // namespace canopy
