// The bot's campaign, run as a player's phone would run it: the game's own executable in a
// child process, headless, from a fresh store.
//
// BM_Campaign: the whole `canopy --headless --autoplay` (targets: at least 50x real time,
// that is the frames' game time against the child's wall-clock time, and a peak resident set
// under 100 MB). The child is given CANOPY_PHASE_TIMES, so it writes where its frames' time
// went (see src/app/PhaseReport.hpp); the shares of physics, navigation, animation, the
// interface passes and the bot are of the time in the bot's loop (its frames, and the bot's
// thinking and scoreboard between them). What the bot played, levels and frames, is in the label
// and the counters: a level its walkthrough does not cover yet is listed as not played and left
// out.
//
// BM_LevelFrame/N: `--levels N`, the runtime's headless frame while the gameplay scene runs
// (targets for the heaviest level: a median of at most 1 ms and a p99 of at most 4 ms). The
// benchmark's time is the median frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace canopy {
namespace {

constexpr double kFrameTime = 1.0 / 60.0;

/// One line of the bot's table.
struct TableLine {
    int level = 0;
    std::string result; // "completed", "failed", "time up", or "not played".
    std::string line;   // The whole line, as printed.
};

/// One frame of the bot's loop, from the child's report.
struct FrameLine {
    std::string scene;
    double frameMicros = 0;
    double botMicros = 0;
};

/// What a child run left: its exit, its wall time, its peak resident set, its table and its
/// phase report.
struct ChildRun {
    int exitStatus = -1;
    double wallSeconds = 0;
    double peakResidentMiB = 0;
    std::vector<TableLine> table;
    std::map<std::string, double> figures; // "figure seconds" lines of the report.
    std::vector<FrameLine> frames;
    std::string error; // Why the run gave nothing to measure.

    double figure(const std::string& name) const {
        const auto it = figures.find(name);
        return it == figures.end() ? 0 : it->second;
    }
    /// Every service's time in that phase, or every phase of that service ("*" for either).
    double service(const std::string& name, const std::string& phase) const {
        double sum = 0;
        for (const auto& [key, seconds] : figures) {
            if (!key.starts_with("service.")) {
                continue;
            }
            const std::size_t dot = key.find('.', 8);
            const std::string svc = key.substr(8, dot - 8);
            const std::string ph = key.substr(dot + 1);
            if ((name == "*" || name == svc) && (phase == "*" || phase == ph)) {
                sum += seconds;
            }
        }
        return sum;
    }
};

std::vector<TableLine> readTable(const std::filesystem::path& file) {
    std::vector<TableLine> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        TableLine t;
        t.line = line;
        if (!(words >> t.level)) {
            continue; // The header.
        }
        std::string word;
        words >> word;
        t.result = word == "time" ? "time up" : word == "not" ? "not played" : word;
        lines.push_back(t);
    }
    return lines;
}

void readReport(const std::filesystem::path& file, ChildRun& run) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "frame") {
            FrameLine f;
            words >> f.scene >> f.frameMicros >> f.botMicros;
            run.frames.push_back(f);
        } else {
            double value = 0;
            words >> value;
            run.figures[name] = value;
        }
    }
}

/// Runs the game's executable with `args`, its table to a file, its log thrown away, and
/// CANOPY_PHASE_TIMES naming the report file.
ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    const std::string tag = std::to_string(getpid());
    const std::filesystem::path tableFile = dir / ("canopy-bench-table-" + tag + ".txt");
    const std::filesystem::path reportFile = dir / ("canopy-bench-phases-" + tag + ".txt");
    std::filesystem::remove(reportFile, ec);

    std::vector<std::string> argStrings = {CANOPY_EXE_BENCH, "--headless", "--asset-dir",
                                           CANOPY_ASSET_DIR_BENCH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"CANOPY_PHASE_TIMES=" + reportFile.string()};
    for (char** e = environ; *e; ++e) {
        if (!std::string_view(*e).starts_with("CANOPY_PHASE_TIMES=")) {
            envStrings.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, tableFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux: KiB.
    run.table = readTable(tableFile);
    readReport(reportFile, run);
    std::filesystem::remove(tableFile, ec);
    std::filesystem::remove(reportFile, ec);
    if (run.exitStatus < 0) {
        run.error = "the game's executable did not exit normally";
    } else if (run.figures.empty()) {
        run.error = "the game's executable wrote no phase times";
    }
    return run;
}

/// "1-3 completed, 4-10 not played": the table, runs of one result folded.
std::string describeTable(const std::vector<TableLine>& table) {
    std::string text;
    for (std::size_t i = 0; i < table.size();) {
        std::size_t j = i;
        while (j + 1 < table.size() && table[j + 1].result == table[i].result &&
               table[j + 1].level == table[j].level + 1) {
            ++j;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(table[i].level);
        if (j > i) {
            text += "-" + std::to_string(table[j].level);
        }
        text += " " + table[i].result;
        i = j + 1;
    }
    return text;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_Campaign(benchmark::State& state) {
    for (auto _ : state) {
        const ChildRun run = runChild({"--autoplay"});
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        const double frames = run.figure("frames");
        const double bot = run.figure("bot");
        const double loop = run.figure("frame_seconds") + bot;
        const auto share = [&](double seconds) { return loop > 0 ? 100.0 * seconds / loop : 0; };
        const double physics = run.service("PhysicsWorld", "*");
        const double navigation = run.service("Navigation", "*");
        const double animation = run.service("AnimationSystem", "*");
        // The interface passes: the components' interface hooks and the services' side of the
        // pass (the layout, hit-tests and the immediate-mode panels).
        const double interface = run.figure("hooks.interfaceSteps") +
                                 run.service("*", "beginInterfacePass") +
                                 run.service("*", "endInterfacePass");
        int completed = 0;
        for (const TableLine& t : run.table) {
            completed += t.result == "completed" ? 1 : 0;
        }
        state.counters["levels_completed"] = completed;
        state.counters["frames"] = frames;
        state.counters["real_time_factor"] = frames * kFrameTime / run.wallSeconds;
        state.counters["mean_frame_ms"] = frames > 0 ? run.wallSeconds / frames * 1e3 : 0;
        state.counters["peak_rss_MiB"] = run.peakResidentMiB;
        state.counters["physics_pct"] = share(physics);
        state.counters["navigation_pct"] = share(navigation);
        state.counters["animation_pct"] = share(animation);
        state.counters["interface_pct"] = share(interface);
        state.counters["bot_pct"] = share(bot);
        // The rest of the loop: the other hooks (the game's components), scene switches, the
        // store, input and the other services.
        state.counters["game_hooks_pct"] =
            share(run.figure("hooks.fixedSteps") + run.figure("hooks.frameSteps") +
                  run.figure("hooks.routinesAndCalls") + run.figure("hooks.afterFrameSteps") +
                  run.figure("hooks.endOfFrameRoutines"));
        state.counters["loop_share_of_wall_pct"] = 100.0 * loop / run.wallSeconds;
        state.SetLabel(describeTable(run.table) + ", exit " + std::to_string(run.exitStatus));
    }
}
BENCHMARK(BM_Campaign)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const ChildRun run = runChild({"--autoplay", "--levels", std::to_string(level)});
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        std::vector<double> frames;
        std::vector<double> withBot;
        for (const FrameLine& f : run.frames) {
            if (f.scene == "gameplay") {
                frames.push_back(f.frameMicros);
                withBot.push_back(f.frameMicros + f.botMicros);
            }
        }
        const std::string result = run.table.empty() ? "no table" : run.table.front().result;
        if (frames.empty()) {
            state.SkipWithError(run.table.empty() ? "the run printed no table"
                                                  : run.table.front().line.c_str());
            return;
        }
        const double median = quantile(frames, 0.5);
        state.SetIterationTime(median * 1e-6);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_ms"] = median * 1e-3;
        state.counters["p99_ms"] = quantile(frames, 0.99) * 1e-3;
        // The heaviest frame is the first: the island's mesh baked for the level.
        state.counters["max_ms"] = quantile(frames, 1.0) * 1e-3;
        state.counters["with_bot_median_ms"] = quantile(withBot, 0.5) * 1e-3;
        state.counters["with_bot_p99_ms"] = quantile(withBot, 0.99) * 1e-3;
        state.SetLabel("level " + std::to_string(level) + " " + result);
    }
}
BENCHMARK(BM_LevelFrame)
    ->DenseRange(1, 10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace canopy
