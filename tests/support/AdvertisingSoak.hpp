#pragma once
// A soak of the advertising flows, played as a restless player plays them: through the
// menus, the shop and the garage into levels that end by time-up (lingering behind the
// panel), failure, completion or the pause menu's way out, restarting and leaving again,
// closing every advertisement with its X after a while. It taps what is on the screen through
// the host (the headless pointer path or a window's clicks), standing in by calls only for a
// level's own ends (the countdown's last second, the quicksand, the finish), as scenarios
// do. On every frame it checks what a player would notice: never two advertisements at once,
// none coming up without a moment of the game flow that asks for one, and loads asked for in
// bounds while nothing happens. Seeded, so a failing run repeats.

#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Interface.hpp"
#include "session/GameManager.hpp"
#include "session/TimeManager.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace canopy::test {

/// What the soak plays through: the runtime, one frame, and a finger on the screen.
struct SoakHost {
    std::function<Runtime&()> runtime;
    std::function<void()> frame;
    /// A finger's press and release at a screen point, done by the next frame.
    std::function<void(Vector2)> tap;
};

struct SoakReport {
    long frames = 0;
    int moments = 0; // Taps and the game's own ends (a time-up) that may ask for an ad.
    int adverts = 0; // Full-screen advertisements that came up.
    int closes = 0;  // Taps on an advertisement's X.
    int timeUps = 0; // Lingers behind the time-up panel.
    int levels = 0;  // Briefings passed.
    int shopVisits = 0;
    std::vector<std::string> faults; // What a player would have noticed, with the frame.
    std::map<AdSlot, int> loadRequests;
};

class AdvertisingSoak {
public:
    /// Frames an advertisement may come up after the moment that asked for it: a tap's
    /// release, the scene switch it asks for and the new scene's start.
    static constexpr long kMomentFrames = 6;
    /// Loads of one network asked for while the player lingers `seconds` behind the time-up
    /// panel with no new moment: the first, then retries of a growing delay.
    static int lingerBound(double seconds) {
        return 2 + static_cast<int>(std::ceil(std::log2(1.0 + seconds)));
    }

    AdvertisingSoak(SoakHost host, std::uint32_t seed) : host_(std::move(host)), random_(seed) {}

    SoakReport run(double seconds) {
        const long frames = std::lround(seconds * 60.0);
        for (long f = 0; f < frames; ++f) {
            act();
            host_.frame();
            ++report_.frames;
            check();
        }
        AdNetworks& ads = host_.runtime().service<AdNetworks>();
        for (const auto& [slot, name] : kAdSlotNames) {
            report_.loadRequests[slot] = ads.loadRequests(slot);
        }
        return report_;
    }

private:
    Runtime& rt() { return host_.runtime(); }
    AdNetworks& ads() { return rt().service<AdNetworks>(); }

    int chance(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    long framesOf(double low, double high) {
        return std::lround(std::uniform_real_distribution<double>(low, high)(random_) * 60.0);
    }
    bool shown(const char* path) { return rt().find(path) != nullptr; }
    std::string scene() { return rt().scenes().activeSceneName(); }

    /// The part of the button at `path` a finger can reach; empty when it is not shown or
    /// scrolled out of sight.
    std::optional<Rect> reachable(const std::string& path) {
        SceneObject* o = rt().find(path);
        Interface* ui = rt().findService<Interface>();
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b || !ui || !b->interactable()) {
            return std::nullopt;
        }
        const Rect r = ui->placement(*b).visible;
        return r.width > 0 && r.height > 0 ? std::optional<Rect>(r) : std::nullopt;
    }

    /// Taps the middle of the button at `path`; false when it cannot be reached.
    bool tap(const std::string& path) {
        const auto r = reachable(path);
        if (!r) {
            return false;
        }
        host_.tap({r->x + r->width / 2, r->y + r->height / 2});
        moment();
        return true;
    }
    void moment() {
        lastMoment_ = report_.frames;
        ++report_.moments;
    }

    void act() {
        if (auto overlay = ads().topOverlay()) {
            if (closeIn_ < 0) {
                closeIn_ = framesOf(0.2, 4.0); // Reading it, looking for the X.
            } else if (closeIn_-- == 0) {
                const Rect x = AdNetworks::closeControlRect(rt().service<Interface>().safeArea());
                host_.tap({x.x + x.width / 2, x.y + x.height / 2});
                ++report_.closes;
                closeIn_ = -1;
            }
            return;
        }
        if (waitFor_ > 0) {
            --waitFor_;
            return;
        }
        if (scene() == "gameplay") {
            playLevel();
        } else if (scene() == "AllScenes") {
            browseHub();
        } else if (scene() == "shop") {
            tap("Shop/Back");
            waitFor_ = framesOf(0.5, 2);
        } else if (scene() == "startMenu") {
            tap("Menu/Play");
            waitFor_ = framesOf(0.5, 2);
        }
    }

    void browseHub() {
        waitFor_ = framesOf(0.3, 2.5);
        if (shown("Hub/MainMenu")) {
            tap(chance(0, 2) == 0 ? "Hub/MainMenu/Shop" : "Hub/MainMenu/Play");
        } else if (shown("Hub/Shop")) {
            ++report_.shopVisits;
            const int pick = chance(0, 3);
            tap(pick == 0   ? "Hub/Shop/Back"
                : pick == 1 ? "Hub/Shop/Items/Sword/Buy"
                            : "Hub/Shop/Vehicles/Descriptions/Jeep/Choose");
        } else if (shown("Hub/LevelSelection")) {
            const int pick = chance(0, 5);
            if (pick == 0) {
                tap("Hub/LevelSelection/Shop");
            } else if (pick == 1) {
                tap("Hub/LevelSelection/Back");
            } else {
                playALevel();
            }
        }
    }

    /// One of the unlocked levels the row shows.
    void playALevel() {
        std::vector<std::string> open;
        for (int level = 1; level <= 10; ++level) {
            const std::string path = "Hub/LevelSelection/Row/Level" + std::to_string(level);
            if (reachable(path)) {
                open.push_back(path);
            }
        }
        if (!open.empty()) {
            tap(open[static_cast<std::size_t>(chance(0, static_cast<int>(open.size()) - 1))]);
        }
    }

    void playLevel() {
        if (shown("GameManager/TimesUp")) {
            // Behind the time-up panel the countdown asks again on every frame.
            if (lingerStart_ < 0) {
                lingerStart_ = report_.frames;
                lingerRequests_ = requestsNow();
                waitFor_ = framesOf(5, 40);
                ++report_.timeUps;
                return;
            }
            checkLinger();
            lingerStart_ = -1;
            tap(chance(0, 1) == 0 ? "GameManager/TimesUp/Restart" : "GameManager/TimesUp/Menu");
            waitFor_ = framesOf(0.5, 2);
        } else if (shown("GameManager/Failed")) {
            tap(chance(0, 1) == 0 ? "GameManager/Failed/Restart" : "GameManager/Failed/Menu");
            waitFor_ = framesOf(0.5, 2);
        } else if (shown("GameManager/Complete")) {
            const int pick = chance(0, 2);
            tap(pick == 0   ? "GameManager/Complete/Next"
                : pick == 1 ? "GameManager/Complete/Restart"
                            : "GameManager/Complete/Menu");
            waitFor_ = framesOf(0.5, 2);
        } else if (shown("GameManager/Pause")) {
            const int pick = chance(0, 2);
            tap(pick == 0   ? "GameManager/Pause/Resume"
                : pick == 1 ? "GameManager/Pause/Restart"
                            : "GameManager/Pause/Menu");
            waitFor_ = framesOf(0.5, 2);
        } else if (shown("GameManager/Objective")) {
            ++report_.levels;
            tap("GameManager/Objective/Start");
            waitFor_ = framesOf(0.5, 3);
        } else if (shown("GameManager/PauseButton")) {
            endTheLevel();
        }
    }

    /// In play: the countdown runs out (the last seconds of it), the level fails, completes,
    /// or the player pauses.
    void endTheLevel() {
        GameManager* game = rt().findComponent<GameManager>();
        const int pick = chance(0, 9);
        if (pick < 5) {
            TimeManager::maxTime = std::min(TimeManager::maxTime, 1.0f);
            waitFor_ = framesOf(1.5, 2);
        } else if (pick < 7 && game) {
            RuntimeInternals(rt()).callOperation(*game, "levelFailed"); // Into the quicksand.
            moment();
            waitFor_ = framesOf(1, 6);
        } else if (pick < 8 && game) {
            RuntimeInternals(rt()).callOperation(*game, "levelComplete"); // Over the line.
            moment();
            waitFor_ = framesOf(1, 6);
        } else {
            tap("GameManager/PauseButton");
            waitFor_ = framesOf(0.5, 3);
        }
    }

    std::map<AdSlot, int> requestsNow() {
        std::map<AdSlot, int> now;
        for (const auto& [slot, name] : kAdSlotNames) {
            now[slot] = ads().loadRequests(slot);
        }
        return now;
    }

    void checkLinger() {
        const double seconds = static_cast<double>(report_.frames - lingerStart_) / 60.0;
        for (const auto& [slot, count] : requestsNow()) {
            const int asked = count - lingerRequests_[slot];
            if (asked > lingerBound(seconds) && slot != AdSlot::PrimaryBanner) {
                fault(std::to_string(asked) + " loads of " +
                      std::string(adNameOf(kAdSlotNames, slot)) + " asked for in " +
                      std::to_string(seconds) + " s behind the time-up panel");
            }
        }
    }

    void check() {
        const std::vector<AdOverlay> open = ads().openOverlays();
        if (open.size() > 1) {
            fault(std::to_string(open.size()) + " advertisements at once");
        }
        if (shown("GameManager/TimesUp") && !timesUpShown_) {
            moment(); // The countdown's end asks for the failure advertisement.
        }
        timesUpShown_ = shown("GameManager/TimesUp");
        for (const AdOverlay& o : open) {
            if (o.id <= lastOverlay_) {
                continue;
            }
            lastOverlay_ = o.id;
            ++report_.adverts;
            if (report_.frames - lastMoment_ > kMomentFrames) {
                fault("an advertisement of " + std::string(adNameOf(kAdSlotNames, o.slot)) +
                      " came up with no moment that asks for one (the last was at frame " +
                      std::to_string(lastMoment_) + ")");
            }
        }
    }

    void fault(const std::string& what) {
        if (report_.faults.size() < 20) {
            report_.faults.push_back("frame " + std::to_string(report_.frames) + " in " + scene() +
                                     ": " + what);
        }
    }

    SoakHost host_;
    std::mt19937 random_;
    SoakReport report_;
    long waitFor_ = 0;
    long closeIn_ = -1;
    long lastMoment_ = 0;
    std::uint64_t lastOverlay_ = 0;
    bool timesUpShown_ = false;
    long lingerStart_ = -1;
    std::map<AdSlot, int> lingerRequests_;
};

} // namespace canopy::test
