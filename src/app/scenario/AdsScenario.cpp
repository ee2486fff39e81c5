// Scenario commands of the advertising networks. Under the scenario runner no load completes
// on its own; these lines play the networks' side between frames, and the callbacks they
// cause run at once, on the main thread:
//
//     network NAME loaded            the pending load succeeds
//     network NAME failed "TEXT"     the pending load fails with that message
//     network NAME fill on|off       from the next frame on, loads succeed by themselves
//     network NAME EVENT             a callback of the shown or current ad
//     expect shown NAME N            shows that displayed an ad (primary-banner: banners made)
//     expect overlay NAME|none       the network of the top full-screen ad
//
// NAME: primary-banner, primary-interstitial, primary-rewarded, video, second, third, cached.
// EVENT: opened, started, closed, clicked, impression, left, destroyed, rewarded, and for
// video the show results finished, skipped, failed.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {
namespace {

std::string slotList() {
    std::string all;
    for (const auto& [slot, name] : kAdSlotNames) {
        all += (all.empty() ? "" : ", ") + std::string(name);
    }
    return all;
}

std::optional<AdSlot> readSlot(const ScenarioToken& token) {
    return token.quoted ? std::nullopt : adValueOf(kAdSlotNames, token.text);
}

StepResult outcome(const std::string& problem) {
    return problem.empty() ? StepResult::ok() : StepResult::failed(problem);
}

StepResult runNetwork(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const auto slot = readSlot(args[0]);
    if (!slot) {
        return StepResult::malformed("network needs one of " + slotList());
    }
    AdNetworks* ads = ctx.runtime().findService<AdNetworks>();
    if (!ads) {
        return StepResult::failed("the runtime has no advertising networks");
    }
    const std::string& what = args[1].text;
    const bool textGiven = args.size() == 3;
    if (what == "loaded" && !textGiven) {
        return outcome(ads->completeLoad(*slot, true, {}));
    }
    if (what == "failed" && textGiven) {
        if (!args[2].quoted) {
            return StepResult::malformed("the failure message is a quoted text");
        }
        return outcome(ads->completeLoad(*slot, false, args[2].text));
    }
    if (what == "failed" && *slot != AdSlot::Video) {
        return StepResult::malformed("network NAME failed \"TEXT\"");
    }
    if (what == "fill") {
        if (!textGiven || args[2].quoted || (args[2].text != "on" && args[2].text != "off")) {
            return StepResult::malformed("network NAME fill on|off");
        }
        ads->setFill(*slot, args[2].text == "on");
        return StepResult::ok();
    }
    const auto event = args[1].quoted ? std::nullopt : adValueOf(kAdEventNames, what);
    if (!event || textGiven) {
        return StepResult::malformed("network NAME loaded | failed \"TEXT\" | fill on|off | EVENT");
    }
    if (!AdNetworks::hasEvent(*slot, *event)) {
        return StepResult::malformed(args[0].text + " has no " + what + " callback");
    }
    return outcome(ads->deliver(*slot, *event));
}

Check checkShown(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const auto slot = readSlot(args[0]);
    const auto expected = ScenarioContext::readInt(args[1]);
    if (!slot || !expected) {
        return Check::malformed("expect shown NAME N, NAME one of " + slotList());
    }
    AdNetworks* ads = ctx.runtime().findService<AdNetworks>();
    if (!ads) {
        return Check::failed("the runtime has no advertising networks");
    }
    Check c;
    const int shown = ads->shownCount(*slot);
    c.holds = shown == *expected;
    c.found = std::to_string(shown);
    return c;
}

Check checkOverlay(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const bool none = !args[0].quoted && args[0].text == "none";
    const auto slot = readSlot(args[0]);
    if (!none && !slot) {
        return Check::malformed("expect overlay none, or one of " + slotList());
    }
    AdNetworks* ads = ctx.runtime().findService<AdNetworks>();
    if (!ads) {
        return Check::failed("the runtime has no advertising networks");
    }
    const auto top = ads->topOverlay();
    Check c;
    c.holds = none ? !top : top && top->slot == *slot;
    c.found = top ? std::string(adNameOf(kAdSlotNames, top->slot)) : "none";
    return c;
}

const ScenarioRegistration registration([](ScenarioExtensions& x) {
    x.addCommand("network", {2, 3, runNetwork});
    x.addExpectation("shown", {2, 2, checkShown});
    x.addExpectation("overlay", {1, 1, checkOverlay});
});

} // namespace
} // namespace canopy
