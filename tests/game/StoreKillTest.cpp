// The system kills a game in the background whenever it likes. Here the game itself, in a
// child process, plays level after level on a real store and is killed outright at a random
// moment, again and again on the same store, as one player's phone would see it. After every
// kill the store must pass SQLite's integrity check, the next start must report no damage, and
// the saved values must agree with one another: the cash is exactly the rewards of the
// completions that were saved, and no level has stars or opens the next without them.
//
// CANOPY_KILL_COUNT sets the number of kills (100 here, 1000 in scripts/soak) and
// CANOPY_KILL_SEED the random moments (a failure prints the seed and the kill to rerun).

#include "platform/log/Log.hpp"
#include "platform/store/SettingsStore.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// One thing the player does that the store keeps. Purchases join here once the shop saves
// them: a `Purchase` step (item index), its scenario lines in scenarioLines(), and its effect
// in Progress::apply() (cash falls by exactly the price; the owned flag never without that).
struct Step {
    enum class Kind { Completion } kind = Kind::Completion;
    int level = 0;
};

std::vector<Step> playLoop(std::size_t count) {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < count; ++i) {
        steps.push_back({Step::Kind::Completion, static_cast<int>(i % 10)});
    }
    return steps;
}

std::string scenarioLines(const Step& step) {
    switch (step.kind) {
    case Step::Kind::Completion:
        return "level " + std::to_string(step.level) +
               "\npress GameManager/Objective/Start\nwait 0.3\n"
               "call GameManager.levelComplete\nframes 1\n";
    }
    return {};
}

// What the store should hold after a number of the loop's steps were saved.
struct Progress {
    long long cash = 0;
    std::set<int> completed;

    void apply(const Step& step) {
        switch (step.kind) {
        case Step::Kind::Completion:
            cash += GameManager::kRewards[static_cast<std::size_t>(step.level)];
            completed.insert(step.level);
            break;
        }
    }
};

// What the store holds, read as the next start reads it.
struct Saved {
    long long cash = 0;
    std::vector<std::string> errors;
    std::set<int> withStars;
    std::set<int> unlockingNext;
};

Saved readSaved(const fs::path& file) {
    Log log;
    log.setEcho(false);
    SettingsStore store(file, log);
    Saved saved;
    saved.cash = store.getInt(SavedKeys::kPlayerCash);
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error) {
            saved.errors.push_back(line.text);
        }
    }
    for (int level = 0; level < 10; ++level) {
        if (store.getInt(*SavedKeys::starsKeyOf(level)) > 0) {
            saved.withStars.insert(level);
        }
        if (const auto unlock = SavedKeys::unlockKeyAfter(level);
            unlock && store.getInt(*unlock) == 1) {
            saved.unlockingNext.insert(level);
        }
    }
    return saved;
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict = "no answer";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

pid_t startGame(const fs::path& dataDir, const fs::path& scenario) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(CANOPY_EXECUTABLE, CANOPY_EXECUTABLE, "--headless", "--data-dir", dataDir.c_str(),
              "--scenario", scenario.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Starts the game on the scenario and kills it after `delay`; false when it ended by itself.
bool runAndKill(const fs::path& dataDir, const fs::path& scenario,
                std::chrono::microseconds delay) {
    const pid_t pid = startGame(dataDir, scenario);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(StoreKillTest, ProgressSurvivesKillsAtRandomMoments) {
    const int kills = fromEnvironment("CANOPY_KILL_COUNT", 100);
    const int seed = fromEnvironment("CANOPY_KILL_SEED", 20261224);
    std::string pattern = (fs::temp_directory_path() / "canopy-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path dataDir = dir / "data";
    const fs::path store = dataDir / "settings.db";

    // Far more steps than a run reaches before its kill, so every run is cut short even when
    // the calibration below ran on a busy machine and the kills on an idle one.
    const std::vector<Step> loop = playLoop(4000);
    const fs::path scenario = dir / "loop.scn";
    const fs::path calibration = dir / "calibration.scn";
    {
        std::ofstream out(scenario);
        std::ofstream shortOut(calibration);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            out << scenarioLines(loop[i]);
            if (i < 8) {
                shortOut << scenarioLines(loop[i]);
            }
        }
    }

    // The kills land anywhere from the start to a few completions in: as long as a start and
    // eight completions take in this build, measured once to the end.
    const auto before = std::chrono::steady_clock::now();
    int calibrated = 0;
    waitpid(startGame(dir / "calibration", calibration), &calibrated, 0);
    ASSERT_TRUE(WIFEXITED(calibrated) && WEXITSTATUS(calibrated) == 0)
        << "the completion loop does not run: " << calibrated;
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - before);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<long long> delayMicros(0, span.count());
    Progress expected;
    int survived = 0;
    int endedByThemselves = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill));
        const bool killed =
            runAndKill(dataDir, scenario, std::chrono::microseconds(delayMicros(random)));
        endedByThemselves += killed ? 0 : 1;
        if (!fs::exists(store)) {
            continue; // Killed before the store was created.
        }
        ASSERT_EQ(integrityCheck(store), "ok");
        const Saved saved = readSaved(store);
        ASSERT_TRUE(saved.errors.empty()) << saved.errors.front();

        // The saved steps of this run are a prefix of the loop: find it by the cash.
        ASSERT_GE(saved.cash, expected.cash) << "cash fell without a purchase";
        Progress next = expected;
        for (std::size_t i = 0; i < loop.size() && next.cash < saved.cash; ++i) {
            next.apply(loop[i]);
        }
        ASSERT_EQ(saved.cash, next.cash) << "the cash is not the rewards of saved completions";
        expected = next;
        ASSERT_EQ(saved.withStars, expected.completed) << "stars without the cash they earn";
        std::set<int> unlocking;
        for (const int level : expected.completed) {
            if (SavedKeys::unlockKeyAfter(level)) {
                unlocking.insert(level);
            }
        }
        ASSERT_EQ(saved.unlockingNext, unlocking) << "an unlock without the cash it came with";
        ++survived;
    }
    // Most runs are cut short; a few may end by themselves only if the machine is very fast.
    EXPECT_LT(endedByThemselves, kills / 10 + 1);
    EXPECT_GT(expected.cash, 0) << "no completion was ever saved: the kills came too early";
    RecordProperty("kills", kills);
    RecordProperty("survived", survived);
    std::printf("kill test: %d kills, %d with a store, all consistent; cash %lld\n", kills,
                survived, expected.cash);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace canopy
