// Scenario commands, expectations and readers for interface widgets and the immediate-mode
// interface:
//
//   press REF              click a button (or toggle) now, between frames
//   gui "LABEL"            press the immediate-mode button, toggle or hold drawn with that
//                          label, answered in the next interface pass; one behind a closed
//                          fold opens the fold first, as a player taps the fold's button
//   expect text REF "TEXT" | expect interactive REF true|false
//   expect gui "LABEL" | expect nogui "LABEL"   drawn, or not, in the last interface pass (a
//                          control behind a closed fold counts as drawn, and opens the fold)
//   expect folded "LABEL"  behind a closed fold in the last pass: neither drawn nor pressed
//
// and the readers "value", "text" and "interactive" that `expect value` and these use.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace canopy {

namespace {

/// The component a REF names, if it is a T; otherwise the first T on the object it names.
template <class T> T* widgetOf(const RefTarget& t) {
    if (t.component) {
        return dynamic_cast<T*>(t.component);
    }
    return t.object ? t.object->getComponent<T>() : nullptr;
}

/// A widget's value: a slider's value, an image's fill, a scroll position, a toggle's state.
std::optional<Value> valueOf(Component& c) {
    if (auto* s = dynamic_cast<Slider*>(&c)) {
        return Value(s->value());
    }
    if (auto* i = dynamic_cast<Image*>(&c)) {
        return Value(i->fillAmount());
    }
    if (auto* v = dynamic_cast<ScrollView*>(&c)) {
        return Value(v->horizontalNormalizedPosition());
    }
    if (auto* t = dynamic_cast<Toggle*>(&c)) {
        return Value(t->isOn());
    }
    return std::nullopt;
}

std::optional<Value> readValue(const RefTarget& t) {
    if (t.component) {
        return valueOf(*t.component);
    }
    if (!t.object) {
        return std::nullopt;
    }
    for (const auto& c : t.object->components()) {
        if (c->isDestroyRequested()) {
            continue;
        }
        if (auto v = valueOf(*c)) {
            return v;
        }
    }
    return std::nullopt;
}

/// A label's text; a button's object usually holds its label in a child, so an object
/// without a Text of its own is read through its first descendant with one.
std::optional<Value> readText(const RefTarget& t) {
    Text* text = widgetOf<Text>(t);
    if (!text && !t.component && t.object) {
        text = t.object->getComponentInChildren<Text>(true);
    }
    return text ? std::optional<Value>(Value(text->text())) : std::nullopt;
}

std::optional<Value> readInteractive(const RefTarget& t) {
    if (auto* b = widgetOf<Button>(t)) {
        return Value(b->interactable());
    }
    if (auto* g = widgetOf<Toggle>(t)) {
        return Value(g->interactable());
    }
    return std::nullopt;
}

/// `expect PROPERTY REF VALUE`, read through the property's readers.
Check expectProperty(ScenarioContext& ctx, std::span<const ScenarioToken> args,
                     const char* property, FieldType type) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return Check::of(error);
    }
    const auto found = ScenarioExtensions::global().read(property, t);
    if (!found) {
        return Check::failed(args[0].text + " has no " + property + " to read");
    }
    std::string problem;
    const auto expected = ctx.parseValue(args[1], type, problem);
    Check c;
    if (!expected) {
        c.error = StepResult::malformed(problem);
        return c;
    }
    c.holds = *found == *expected;
    c.found = toDisplayString(*found);
    return c;
}

/// Why a click now would not go through, or empty when it would.
template <class W> std::string refusalOf(const W& widget) {
    if (!widget.object().activeInHierarchy()) {
        return "is hidden";
    }
    if (!widget.isActiveAndEnabled()) {
        return "is disabled";
    }
    if (!widget.interactable()) {
        return "is not interactable";
    }
    return {};
}

StepResult press(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return *error;
    }
    if (auto* b = widgetOf<Button>(t)) {
        if (const std::string refusal = refusalOf(*b); !refusal.empty()) {
            return StepResult::failed("the button " + b->object().path() + " " + refusal);
        }
        b->click();
        return StepResult::ok();
    }
    if (auto* g = widgetOf<Toggle>(t)) {
        if (const std::string refusal = refusalOf(*g); !refusal.empty()) {
            return StepResult::failed("the toggle " + g->object().path() + " " + refusal);
        }
        g->click();
        return StepResult::ok();
    }
    return StepResult::failed(args[0].text + " is not a button or a toggle");
}

ImmediateGui* immediateGui(ScenarioContext& ctx) {
    return ctx.runtime().findService<ImmediateGui>();
}

StepResult guiPress(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    if (!args[0].quoted) {
        return StepResult::malformed("gui needs a quoted label");
    }
    ImmediateGui* gui = immediateGui(ctx);
    if (!gui) {
        return StepResult::failed("this runtime has no immediate-mode interface");
    }
    if (!gui->pressableInLastPass(args[0].text) && !gui->openFoldHolding(args[0].text)) {
        return StepResult::failed("no button, toggle or hold \"" + args[0].text +
                                  "\" was drawn in the last interface pass");
    }
    gui->queuePress(args[0].text);
    return StepResult::ok();
}

Check guiDrawn(ScenarioContext& ctx, std::span<const ScenarioToken> args, bool wanted) {
    Check c;
    if (!args[0].quoted) {
        c.error = StepResult::malformed("expect gui and nogui need a quoted label");
        return c;
    }
    ImmediateGui* gui = immediateGui(ctx);
    if (!gui) {
        return Check::failed("this runtime has no immediate-mode interface");
    }
    const bool drawn =
        gui->drawnInLastPass(args[0].text) != nullptr ||
        (wanted ? gui->openFoldHolding(args[0].text) : gui->foldedInLastPass(args[0].text));
    c.holds = drawn == wanted;
    c.found = drawn ? "drawn in the last interface pass" : "not drawn in the last interface pass";
    return c;
}

Check guiFolded(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    if (!args[0].quoted) {
        return Check::of(StepResult::malformed("expect folded needs a quoted label"));
    }
    ImmediateGui* gui = immediateGui(ctx);
    if (!gui) {
        return Check::failed("this runtime has no immediate-mode interface");
    }
    Check c;
    c.holds = gui->foldedInLastPass(args[0].text);
    c.found = c.holds                              ? "behind a closed fold"
              : gui->drawnInLastPass(args[0].text) ? "drawn in the last interface pass"
                                                   : "not drawn in the last interface pass";
    return c;
}

void addInterfaceScenario(ScenarioExtensions& x) {
    x.addReader("value", readValue);
    x.addReader("text", readText);
    x.addReader("interactive", readInteractive);

    x.addCommand("press", {1, 1, press});
    x.addCommand("gui", {1, 1, guiPress});

    x.addExpectation("text", {2, 2, [](ScenarioContext& ctx, auto args) {
                                  return expectProperty(ctx, args, "text", {ValueKind::String});
                              }});
    x.addExpectation("interactive", {2, 2, [](ScenarioContext& ctx, auto args) {
                                         return expectProperty(ctx, args, "interactive",
                                                               {ValueKind::Bool});
                                     }});
    x.addExpectation(
        "gui", {1, 1, [](ScenarioContext& ctx, auto args) { return guiDrawn(ctx, args, true); }});
    x.addExpectation("nogui", {1, 1, [](ScenarioContext& ctx, auto args) {
                                   return guiDrawn(ctx, args, false);
                               }});
    x.addExpectation("folded", {1, 1, guiFolded});
}

const ScenarioRegistration registration(addInterfaceScenario);

} // namespace

} // namespace canopy
