#include "app/AutoplayRun.hpp"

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

/// What one run plays through: the screen the bot reads, the relay, the measuring, the
/// scoreboard and where the run stands.
struct Play {
    Play(Runtime& runtime, const RunSetup& setup)
        : view(runtime), relay(runtime), report(runtime),
          span(setup.levels.value_or(autoplay::LevelSpan{})), board(span.first) {
        // The bot plays the levels its walkthrough covers, from the first on; the rest of the
        // span is listed as not played, and the run does not pass.
        covered = span.first;
        while (covered <= span.last && autoplay::walkOf(covered)) {
            ++covered;
        }
        const int count = covered - span.first;
        limit = static_cast<long long>(kSecondsPerLevel * count / setup.dt);
        const char* traceText = std::getenv("CANOPY_BOT_TRACE");
        trace = traceText ? std::atoll(traceText) : 0;
    }
    int count() const { return covered - span.first; }
    int notPlayed() const {
        for (int level = covered; level <= span.last; ++level) {
            std::printf("%-6d not played: the walkthrough does not cover it yet\n", level);
        }
        return 1;
    }
    int levelNow() const { return span.first + static_cast<int>(board.results().size()); }

    const PlayerView view;
    PointerRelay relay;
    PhaseReport report; // CANOPY_PHASE_TIMES=FILE: where the frames' time went.
    autoplay::LevelSpan span;
    autoplay::Scoreboard board;
    int covered = 0;
    long long limit = 0;
    long long trace = 0;
    long long frame = 0;
    bool started = false;
};

} // namespace

struct AutoplayRun::State {
    State(const CommandLine& cl, AutoplayStage& on) : folder(cl), stage(on) {}

    RunFolder folder;
    AutoplayStage& stage;
    RunSetup setup;
    std::ofstream out;
    Runtime* runtime = nullptr;
    std::unique_ptr<autoplay::Bot> bot;
    autoplay::BotInput* botInput = nullptr;
    autoplay::ReplayInput* replayInput = nullptr;
    std::unique_ptr<Play> play;

    bool think() {
        if (bot) {
            bot->think(play->view, *botInput);
            return true;
        }
        return !replayInput->finished();
    }
    const InputSample& held() const { return bot ? botInput->held() : replayInput->held(); }
    bool frame(int& status);
    bool finish(int& status);
};

/// One frame: the bot thinks (or the replay reads on), the relay, the recorder, the frame,
/// then the scoreboard. True when the run is over.
bool AutoplayRun::State::frame(int& status) {
    Play& p = *play;
    if (p.frame >= p.limit || !p.report.bot([&] { return think(); })) {
        std::fprintf(stderr, "canopy: the run stopped at level %d before its end panel\n",
                     p.levelNow());
        status = 1;
        return true;
    }
    p.relay.forward(held());
    if (out) {
        autoplay::writeFrame(out, held());
    }
    if (!p.report.frame([&] { return stage.frame(setup.dt); })) {
        std::fprintf(stderr, "canopy: the window was closed at level %d\n", p.levelNow());
        status = 1;
        return true;
    }
    if (p.trace > 0 && p.frame % p.trace == 0) {
        traceSight(p.view, p.frame);
    }
    ++p.frame;
    return p.report.bot([&] { return p.board.watch(p.view); }) && finish(status);
}

/// An end panel appeared: its line of the table. True when the run is over.
bool AutoplayRun::State::finish(int& status) {
    const autoplay::LevelResult& r = play->board.results().back();
    std::puts(autoplay::tableLine(r).c_str());
    std::fflush(stdout);
    if (r.outcome != autoplay::LevelOutcome::Completed) {
        status = 1;
        return true;
    }
    if (static_cast<int>(play->board.results().size()) == play->count()) {
        status = play->covered > play->span.last ? 0 : play->notPlayed();
        return true;
    }
    return false;
}

AutoplayRun::AutoplayRun(std::unique_ptr<State> state) : state_(std::move(state)) {}

AutoplayRun::~AutoplayRun() {
    state_->play.reset(); // Its report is written while the runtime still stands.
    state_->stage.close();
}

std::unique_ptr<AutoplayRun> AutoplayRun::startBot(const CommandLine& cl, AutoplayStage& stage,
                                                   int& status) {
    auto s = std::make_unique<State>(cl, stage);
    if (s->folder.dir().empty()) {
        std::fprintf(stderr, "canopy: no temporary folder for the bot's store\n");
        status = 2;
        return nullptr;
    }
    s->setup = {cl.seed, cl.dt, cl.levels, cl.screenWidth, cl.screenHeight};
    if (cl.record) {
        s->out.open(*cl.record);
        if (!s->out) {
            std::fprintf(stderr, "canopy: cannot write the recording %s\n",
                         cl.record->string().c_str());
            status = 2;
            return nullptr;
        }
    }
    std::unique_ptr<AutoplayRun> run(new AutoplayRun(std::move(s)));
    State& r = *run->state_;
    r.runtime = startRuntime(cl, r.setup, r.folder.dir(), stage, status);
    if (!r.runtime) {
        return nullptr;
    }
    const RunSetup& setup = r.setup;
    if (r.out) {
        autoplay::writeHeader(r.out,
                              {setup.seed, setup.dt, setup.levels, setup.width, setup.height});
    }
    r.botInput = &static_cast<autoplay::BotInput&>(r.runtime->service<TouchControls>().addSource(
        std::make_unique<autoplay::BotInput>(setup.dt)));
    r.bot = std::make_unique<autoplay::Bot>(setup.levels ? setup.levels->first : 1, setup.dt);
    if (cl.dataDir) {
        // Not a new game: the bot reads its cash in the shop before its first level.
        r.bot->playsSavedGame();
    }
    r.play = std::make_unique<Play>(*r.runtime, setup);
    return run;
}

std::unique_ptr<AutoplayRun> AutoplayRun::startReplay(const CommandLine& cl, AutoplayStage& stage,
                                                      int& status) {
    status = 2;
    std::ifstream in(*cl.replay);
    if (!in) {
        std::fprintf(stderr, "canopy: cannot read the recording %s\n", cl.replay->string().c_str());
        return nullptr;
    }
    autoplay::RecordingRead read = autoplay::readRecording(in);
    if (!read.recording) {
        std::fprintf(stderr, "canopy: not a recording: %s: %s\n", cl.replay->string().c_str(),
                     read.error.c_str());
        return nullptr;
    }
    const autoplay::RecordingHeader& h = read.recording->header;
    auto s = std::make_unique<State>(cl, stage);
    if (s->folder.dir().empty()) {
        std::fprintf(stderr, "canopy: no temporary folder for the replay's store\n");
        return nullptr;
    }
    s->setup = {h.seed, h.frameTime, h.levels, h.screenWidth, h.screenHeight};
    std::unique_ptr<AutoplayRun> run(new AutoplayRun(std::move(s)));
    State& r = *run->state_;
    r.runtime = startRuntime(cl, r.setup, r.folder.dir(), stage, status);
    if (!r.runtime) {
        return nullptr;
    }
    if (r.setup.width != h.screenWidth || r.setup.height != h.screenHeight) {
        // The pointer's places were recorded on the recording's screen.
        std::fprintf(stderr, "canopy: the recording's screen is %dx%d, this one %dx%d\n",
                     h.screenWidth, h.screenHeight, r.setup.width, r.setup.height);
        status = 2;
        return nullptr;
    }
    r.replayInput =
        &static_cast<autoplay::ReplayInput&>(r.runtime->service<TouchControls>().addSource(
            std::make_unique<autoplay::ReplayInput>(std::move(read.recording->frames))));
    r.play = std::make_unique<Play>(*r.runtime, r.setup);
    return run;
}

bool AutoplayRun::step(int& status) {
    State& s = *state_;
    if (!s.play->started) {
        s.play->started = true;
        std::puts(autoplay::tableHeader().c_str());
        if (s.play->count() == 0) {
            status = s.play->notPlayed();
            return true;
        }
    }
    return s.frame(status);
}

} // namespace canopy
