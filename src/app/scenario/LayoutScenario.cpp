// Scenario commands and expectations of the interface as laid out on the current screen
// (`screen W H`), the same layout the window draws and clicks go by:
//
//   tap REF                       a finger's press and release at the centre of REF's laid-out
//                                 rectangle, through the pointer path (hit-testing, clipping
//                                 and scroll drags apply; a widget under another takes nothing):
//                                 down, a frame, up, and the frame that delivers the click
//   swipe REF DX DY [SECONDS]     a press at REF's centre dragged by DX, DY screen pixels over
//                                 SECONDS (0.3), a frame at a time, then released, and a frame
//   expect rect REF X Y W H [~TOL]    the laid-out rectangle, screen pixels (0.5)
//   expect guirect "LABEL" X Y W H [~TOL]   where the last interface pass drew the
//                                 immediate-mode control of that label, screen pixels
//   expect onscreen REF           shown, inside the screen and wholly inside any scroll view
//                                 that holds it
//   expect offscreen REF          not visible at all: hidden, clipped away or off the screen
//   expect apart REF REF2         the two laid-out rectangles do not overlap
//   screenshot FILE               with a window, the current frame as a PNG (relative to the
//                                 scenario file's folder); headless, accepted and nothing written
//
// REF names a widget, or an object whose button, toggle or first widget is meant.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/render/ScreenCapture.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Toggle.hpp"

#include <cmath>
#include <cstdio>

namespace canopy {
namespace {

using Args = std::span<const ScenarioToken>;

/// The pointer a scenario's finger is, apart from the mouse (-1) and real fingers.
constexpr std::int64_t kScenarioFinger = 1 << 30;
constexpr double kDefaultSwipeSeconds = 0.3;
constexpr double kDefaultRectTolerance = 0.5;
/// Rounding room when comparing laid-out edges with the screen's.
constexpr float kEdgeSlack = 0.01f;

const Widget* widgetOf(const RefTarget& t) {
    if (t.component) {
        return dynamic_cast<const Widget*>(t.component);
    }
    if (!t.object) {
        return nullptr;
    }
    if (const auto* b = t.object->getComponent<Button>()) {
        return b;
    }
    if (const auto* g = t.object->getComponent<Toggle>()) {
        return g;
    }
    return t.object->getComponent<Widget>();
}

/// The widget a REF names and the interface that lays it out, or the reason there is none.
struct Target {
    const Widget* widget = nullptr;
    Interface* ui = nullptr;
    std::optional<StepResult> error;
};

Target targetOf(ScenarioContext& ctx, const ScenarioToken& ref) {
    Target t;
    const RefTarget found = ctx.require(ref, t.error);
    if (t.error) {
        return t;
    }
    t.ui = ctx.runtime().findService<Interface>();
    t.widget = widgetOf(found);
    if (!t.ui) {
        t.error = StepResult::failed("this runtime has no interface");
    } else if (!t.widget) {
        t.error = StepResult::failed(ref.text + " is not a widget");
    }
    return t;
}

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.x, r.y, r.width, r.height);
    return text;
}

Rect screenRect(Interface& ui) {
    const Vector2 s = ui.screen();
    return {0, 0, s.x, s.y};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kEdgeSlack && inner.y >= outer.y - kEdgeSlack &&
           inner.x + inner.width <= outer.x + outer.width + kEdgeSlack &&
           inner.y + inner.height <= outer.y + outer.height + kEdgeSlack;
}

// The finger goes to the touch layer too, as a real one does, so the game sees it.
void fingerDown(ScenarioContext& ctx, Interface& ui, Vector2 p) {
    if (auto* controls = ctx.runtime().findService<TouchControls>()) {
        controls->scripted().movePointer(p);
        controls->scripted().setPointerButton(0, InputPress::Down);
    }
    ui.pointerDown(kScenarioFinger, p);
}

void fingerMove(ScenarioContext& ctx, Interface& ui, Vector2 p) {
    if (auto* controls = ctx.runtime().findService<TouchControls>()) {
        controls->scripted().movePointer(p);
    }
    ui.pointerMove(kScenarioFinger, p);
}

void fingerUp(ScenarioContext& ctx, Interface& ui, Vector2 p) {
    if (auto* controls = ctx.runtime().findService<TouchControls>()) {
        controls->scripted().movePointer(p);
        controls->scripted().setPointerButton(0, InputPress::Up);
    }
    ui.pointerUp(kScenarioFinger, p);
}

StepResult tap(ScenarioContext& ctx, Args args) {
    const Target t = targetOf(ctx, args[0]);
    if (t.error) {
        return *t.error;
    }
    const Vector2 p = centreOf(t.ui->placement(*t.widget).rect);
    fingerDown(ctx, *t.ui, p);
    ctx.runFrame();
    fingerUp(ctx, *t.ui, p);
    ctx.runFrame();
    return StepResult::ok();
}

std::string checkSwipe(Args args) {
    if (!ScenarioContext::readNumber(args[1]) || !ScenarioContext::readNumber(args[2])) {
        return "swipe REF DX DY [SECONDS], DX and DY in screen pixels";
    }
    if (args.size() > 3 && !ScenarioContext::readSeconds(args[3])) {
        return "swipe takes seconds from 0 to a day, got " + args[3].text;
    }
    return {};
}

StepResult swipe(ScenarioContext& ctx, Args args) {
    const Target t = targetOf(ctx, args[0]);
    if (t.error) {
        return *t.error;
    }
    const Vector2 by{static_cast<float>(*ScenarioContext::readNumber(args[1])),
                     static_cast<float>(*ScenarioContext::readNumber(args[2]))};
    const double seconds =
        args.size() > 3 ? *ScenarioContext::readSeconds(args[3]) : kDefaultSwipeSeconds;
    const long long frames = std::max(1LL, std::llround(std::ceil(seconds / ctx.dt() - 1e-9)));
    const Vector2 start = centreOf(t.ui->placement(*t.widget).rect);
    fingerDown(ctx, *t.ui, start);
    ctx.runFrame();
    for (long long i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        fingerMove(ctx, *t.ui, start + by * f);
        ctx.runFrame();
    }
    fingerUp(ctx, *t.ui, start + by);
    ctx.runFrame();
    return StepResult::ok();
}

std::string checkRect(Args args) {
    for (std::size_t i = 1; i < 5; ++i) {
        if (!ScenarioContext::readNumber(args[i])) {
            return "expect rect REF X Y W H [~TOL], in screen pixels";
        }
    }
    if (args.size() > 5 && !ScenarioContext::readTolerance(args[5])) {
        return "a tolerance is written ~NUMBER, got " + args[5].text;
    }
    return {};
}

/// `r` against the X Y W H [~TOL] that follow the first argument.
Check rectMatches(const Rect& r, Args args) {
    const auto at = [&](std::size_t i) {
        return static_cast<float>(*ScenarioContext::readNumber(args[i]));
    };
    const float tol = static_cast<float>(args.size() > 5 ? *ScenarioContext::readTolerance(args[5])
                                                         : kDefaultRectTolerance);
    Check c;
    c.holds = std::fabs(r.x - at(1)) <= tol && std::fabs(r.y - at(2)) <= tol &&
              std::fabs(r.width - at(3)) <= tol && std::fabs(r.height - at(4)) <= tol;
    c.found = "rect " + describe(r);
    return c;
}

Check expectRect(ScenarioContext& ctx, Args args) {
    const Target t = targetOf(ctx, args[0]);
    if (t.error) {
        return Check::of(t.error);
    }
    return rectMatches(t.ui->placement(*t.widget).rect, args);
}

Check expectGuiRect(ScenarioContext& ctx, Args args) {
    if (!args[0].quoted) {
        return Check::of(StepResult::malformed("expect guirect needs a quoted label"));
    }
    const ImmediateGui* gui = ctx.runtime().findService<ImmediateGui>();
    const GuiControl* drawn = gui ? gui->drawnInLastPass(args[0].text) : nullptr;
    if (!drawn) {
        return Check::failed("no control \"" + args[0].text +
                             "\" was drawn in the last interface pass");
    }
    return rectMatches(drawn->rect, args);
}

Check expectOnscreen(ScenarioContext& ctx, Args args, bool wanted) {
    const Target t = targetOf(ctx, args[0]);
    if (t.error) {
        return Check::of(t.error);
    }
    const WidgetPlacement place = t.ui->placement(*t.widget);
    const Rect screen = screenRect(*t.ui);
    const bool shown = t.widget->visible();
    const bool whole = inside(place.rect, place.visible);
    const Rect seen = intersection(place.visible, screen);
    Check c;
    if (wanted) {
        c.holds = shown && whole && place.rect.width > 0 && place.rect.height > 0 &&
                  inside(place.rect, screen);
    } else {
        c.holds = !shown || seen.width <= 0 || seen.height <= 0;
    }
    c.found = std::string(shown ? "shown" : "hidden") + " at " + describe(place.rect) +
              (whole ? "" : ", visible part " + describe(place.visible)) + " on a screen of " +
              describe(screen);
    return c;
}

Check expectApart(ScenarioContext& ctx, Args args) {
    const Target a = targetOf(ctx, args[0]);
    if (a.error) {
        return Check::of(a.error);
    }
    const Target b = targetOf(ctx, args[1]);
    if (b.error) {
        return Check::of(b.error);
    }
    const Rect ra = a.ui->placement(*a.widget).rect, rb = b.ui->placement(*b.widget).rect;
    Check c;
    c.holds = !overlaps(ra, rb);
    c.found = describe(ra) + " and " + describe(rb) + " overlap";
    return c;
}

StepResult screenshot(ScenarioContext& ctx, Args args) {
    auto* capture = ctx.runtime().findService<ScreenCapture>();
    if (!capture) {
        return StepResult::ok(); // Headless: the same scenario runs, without pictures.
    }
    std::filesystem::path file = args[0].text;
    if (file.is_relative() && !ctx.folder().empty()) {
        file = ctx.folder() / file;
    }
    if (!capture->capture(file)) {
        return StepResult::failed("cannot write the picture " + file.string());
    }
    return StepResult::ok();
}

void addLayoutScenario(ScenarioExtensions& x) {
    x.addCommand("tap", {1, 1, tap});
    x.addCommand("swipe", {3, 4, swipe, checkSwipe});
    x.addCommand("screenshot", {1, 1, screenshot});
    x.addExpectation("rect", {5, 6, expectRect, checkRect});
    x.addExpectation("guirect", {5, 6, expectGuiRect, checkRect});
    x.addExpectation("onscreen", {1, 1, [](ScenarioContext& ctx, Args args) {
                                      return expectOnscreen(ctx, args, true);
                                  }});
    x.addExpectation("offscreen", {1, 1, [](ScenarioContext& ctx, Args args) {
                                       return expectOnscreen(ctx, args, false);
                                   }});
    x.addExpectation("apart", {2, 2, expectApart});
}

const ScenarioRegistration registration(addLayoutScenario);

} // namespace
} // namespace canopy
