#include "app/AutoplayHost.hpp"

#include "app/GameRuntime.hpp"
#include "app/PhaseReport.hpp"
#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/Bot.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Recording.hpp"
#include "app/autoplay/Scoreboard.hpp"
#include "app/autoplay/Walkthrough.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/SavedKeys.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <system_error>

namespace canopy {

namespace {

/// A level has at most its longest countdown, five minutes, plus the menus around it.
constexpr double kSecondsPerLevel = 420;

/// A fresh store of its own for the run, removed at the end; or the command line's folder.
class RunFolder {
public:
    explicit RunFolder(const CommandLine& cl) {
        if (cl.dataDir) {
            dir_ = *cl.dataDir;
            return;
        }
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        char name[] = "canopy-autoplay-XXXXXX";
        std::string pattern = (base / name).string();
        if (const char* made = mkdtemp(pattern.data())) {
            dir_ = made;
            owned_ = true;
        }
    }
    ~RunFolder() {
        if (owned_) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    bool owned_ = false;
};

struct RunSetup {
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;
    std::optional<autoplay::LevelSpan> levels;
    int width = 1280;
    int height = 720;
};

/// The headless stage: a runtime of its own, each frame run at once, nothing shown.
class HeadlessStage : public AutoplayStage {
public:
    Runtime* open(const RuntimeOptions& options, int width, int height) override {
        runtime_ = createGameRuntime(options);
        runtime_->app().setScreenSize(width, height);
        return runtime_.get();
    }
    bool frame(double dt) override {
        runtime_->frame(dt);
        return true;
    }
    void close() override { runtime_.reset(); }

private:
    std::unique_ptr<Runtime> runtime_;
};

/// Closes the stage when the run ends, before its folder is removed.
class StageGuard {
public:
    explicit StageGuard(AutoplayStage& stage) : stage_(stage) {}
    ~StageGuard() { stage_.close(); }
    StageGuard(const StageGuard&) = delete;
    StageGuard& operator=(const StageGuard&) = delete;

private:
    AutoplayStage& stage_;
};

/// Opens the stage on the run's store, writes the unlock keys of `--levels` and builds the
/// first scene. The screen is what the stage opened (a window may differ from the size asked).
/// Null when it cannot start, with `status` 3 when the stage did not open, else 2.
Runtime* startRuntime(const CommandLine& cl, RunSetup& setup, const std::filesystem::path& dataDir,
                      AutoplayStage& stage, int& status) {
    RuntimeOptions options = runtimeOptionsFor(cl, dataDir);
    options.seed = setup.seed;
    Runtime* runtime = stage.open(options, setup.width, setup.height);
    status = runtime ? 2 : 3;
    if (!runtime) {
        return nullptr;
    }
    setup.width = runtime->app().screenWidth();
    setup.height = runtime->app().screenHeight();
    if (setup.levels) {
        // As a saved game holds them: the unlock flags of levels two to the last, nothing more.
        for (int level = 2; level <= setup.levels->last; ++level) {
            runtime->store().setInt(SavedKeys::kLevelUnlocks[static_cast<std::size_t>(level - 2)],
                                    1);
        }
        runtime->store().commit();
    }
    if (!runtime->scenes().load(0)) {
        std::fprintf(stderr, "canopy: no first scene to play from\n");
        return nullptr;
    }
    runtime->frame(0);
    return runtime;
}

/// The first level from `span.first` on that the walkthrough does not cover: the bot plays
/// the levels before it.
int firstUncovered(const autoplay::LevelSpan& span) {
    int level = span.first;
    while (level <= span.last && autoplay::walkOf(level)) {
        ++level;
    }
    return level;
}

/// Lists the span's levels from `from` on as not played; the run does not pass.
int listNotPlayed(int from, int last) {
    for (int level = from; level <= last; ++level) {
        std::printf("%-6d not played: the walkthrough does not cover it yet\n", level);
    }
    return 1;
}

/// CANOPY_BOT_TRACE=N: every N frames, what the bot sees (the shown widgets, the level's
/// objects and the player), on the error stream.
void traceSight(const PlayerView& view, long long frame) {
    std::fprintf(stderr, "frame %lld\n", frame);
    for (const SeenWidget& w : view.widgets()) {
        std::fprintf(stderr, "  %s '%s' %d %.2f\n", w.path.c_str(), w.text.c_str(),
                     w.interactable ? 1 : 0, w.fill);
    }
    for (const SeenObject& o : view.objects()) {
        if (o.path.starts_with("Levels/") && o.path.find('/', 7) != std::string::npos &&
            std::count(o.path.begin(), o.path.end(), '/') == 2) {
            std::fprintf(stderr, "  obj %s %.1f %.1f %.1f fwd %.2f %.2f %.2f\n", o.path.c_str(),
                         o.position.x, o.position.y, o.position.z, o.forward.x, o.forward.y,
                         o.forward.z);
        }
    }
    if (const auto me = view.object("PlayerHolder/Player")) {
        std::fprintf(stderr, "  me %.1f %.1f yaw %.0f\n", me->position.x, me->position.z, me->yaw);
    }
}

/// Plays frames until the run is over: `think` sets what the source holds, then the relay,
/// the recorder and the frame. Prints the table and answers the exit status.
int playFrames(Runtime& runtime, AutoplayStage& stage, const RunSetup& setup,
               const std::function<bool()>& think, const std::function<const InputSample&()>& held,
               const std::function<void(const InputSample&)>& record) {
    const autoplay::LevelSpan span = setup.levels.value_or(autoplay::LevelSpan{});
    const int covered = firstUncovered(span);
    const int count = covered - span.first;
    const PlayerView view(runtime);
    PointerRelay relay(runtime);
    PhaseReport report(runtime); // CANOPY_PHASE_TIMES=FILE: where the frames' time went.
    autoplay::Scoreboard board(span.first);
    std::puts(autoplay::tableHeader().c_str());
    if (count == 0) {
        return listNotPlayed(covered, span.last);
    }
    const char* traceText = std::getenv("CANOPY_BOT_TRACE");
    const long long trace = traceText ? std::atoll(traceText) : 0;
    const long long limit = static_cast<long long>(kSecondsPerLevel * count / setup.dt);
    for (long long frame = 0; frame < limit; ++frame) {
        if (!report.bot(think)) {
            break;
        }
        relay.forward(held());
        record(held());
        if (!report.frame([&] { return stage.frame(setup.dt); })) {
            std::fprintf(stderr, "canopy: the window was closed at level %d\n",
                         span.first + static_cast<int>(board.results().size()));
            return 1;
        }
        if (trace > 0 && frame % trace == 0) {
            traceSight(view, frame);
        }
        if (report.bot([&] { return board.watch(view); })) {
            const autoplay::LevelResult& r = board.results().back();
            std::puts(autoplay::tableLine(r).c_str());
            std::fflush(stdout);
            if (r.outcome != autoplay::LevelOutcome::Completed) {
                return 1;
            }
            if (static_cast<int>(board.results().size()) == count) {
                return covered > span.last ? 0 : listNotPlayed(covered, span.last);
            }
        }
    }
    std::fprintf(stderr, "canopy: the run stopped at level %d before its end panel\n",
                 span.first + static_cast<int>(board.results().size()));
    return 1;
}

} // namespace

int runAutoplay(const CommandLine& cl, AutoplayStage* stage) {
    RunFolder folder(cl);
    if (folder.dir().empty()) {
        std::fprintf(stderr, "canopy: no temporary folder for the bot's store\n");
        return 2;
    }
    RunSetup setup{cl.seed, cl.dt, cl.levels, cl.screenWidth, cl.screenHeight};
    std::ofstream out;
    if (cl.record) {
        out.open(*cl.record);
        if (!out) {
            std::fprintf(stderr, "canopy: cannot write the recording %s\n",
                         cl.record->string().c_str());
            return 2;
        }
    }
    HeadlessStage headless;
    AutoplayStage& on = stage ? *stage : headless;
    const StageGuard guard(on);
    int status = 0;
    Runtime* runtime = startRuntime(cl, setup, folder.dir(), on, status);
    if (!runtime) {
        return status;
    }
    if (out) {
        autoplay::writeHeader(out, {setup.seed, setup.dt, setup.levels, setup.width, setup.height});
    }
    auto& input = static_cast<autoplay::BotInput&>(runtime->service<TouchControls>().addSource(
        std::make_unique<autoplay::BotInput>(setup.dt)));
    const PlayerView view(*runtime);
    autoplay::Bot bot(setup.levels ? setup.levels->first : 1, setup.dt);
    if (cl.dataDir) {
        // Not a new game: the bot reads its cash in the shop before its first level.
        bot.playsSavedGame();
    }
    return playFrames(
        *runtime, on, setup,
        [&] {
            bot.think(view, input);
            return true;
        },
        [&]() -> const InputSample& { return input.held(); },
        [&](const InputSample& held) {
            if (out) {
                autoplay::writeFrame(out, held);
            }
        });
}

int runReplay(const CommandLine& cl, AutoplayStage* stage) {
    std::ifstream in(*cl.replay);
    if (!in) {
        std::fprintf(stderr, "canopy: cannot read the recording %s\n", cl.replay->string().c_str());
        return 2;
    }
    autoplay::RecordingRead read = autoplay::readRecording(in);
    if (!read.recording) {
        std::fprintf(stderr, "canopy: not a recording: %s: %s\n", cl.replay->string().c_str(),
                     read.error.c_str());
        return 2;
    }
    const autoplay::RecordingHeader& h = read.recording->header;
    RunFolder folder(cl);
    if (folder.dir().empty()) {
        std::fprintf(stderr, "canopy: no temporary folder for the replay's store\n");
        return 2;
    }
    RunSetup setup{h.seed, h.frameTime, h.levels, h.screenWidth, h.screenHeight};
    HeadlessStage headless;
    AutoplayStage& on = stage ? *stage : headless;
    const StageGuard guard(on);
    int status = 0;
    Runtime* runtime = startRuntime(cl, setup, folder.dir(), on, status);
    if (!runtime) {
        return status;
    }
    if (setup.width != h.screenWidth || setup.height != h.screenHeight) {
        // The pointer's places were recorded on the recording's screen.
        std::fprintf(stderr, "canopy: the recording's screen is %dx%d, this one %dx%d\n",
                     h.screenWidth, h.screenHeight, setup.width, setup.height);
        return 2;
    }
    auto& input = static_cast<autoplay::ReplayInput&>(runtime->service<TouchControls>().addSource(
        std::make_unique<autoplay::ReplayInput>(std::move(read.recording->frames))));
    return playFrames(
        *runtime, on, setup, [&] { return !input.finished(); },
        [&]() -> const InputSample& { return input.held(); }, [](const InputSample&) {});
}

} // namespace canopy
