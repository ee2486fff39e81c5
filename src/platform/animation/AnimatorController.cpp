/*
 * Turns the text lines of a controller asset into the parameter, state and transition lists that
 * animators run on. The registry fills the raw line fields named in describe; onLoaded then hands
 * each line to its reader, which cuts it up with the small text helpers and appends one checked
 * spec. Helpers and readers report a bad line by throwing LineError, and onLoaded adds the field
 * and index. Transitions store states as indices into states_, so the states must be read before
 * them and their order must not change afterwards. The string views passed around point into the
 * line being read, so whatever is kept is copied into a std::string.
 */
#include "platform/animation/AnimatorController.hpp"

#include "platform/compat/Portability.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeBuilder.hpp"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

namespace canopy {

// The names given here are the keys of the asset file. onLoaded repeats them in its error
// messages, so a renamed field has to be changed in both places.
void AnimatorController::describe(TypeBuilder<AnimatorController>& t) {
    t.field("parameters", &AnimatorController::parameterLines_)
        .field("states", &AnimatorController::stateLines_)
        .field("transitions", &AnimatorController::transitionLines_)
        .field("entry", &AnimatorController::entry_);
}

namespace {

// Registers the type during static initialisation, under the name an asset gives as its "type".
const TypeRegistration<AnimatorController> registration("AnimatorController");

/// What is wrong with one line; onLoaded turns it into a LoadError naming the entry.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Strips spaces and tabs only. The result is a view into `s`, empty when `s` holds nothing but
// blanks; "  a b " has its first and last letters at 2 and 4, so substr(2, 3) gives "a b".
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A run of blanks counts as one separator, so no word is ever empty and callers may judge a line
// by the number of words alone.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto start = s.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) {
            break;
        }
        auto end = s.find_first_of(" \t", start);
        if (end == std::string_view::npos) {
            end = s.size();
        }
        out.push_back(s.substr(start, end - start));
        i = end;
    }
    return out;
}

double number(std::string_view text, const char* what) {
    double v = 0;
    const auto r = fromChars(text.data(), text.data() + text.size(), v);
    // The whole text has to be consumed: "1.5s" stops the parser at the "s" and is refused rather
    // than read as 1.5. Infinities and NaN are refused too, so later range checks compare ordinary
    // numbers.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(v)) {
        throw LineError(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    }
    return v;
}

// Judged by value, not by spelling: "3.0" passes, "3.5" does not. The result stays a double
// because the specs store every kind of value as one.
double wholeNumber(std::string_view text, const char* what) {
    const double v = number(text, what);
    if (v != std::floor(v)) {
        throw LineError(std::string(what) + " \"" + std::string(text) + "\" is not a whole number");
    }
    return v;
}

bool boolean(std::string_view text) {
    if (text == "true" || text == "false") {
        return text == "true";
    }
    throw LineError("\"" + std::string(text) + "\" is not true or false");
}

/// Splits on every occurrence of `separator`.
std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> parts;
    // Gives at least one piece, and keeps empty ones: "a&&" yields "a" and "", which lets
    // readTransition refuse a dangling "&&". The separator must not be empty, or the view would
    // never shrink.
    while (true) {
        const auto at = s.find(separator);
        // Without a further separator `at` is npos and substr takes all that is left, so the last
        // piece is stored before the return.
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(at + separator.size());
    }
}

} // namespace

int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into parameters_, so it goes stale when the list grows or onLoaded runs again.
const AnimatorParameterSpec* AnimatorController::findParameter(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// For names that have to exist. findState's -1 equals kAnyState, so storing it unchecked as a
// transition's source would turn a misspelt state into "any".
int AnimatorController::requireState(std::string_view name) const {
    const int index = findState(name);
    if (index < 0) {
        throw LineError("no state \"" + std::string(name) + "\"");
    }
    return index;
}

// The kind ends at the first blank and the name runs from there to the "=", which is how names may
// hold spaces: "float Velocity Z = 0" gives the kind "float", the name "Velocity Z" and the value
// "0". A name therefore cannot contain "=".
void AnimatorController::readParameter(const std::string& line) {
    std::string_view rest = trim(line);
    const auto space = rest.find_first_of(" \t");
    if (space == std::string_view::npos) {
        throw LineError("expected KIND NAME [= DEFAULT]");
    }
    const std::string_view kind = rest.substr(0, space);
    rest = trim(rest.substr(space));
    AnimatorParameterSpec p;
    if (kind == "bool") {
        p.kind = AnimatorParameterKind::Bool;
    } else if (kind == "int") {
        p.kind = AnimatorParameterKind::Int;
    } else if (kind == "float") {
        p.kind = AnimatorParameterKind::Float;
    } else if (kind == "trigger") {
        p.kind = AnimatorParameterKind::Trigger;
    } else {
        throw LineError("unknown parameter kind \"" + std::string(kind) +
                        "\" (bool, int, float or trigger)");
    }
    const auto equals = rest.find('=');
    // With no "=" the position is npos, and substr takes the whole rest as the name.
    p.name = std::string(trim(rest.substr(0, equals)));
    if (p.name.empty()) {
        throw LineError("a parameter needs a name");
    }
    if (equals != std::string_view::npos) {
        const std::string_view value = trim(rest.substr(equals + 1));
        switch (p.kind) {
        case AnimatorParameterKind::Bool:
            p.defaultValue = boolean(value) ? 1 : 0;
            break;
        case AnimatorParameterKind::Int:
            p.defaultValue = wholeNumber(value, "default");
            break;
        case AnimatorParameterKind::Float:
            // 0.1 becomes about 0.1000000015 here, and readConditionValue rounds its values the
            // same way, so a default of 0.1 satisfies "== 0.1".
            p.defaultValue = static_cast<float>(number(value, "default")); // As animators hold it.
            break;
        case AnimatorParameterKind::Trigger:
            throw LineError("a trigger has no default");
        }
    }
    // Lookups return the first match, so a second entry of the same name could never be found.
    if (findParameter(p.name)) {
        throw LineError("parameter \"" + p.name + "\" is declared twice");
    }
    parameters_.push_back(std::move(p));
}

// After the name and length the options may come in any order. A repeated "root" or "clip"
// replaces the earlier one, while each "event" adds to the list.
void AnimatorController::readState(const std::string& line) {
    const auto w = words(line);
    if (w.size() < 2) {
        throw LineError(
            "expected NAME LENGTH [loop] [root X Y Z] [clip CLIP] [event TIME OPERATION]...");
    }
    AnimatorStateSpec s;
    s.name = std::string(w[0]);
    s.clip = s.name;
    s.length = number(w[1], "length");
    // clipTime divides by the length, so zero must not get through.
    if (s.length <= 0) {
        throw LineError("a state's length is above 0");
    }
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "loop") {
            s.loop = true;
        } else if (w[i] == "root" && i + 3 < w.size()) {
            s.rootVelocity = {static_cast<float>(number(w[i + 1], "root velocity")),
                              static_cast<float>(number(w[i + 2], "root velocity")),
                              static_cast<float>(number(w[i + 3], "root velocity"))};
            // Skips the three operands; the loop's own ++i then steps past the keyword.
            i += 3;
        } else if (w[i] == "clip" && i + 1 < w.size()) {
            s.clip = std::string(w[++i]);
        } else if (w[i] == "event" && i + 2 < w.size()) {
            const double time = number(w[i + 1], "event time");
            // Both ends are allowed: with a length of 0.8, events at 0 and at 0.8 pass and one at
            // 0.9 is refused. The length is already known because it always comes second on the
            // line.
            if (time < 0 || time > s.length) {
                throw LineError("event " + std::string(w[i + 2]) + " lies outside the clip");
            }
            s.events.push_back({time, std::string(w[i + 2])});
            i += 2;
        } else {
            throw LineError("unexpected \"" + std::string(w[i]) +
                            "\" (loop, root X Y Z, clip CLIP or event TIME OPERATION)");
        }
    }
    if (findState(s.name) >= 0) {
        throw LineError("state \"" + s.name + "\" is declared twice");
    }
    states_.push_back(std::move(s));
}

namespace {

/// Splits "speed >= 2", "!grounded" or "attack" into the parameter and the comparison; the
/// text of the value compared with, when there is one.
std::string_view splitCondition(std::string_view text, AnimatorCondition& c) {
    // The two-character symbols must stay ahead of ">" and "<": the first match wins, and ">"
    // tried first on "speed >= 2" would leave "= 2" as the value.
    static constexpr std::pair<std::string_view, AnimatorConditionOp> kOps[] = {
        {"==", AnimatorConditionOp::Equal},   {"!=", AnimatorConditionOp::NotEqual},
        {">=", AnimatorConditionOp::AtLeast}, {"<=", AnimatorConditionOp::AtMost},
        {">", AnimatorConditionOp::Greater},  {"<", AnimatorConditionOp::Less}};
    // The search starts at the second character, so a leading "!" is left to mean negation instead
    // of being taken for the start of "!=".
    const auto opAt = text.find_first_of("=!<>", 1);
    if (opAt == std::string_view::npos) {
        c.op = AnimatorConditionOp::IsSet;
        if (!text.empty() && text[0] == '!') {
            c.op = AnimatorConditionOp::IsFalse;
            text = trim(text.substr(1));
        }
        c.parameter = std::string(text);
        return {};
    }
    // For "speed >= 2" opAt is 6; ">=" matches there, leaving "speed" as the parameter and "2" as
    // the value. A lone "=" matches no entry and falls through to the error.
    for (const auto& [symbol, op] : kOps) {
        if (text.substr(opAt, symbol.size()) == symbol) {
            c.op = op;
            c.parameter = std::string(trim(text.substr(0, opAt)));
            return trim(text.substr(opAt + symbol.size()));
        }
    }
    throw LineError("\"" + std::string(text) + "\" has no comparison (== != > < >= <=)");
}

/// Checks the comparison against the parameter's kind and reads the value compared with.
void readConditionValue(AnimatorCondition& c, AnimatorParameterKind kind, bool compares,
                        std::string_view valueText) {
    // Expects the operator and parameter name already filled in by splitCondition. A bool tested
    // by name alone keeps its IsSet or IsFalse and needs no value.
    switch (kind) {
    case AnimatorParameterKind::Trigger:
        // Turns away "!name" as well as comparisons, since both give another operator than IsSet.
        if (c.op != AnimatorConditionOp::IsSet) {
            throw LineError("trigger \"" + c.parameter + "\" is tested by its name alone");
        }
        break;
    case AnimatorParameterKind::Bool:
        if (compares) {
            if (c.op != AnimatorConditionOp::Equal && c.op != AnimatorConditionOp::NotEqual) {
                throw LineError("bool \"" + c.parameter + "\" is compared with == or !=");
            }
            c.value = boolean(valueText) ? 1 : 0;
        }
        break;
    case AnimatorParameterKind::Int:
    case AnimatorParameterKind::Float:
        if (!compares) {
            throw LineError("number \"" + c.parameter + "\" needs a comparison");
        }
        // Float parameters hold float precision: compare with the same.
        c.value = kind == AnimatorParameterKind::Int
                      ? wholeNumber(valueText, "value")
                      : static_cast<float>(number(valueText, "value"));
        break;
    }
}

} // namespace

AnimatorCondition AnimatorController::readCondition(std::string_view text) const {
    text = trim(text);
    AnimatorCondition c;
    // The same search as in splitCondition, kept as a flag because an empty value text is
    // ambiguous: "speed" has no comparison, while "speed >" has one whose value is absent and must
    // be refused as a number.
    const bool compares = text.find_first_of("=!<>", 1) != std::string_view::npos;
    const std::string_view valueText = splitCondition(text, c);
    const AnimatorParameterSpec* p = findParameter(c.parameter);
    if (!p) {
        throw LineError("no parameter \"" + c.parameter + "\"");
    }
    readConditionValue(c, p->kind, compares, valueText);
    return c;
}

// Works from the outside in: the source before the arrow, then the conditions cut off at " when ",
// then the words between. Both state names must already be in states_, and the parameters in
// parameters_.
void AnimatorController::readTransition(const std::string& line) {
    const auto arrow = line.find("->");
    if (arrow == std::string::npos) {
        throw LineError("expected FROM -> TO [at end] [when CONDITION && ...]");
    }
    AnimatorTransitionSpec t;
    const std::string_view from = trim(std::string_view(line).substr(0, arrow));
    t.from = from == "any" ? AnimatorTransitionSpec::kAnyState : requireState(from);

    std::string_view rest = std::string_view(line).substr(arrow + 2);
    std::string_view conditions;
    // Cut off before the words are counted, so that conditions, whose parameter names may hold
    // spaces, don't mix with the options. The 6 below is the length of " when " with both blanks.
    const auto when = rest.find(" when ");
    if (when != std::string_view::npos) {
        conditions = rest.substr(when + 6);
        rest = rest.substr(0, when);
    }
    const auto target = words(rest);
    if (target.empty()) {
        throw LineError("a transition names the state it goes to");
    }
    t.to = requireState(target[0]);
    // Counts the words understood so far. "Idle at end blend 0.2" takes it from 1 to 3 to 5, which
    // equals the word count; any word left over makes the two differ and is refused below.
    std::size_t next = 1;
    if (target.size() >= 3 && target[1] == "at" && target[2] == "end") {
        t.atEnd = true;
        next = 3;
    }
    // The blend has to be the last pair, so "blend 0.2 at end" does not match and is reported as
    // an error.
    if (target.size() == next + 2 && target[next] == "blend") {
        t.blend = number(target[next + 1], "blend");
        next += 2;
        if (t.blend < 0) {
            throw LineError("a blend lasts 0 seconds or more");
        }
    }
    if (target.size() != next) {
        throw LineError(
            "after the target state: \"at end\", \"blend SECONDS\" and/or \"when CONDITION\"");
    }
    // Tests for the keyword rather than for text after it, so a "when" followed only by blanks is
    // reported as an empty condition.
    if (when != std::string_view::npos) {
        for (std::string_view c : split(conditions, "&&")) {
            if (trim(c).empty()) {
                throw LineError("an empty condition");
            }
            t.conditions.push_back(readCondition(c));
        }
    }
    if (!t.atEnd && t.conditions.empty()) {
        throw LineError("a transition waits for \"at end\" or a condition");
    }
    transitions_.push_back(std::move(t));
}

// Starts from empty lists, so running it again does not double the entries. When a line is
// refused, the entries read before it stay in the lists and entryIndex_ keeps its former value.
void AnimatorController::onLoaded() {
    parameters_.clear();
    states_.clear();
    transitions_.clear();
    const auto readAll = [this](const std::vector<std::string>& lines, const char* field,
                                void (AnimatorController::*read)(const std::string&)) {
        // The index counts from 0, so a bad second transition is reported as
        // "AnimatorController.transitions[1]". Only LineError is translated; other exceptions pass
        // through unchanged.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            try {
                (this->*read)(lines[i]);
            } catch (const LineError& e) {
                throw LoadError(path(),
                                std::string("AnimatorController.") + field + "[" +
                                    std::to_string(i) + "]",
                                "\"" + lines[i] + "\": " + e.what());
            }
        }
    };
    // Parameters and states first: transitions refer to both.
    readAll(parameterLines_, "parameters", &AnimatorController::readParameter);
    readAll(stateLines_, "states", &AnimatorController::readState);
    readAll(transitionLines_, "transitions", &AnimatorController::readTransition);
    if (entry_.empty()) {
        entryIndex_ = states_.empty() ? -1 : 0;
    } else {
        // Uses findState rather than requireState, because a LineError thrown here would be
        // outside readAll's catch and reach the caller without the asset's path.
        entryIndex_ = findState(entry_);
        if (entryIndex_ < 0) {
            throw LoadError(path(), "AnimatorController.entry", "no state \"" + entry_ + "\"");
        }
    }
}

} // namespace canopy
