// The settings store keeps the player's progress: values come back as written after a
// restart, a frame's writes reach the file all together or not at all (also when the process
// is killed), and a damaged file is moved aside instead of being lost or crashing the game.

#include "platform/store/SettingsStore.hpp"
#include "platform/log/Log.hpp"
#include "support/FileBytes.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include <fcntl.h>

namespace canopy {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "canopy-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using test::readBytes;
using test::writeBytes;

std::vector<std::string> errorLines(const Log& log) {
    std::vector<std::string> errors;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

// Runs `body` in a child process that is then killed outright, as the system kills a game in
// the background; returns once the child is gone.
void runInKilledChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        body();
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not get as far as being killed";
}

std::string frameKey(int i) {
    return "level" + std::to_string(i) + "Stars";
}

class SettingsStoreTest : public testing::Test {
protected:
    SettingsStoreTest() { log.setEcho(false); }

    // In a folder that does not exist yet: the store creates it.
    fs::path file() const { return dir.path() / "saves" / "settings.db"; }

    TempDir dir;
    Log log;
};

TEST_F(SettingsStoreTest, MissingKeysAndKeysOfTheOtherKindReadAsEmpty) {
    SettingsStore store(log);
    EXPECT_EQ(store.getInt("playerCash"), 0);
    EXPECT_EQ(store.getString("playerName"), "");
    EXPECT_FALSE(store.hasKey("playerCash"));
    EXPECT_EQ(store.get("playerCash"), std::nullopt);

    store.setString("playerName", "7");
    store.setInt("playerCash", 500);
    EXPECT_EQ(store.getInt("playerName"), 0);
    EXPECT_EQ(store.getString("playerCash"), "");
    EXPECT_EQ(store.get("playerCash"), Value(500));
    EXPECT_EQ(store.get("playerName"), Value(std::string("7")));
}

TEST_F(SettingsStoreTest, InMemoryStoreCommitsWithoutAFile) {
    SettingsStore store(log);
    store.setInt("levelTwo", 1);
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(store.getInt("levelTwo"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStoreTest, ValuesComeBackAsWrittenAfterARestart) {
    struct Case {
        std::string key;
        Value value;
    };
    const std::vector<Case> cases = {
        {"playerCash", 1250},
        {"levelOneStars", 0},
        {"negative", -3},
        {"smallest", std::numeric_limits<int>::min()},
        {"largest", std::numeric_limits<int>::max()},
        {"playerName", std::string()},
        // Must stay a string, not turn into the number 42 on the way through the file.
        {"digits", std::string("42")},
        {"quoted", std::string("'); DROP TABLE settings; --")},
        {"unicode", std::string("Spieler \xc3\xa4\xe2\x82\xac")},
        {std::string("embedded\0nul", 12), std::string("a\0b", 3)},
        {"", std::string("empty key")},
        // Keys are case-sensitive: "levelThere" and "levelthere" are two settings.
        {"levelThere", 1},
        {"levelthere", 7},
    };
    {
        SettingsStore store(file(), log);
        for (const Case& c : cases) {
            if (const int* number = std::get_if<int>(&c.value)) {
                store.setInt(c.key, *number);
            } else {
                store.setString(c.key, std::get<std::string>(c.value));
            }
        }
        ASSERT_TRUE(store.commit());
    }
    SettingsStore reopened(file(), log);
    for (const Case& c : cases) {
        EXPECT_EQ(reopened.get(c.key), c.value) << "key \"" << c.key << "\"";
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStoreTest, LaterWritesReplaceEarlierOnesAlsoOfTheOtherKind) {
    {
        SettingsStore store(file(), log);
        store.setInt("levelOneStars", 3);
        store.setString("playerName", "before");
        ASSERT_TRUE(store.commit());
        // A replay with a worse result overwrites the stars; two writes in one frame keep the last.
        store.setInt("levelOneStars", 1);
        store.setInt("playerName", 9);
        store.setInt("playerName", 10);
        ASSERT_TRUE(store.commit());
    }
    SettingsStore reopened(file(), log);
    EXPECT_EQ(reopened.get("levelOneStars"), Value(1));
    EXPECT_EQ(reopened.get("playerName"), Value(10));
}

TEST_F(SettingsStoreTest, WritesAreReadAtOnceButReachTheFileOnlyOnCommit) {
    SettingsStore store(file(), log);
    store.setInt("playerCash", 300);
    store.setString("playerName", "");
    EXPECT_EQ(store.getInt("playerCash"), 300);
    EXPECT_TRUE(store.hasKey("playerName"));
    EXPECT_TRUE(store.hasPendingWrites());

    {
        SettingsStore before(file(), log);
        EXPECT_FALSE(before.hasKey("playerCash"));
        EXPECT_FALSE(before.hasKey("playerName"));
    }

    ASSERT_TRUE(store.commit());
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(store.getInt("playerCash"), 300);

    SettingsStore after(file(), log);
    EXPECT_EQ(after.getInt("playerCash"), 300);
    EXPECT_TRUE(after.hasKey("playerName"));
    EXPECT_TRUE(errorLines(log).empty());
}

TEST_F(SettingsStoreTest, ACommittedFrameSurvivesTheProcessBeingKilled) {
    runInKilledChild([this] {
        Log childLog;
        childLog.setEcho(false);
        SettingsStore store(file(), childLog);
        for (int i = 0; i < 20; ++i) {
            store.setInt(frameKey(i), 100 + i);
        }
        store.commit();
    });
    SettingsStore reopened(file(), log);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(reopened.getInt(frameKey(i)), 100 + i) << frameKey(i);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStoreTest, AFrameKilledBeforeItsCommitLeavesNoneOfItsWrites) {
    runInKilledChild([this] {
        Log childLog;
        childLog.setEcho(false);
        SettingsStore store(file(), childLog);
        for (int i = 0; i < 20; ++i) {
            store.setInt(frameKey(i), 1);
        }
        store.commit();
        // The next frame overwrites half the keys and adds the other half, then dies.
        for (int i = 10; i < 30; ++i) {
            store.setInt(frameKey(i), 2);
        }
    });
    SettingsStore reopened(file(), log);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(reopened.getInt(frameKey(i)), 1) << frameKey(i);
    }
    for (int i = 20; i < 30; ++i) {
        EXPECT_FALSE(reopened.hasKey(frameKey(i))) << frameKey(i);
    }
}

// While another holder keeps the write lock of the database (here a lock on the WAL index,
// where SQLite takes it), commits are refused; the frame's writes must wait, not vanish.
TEST_F(SettingsStoreTest, ARefusedCommitKeepsTheWritesForTheNextTry) {
    SettingsStore store(file(), log);
    store.setInt("playerCash", 1);
    ASSERT_TRUE(store.commit());

    fs::path shm = file();
    shm += "-shm";
    const int fd = ::open(shm.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_NE(fd, -1);
    struct flock writeLock {};
    writeLock.l_type = F_WRLCK;
    writeLock.l_whence = SEEK_SET;
    writeLock.l_start = 120; // the WAL write lock byte
    writeLock.l_len = 1;
    // An open-file-description lock conflicts with SQLite's locks even inside this process.
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &writeLock), 0);

    store.setInt("playerCash", 2);
    store.setInt("levelTwo", 1);
    EXPECT_FALSE(store.commit());
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_EQ(store.getInt("playerCash"), 2);
    const std::vector<std::string> errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u) << "a refusal repeated every frame is logged once";
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];

    ::close(fd);
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.hasPendingWrites());
    SettingsStore reopened(file(), log);
    EXPECT_EQ(reopened.getInt("playerCash"), 2);
    EXPECT_EQ(reopened.getInt("levelTwo"), 1);
}

// --- Damaged files -------------------------------------------------------------------------

// A real settings database spread over many pages, closed cleanly (no WAL left).
void writeHealthyDatabase(const fs::path& file) {
    Log quiet;
    quiet.setEcho(false);
    SettingsStore store(file, quiet);
    for (int i = 0; i < 400; ++i) {
        store.setString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
    store.commit();
}

void overwrite(const fs::path& file, std::size_t offset, std::size_t count) {
    std::string bytes = readBytes(file);
    ASSERT_GT(bytes.size(), offset + count);
    bytes.replace(offset, count, std::string(count, '\xab'));
    writeBytes(file, bytes);
}

std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    bool withWal; // a WAL and WAL index lie beside the database and must move with it
};

class DamagedSettingsFileTest : public SettingsStoreTest,
                                public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    fs::create_directories(file().parent_path());
    GetParam().apply(file());
    const std::string original = readBytes(file());
    const std::string originalWal = readBytes(file().string() + "-wal");

    {
        SettingsStore store(file(), log);
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("playerCash", 75);
        EXPECT_TRUE(store.commit());
    }

    const std::vector<std::string> errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(settings\.db\.broken-\d{8}-\d{6})"))) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    EXPECT_TRUE(readBytes(aside[0]) == original) << "the damaged file was changed";
    // Opening the damaged file must not leave new files of its own beside it.
    EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), GetParam().withWal);
    if (GetParam().withWal) {
        EXPECT_TRUE(readBytes(aside[0].string() + "-wal") == originalWal) << "the WAL was changed";
        // The WAL index is rebuilt from the WAL whenever it is opened; it only has to move.
        EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    }

    SettingsStore reopened(file(), log);
    EXPECT_EQ(reopened.getInt("playerCash"), 75);
    EXPECT_FALSE(reopened.hasKey("key1"));
    EXPECT_EQ(log.lines().size(), 1u) << "the new file opens without complaint";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSettingsFileTest,
    testing::Values(Damage{"Garbage", [](const fs::path& f) { writeBytes(f, garbage(8192)); },
                           false},
                    Damage{"GarbageWithItsWal",
                           [](const fs::path& f) {
                               writeBytes(f, garbage(8192));
                               writeBytes(f.string() + "-wal", garbage(5000));
                               writeBytes(f.string() + "-shm", garbage(32768));
                           },
                           true},
                    Damage{"Truncated",
                           [](const fs::path& f) {
                               writeHealthyDatabase(f);
                               fs::resize_file(f, fs::file_size(f) / 2);
                           },
                           false},
                    // The page after the schema is the settings table's root.
                    Damage{"OverwrittenPage",
                           [](const fs::path& f) {
                               writeHealthyDatabase(f);
                               overwrite(f, 4096, 4096);
                           },
                           false}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AHealthyFileIsLeftWhereItIs) {
    writeHealthyDatabase(file());
    SettingsStore store(file(), log);
    EXPECT_EQ(store.getString("key3"), std::string(200, 'd'));
    EXPECT_TRUE(log.lines().empty());
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos);
    }
}

} // namespace
} // namespace canopy
