// The settings file as a full disk, an interrupted update, another program or a curious
// player may leave it: each damage has the one outcome it must have. Either the file is set
// aside exactly as found with one error line and a new store saves; or it is left in place
// with one error line and the session runs without saving (showing what it could read); or,
// where nothing readable was lost, it simply opens. Never a crash, a hang or a lost value.

#include "platform/log/Log.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/FileBytes.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;

// 400 values of 200 characters make 80,000 bytes of text, which needs about twenty pages of 4096
// bytes. The damages that aim at the third page, the middle or the last page rely on the file
// being that long.
constexpr int kHealthyKeys = 400;
// Has to equal the page size of the databases the store writes, because the page damages compute
// their offsets from it: the page with zero-based index 2 starts at byte 8192.
constexpr int kPageSize = 4096;

using test::readBytes;
using test::writeBytes;

// The value follows from the index alone, so a reader can check a key without keeping what was
// written: key7 holds 200 times 'h', and key26 holds the same text as key0.
std::string healthyValue(int i) {
    return std::string(200, static_cast<char>('a' + i % 26));
}

// A real settings database over many pages, closed cleanly (no WAL left beside it).
void writeHealthy(const fs::path& file) {
    // Declared before the store, so it is destroyed after it; the store's destructor, at the end
    // of this function, is what closes the database.
    Log quiet;
    quiet.setEcho(false);
    SettingsStore store(file, quiet);
    for (int i = 0; i < kHealthyKeys; ++i) {
        store.setString("key" + std::to_string(i), healthyValue(i));
    }
    store.commit();
}

// Runs SQL on the file with SQLite itself, as another program would.
void sql(const fs::path& file, const char* statements) {
    // sqlite3_open creates a missing file, so the damages that start from a foreign schema call
    // this on a path where nothing exists yet.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, statements, nullptr, nullptr, &message);
    // The message belongs to SQLite and is copied before sqlite3_free. The result is asserted only
    // after the close, because ASSERT_EQ returns at once and would leave the connection open on
    // the file.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

// Overwrites bytes in place, so the file keeps its size. The stretch has to lie wholly inside the
// file; if it does not, the assertion returns from this helper only and the caller runs on with an
// unpatched file.
void patch(const fs::path& file, std::size_t offset, const std::string& bytes) {
    std::string content = readBytes(file);
    ASSERT_GE(content.size(), offset + bytes.size());
    content.replace(offset, bytes.size(), bytes);
    writeBytes(file, content);
}

// Bit 0 is the lowest. Flipping bit 1 of 'T' (0x54) gives 0x56, which is 'V', and flipping it
// again restores the byte.
void flipBit(const fs::path& file, std::size_t offset, int bit) {
    std::string content = readBytes(file);
    ASSERT_GT(content.size(), offset);
    content[offset] = static_cast<char>(content[offset] ^ (1 << bit));
    writeBytes(file, content);
}

// A linear congruential generator: the same seed gives the same bytes on each run, so a failing
// case can be repeated. The unsigned arithmetic wraps by definition, and each byte is taken from
// bits 16 to 23 because the low bits of such a generator repeat after short periods.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Selects the branch of checks in HasItsOutcome. The random sweep has no expected outcome and
// works out from the folder and the commit which of the three happened.
enum class Outcome {
    Opens,       // no error line; readable values kept; saves
    SetAside,    // one error line naming both paths; the file moved away as found; saves anew
    LeftInPlace, // one error line; the file untouched; commits refused without more lines
};

// One row of the table of damages. The defaults let a row end after its outcome when no healthy
// value survives and permissions play no part.
struct Damage {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Called with a path in an existing folder where no file stands yet, so it has to create
    // whatever the store shall meet. It is null for the locked file, which the test prepares
    // itself.
    std::function<void(const fs::path&)> apply;
    Outcome outcome;
    // For SetAside this flag is not consulted: the new store must not show the healthy value in
    // any case.
    bool keepsValues = false;  // the healthy values are still read (Opens, LeftInPlace)
    bool unprivileged = false; // permissions matter: run as an unprivileged user when root
};

// What a start meets, seen from inside the game.
struct Observation {
    std::vector<std::string> errors; // error lines of the first start
    bool readsHealthyValue = false;
    bool committed = false;
    // Counts the whole log of the first start, the lines from opening included. One error at
    // opening and none from the commits therefore gives 1, not 0.
    int errorsAfterCommits = 0;
    // Stays -1 when the key is missing after the restart, which keeps a lost value apart from a
    // stored 0.
    int cashAfterRestart = -1;
    int errorsAtRestart = 0;

    // Text form for the pipe between the unprivileged child and the test. The five scalars share
    // the first line and each error follows on its own: true, false, 1, -1, 1 and one error become
    // "1 0 1 -1 1" and then the error's text. The order has to match parse().
    std::string serialize() const {
        std::ostringstream out;
        out << readsHealthyValue << ' ' << committed << ' ' << errorsAfterCommits << ' '
            << cashAfterRestart << ' ' << errorsAtRestart << '\n';
        for (const std::string& line : errors) {
            out << line << '\n';
        }
        return out.str();
    }
    static Observation parse(const std::string& text) {
        Observation o;
        std::istringstream in(text);
        in >> o.readsHealthyValue >> o.committed >> o.errorsAfterCommits >> o.cashAfterRestart >>
            o.errorsAtRestart;
        std::string line;
        // The extractions stop in front of the first line's newline. This call consumes it;
        // without it the list of errors would begin with an empty string.
        std::getline(in, line);
        while (std::getline(in, line)) {
            o.errors.push_back(line);
        }
        return o;
    }
};

int errorCount(const Log& log) {
    int n = 0;
    for (const LogLine& line : log.lines()) {
        n += line.level == LogLevel::Error ? 1 : 0;
    }
    return n;
}

// Plays two starts on the same file, with a separate log for each. The first start notes its
// errors, reads one healthy value and commits; the second shows whether the commit reached the
// disk. The inner block closes the first store before the second opens the file.
Observation observe(const fs::path& file) {
    Observation o;
    Log log;
    log.setEcho(false);
    {
        SettingsStore store(file, log);
        // Copied before the first commit, so the list holds what opening reported and nothing that
        // saving added.
        for (const LogLine& line : log.lines()) {
            if (line.level == LogLevel::Error) {
                o.errors.push_back(line.text);
            }
        }
        o.readsHealthyValue = store.getString("key7") == healthyValue(7);
        store.setInt("playerCash", 75);
        o.committed = store.commit();
        // Writes a changing value and commits three more times, as a running game would. A store
        // that cannot save must not add an error line for each attempt, and errorsAfterCommits
        // would show it.
        for (int frame = 0; frame < 3; ++frame) {
            store.setInt("frame", frame);
            store.commit();
        }
        o.errorsAfterCommits = errorCount(log);
    }
    Log restartLog;
    restartLog.setEcho(false);
    SettingsStore restarted(file, restartLog);
    o.cashAfterRestart = restarted.hasKey("playerCash") ? restarted.getInt("playerCash") : -1;
    o.errorsAtRestart = errorCount(restartLog);
    return o;
}

// As root every permission is granted; the store then meets the file as a player's account
// would, in a child that gives up root first.
Observation observeUnprivileged(const fs::path& file) {
    // The child's memory is its own after the fork, so its Observation can come back only as bytes
    // through this pipe.
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(3);
        }
        const std::string report = observe(file).serialize();
        const ssize_t written = write(channel[1], report.data(), report.size());
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // would otherwise print test output twice. The codes 3 and 4 tell a failed change of user
        // from a report not fully written, and show up in the parent's status message.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    // The parent has to close its copy of the write end, or the read loop below would never meet
    // the end of the data and would hang.
    close(channel[1]);
    std::string report;
    char buffer[4096];
    ssize_t n = 0;
    // The pipe is drained before waitpid. Waiting first could deadlock on a report larger than the
    // pipe's buffer, with the child blocked in write and the parent in waitpid.
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return Observation::parse(report);
}

// Holds SQLite's exclusive lock on the file from another process until destroyed.
class LockHolder {
public:
    // Returns only after the child has reported on the lock, so a store opened afterwards meets a
    // file already held. The child opens its own connection after the fork, because POSIX file
    // locks belong to a process and are not inherited, and SQLite connections must not be carried
    // across a fork.
    explicit LockHolder(const fs::path& file) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The child waits for the end of data on this pipe. If it kept its own copy of the
            // write end open, that end would never come and the destructor would wait forever.
            close(release_[1]);
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the locking
            // mode, set before the first access, makes this connection keep the file to itself.
            // The SELECT makes success depend on the table really being readable.
            const int result = sqlite3_exec(
                db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings",
                nullptr, nullptr, nullptr);
            const char byte = result == SQLITE_OK ? 'y' : 'n';
            (void)!write(ready[1], &byte, 1);
            // Blocks until the parent closes its end, and the lock is held for that long. Ending
            // the process then releases it.
            char ignored = 0;
            (void)!read(release_[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char byte = 0;
        // If the child dies before it reports, read returns 0, because the parent has already
        // closed its own write end. The test then fails here instead of hanging.
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y') << "the other process could not lock the file";
        close(ready[0]);
    }
    ~LockHolder() {
        // The close is the signal for the child to leave, so it has to come before waitpid; the
        // other way round, both processes would wait for each other.
        close(release_[1]);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

class StoreDamageTest : public testing::TestWithParam<Damage> {
protected:
    StoreDamageTest() {
        std::string pattern = (fs::temp_directory_path() / "canopy-damage-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so afterwards pattern
        // holds the real path. Each test gets a folder of its own, and tests may run side by side.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        dir = pattern;
        fs::create_directories(folder());
    }
    ~StoreDamageTest() override {
        std::error_code ec;
        // Some damages take the write permission from the folder, and its files could not be
        // deleted without giving it back. The error_code overloads keep a failed cleanup from
        // throwing out of the destructor.
        fs::permissions(folder(), fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // One level below dir, so that a damage can make the folder of the settings file read-only
    // while the temporary directory around it stays writable.
    fs::path folder() const { return dir / "saves"; }
    fs::path file() const { return folder() / "settings.db"; }

    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            // regex_match needs the whole name to fit. "settings.db.broken-12345678-123456" and
            // the same with "-2" count as the file set aside, while a companion ending in "-wal"
            // or "-shm" does not.
            if (std::regex_match(name, std::regex(R"(settings\.db\.broken-\d{8}-\d{6}(-\d+)?)"))) {
                aside.push_back(entry.path());
            }
        }
        return aside;
    }

    fs::path dir;
};

// The lock must be held while the store opens: this damage is applied by the test itself.
const char* const kLockedName = "LockHeldByAnotherProcess";

// The order matters: the damage is made, its bytes are recorded, the store runs through two
// starts, and only then are the folder and the recorded bytes compared with the expected outcome.
TEST_P(StoreDamageTest, HasItsOutcome) {
    const Damage& damage = GetParam();
    std::unique_ptr<LockHolder> lock;
    if (std::string(damage.name) == kLockedName) {
        writeHealthy(file());
        lock = std::make_unique<LockHolder>(file());
    } else {
        damage.apply(file());
    }
    std::error_code ec;
    // symlink_status does not follow links, so a link counts as not regular, whatever it points
    // to. Only regular files are read here: a read of the named pipe would block, and one of
    // /dev/zero would never end.
    const bool regular = fs::is_regular_file(fs::symlink_status(file(), ec));
    const std::string original = regular ? readBytes(file()) : std::string();

    // Without root the permissions already apply to this process, and observe() can run directly.
    const bool dropRoot = damage.unprivileged && geteuid() == 0;
    if (dropRoot) {
        // The unprivileged user may use the folders, except one the damage made read-only.
        fs::permissions(dir, fs::perms::all, ec);
        // A folder whose owner may not write was made so by the damage. Opening it to everyone
        // would undo the very condition under test.
        if ((fs::status(folder()).permissions() & fs::perms::owner_write) != fs::perms::none) {
            fs::permissions(folder(), fs::perms::all, ec);
        }
    }
    const Observation seen = dropRoot ? observeUnprivileged(file()) : observe(file());
    // Released only after observe() has finished, so both of its starts met the locked file.
    lock.reset();

    // In a report that came through the pipe, a line break would already have split one error into
    // two entries; there the checks on the number of errors catch it instead.
    for (const std::string& line : seen.errors) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    switch (damage.outcome) {
    case Outcome::Opens:
        // front() is evaluated only when the expectation fails, and then the list has at least one
        // entry.
        EXPECT_TRUE(seen.errors.empty()) << seen.errors.front();
        EXPECT_EQ(seen.readsHealthyValue, damage.keepsValues);
        EXPECT_TRUE(seen.committed);
        EXPECT_EQ(seen.cashAfterRestart, 75);
        EXPECT_EQ(seen.errorsAtRestart, 0);
        EXPECT_TRUE(asideFiles().empty());
        break;
    case Outcome::SetAside: {
        // ASSERT and not EXPECT, as the lines below index errors[0] and aside[0]; a failure has to
        // leave the test before that.
        ASSERT_EQ(seen.errors.size(), 1u);
        const std::vector<fs::path> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << seen.errors[0];
        EXPECT_NE(seen.errors[0].find(file().string()), std::string::npos) << seen.errors[0];
        EXPECT_NE(seen.errors[0].find(aside[0].string()), std::string::npos) << seen.errors[0];
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files in full on a
        // failure.
        EXPECT_TRUE(readBytes(aside[0]) == original) << "the damaged file was changed";
        EXPECT_FALSE(seen.readsHealthyValue);
        EXPECT_TRUE(seen.committed);
        EXPECT_EQ(seen.errorsAfterCommits, 1);
        EXPECT_EQ(seen.cashAfterRestart, 75);
        EXPECT_EQ(seen.errorsAtRestart, 0);
        break;
    }
    // What the second start finds is not checked here, since nothing was saved that it could read
    // back.
    case Outcome::LeftInPlace:
        ASSERT_EQ(seen.errors.size(), 1u);
        EXPECT_NE(seen.errors[0].find(file().string()), std::string::npos) << seen.errors[0];
        EXPECT_NE(seen.errors[0].find("will not be saved"), std::string::npos) << seen.errors[0];
        EXPECT_EQ(seen.readsHealthyValue, damage.keepsValues);
        EXPECT_FALSE(seen.committed);
        EXPECT_EQ(seen.errorsAfterCommits, 1) << "one line, not one a commit";
        EXPECT_TRUE(asideFiles().empty());
        if (regular) {
            EXPECT_TRUE(readBytes(file()) == original) << "the file was changed";
        }
        break;
    }
}

// resize_file would lengthen a file shorter than size, filling it with zeros, so callers pass less
// than the healthy size. TruncatedMidPage, for one, keeps 3 * 4096 + 1000 = 13,288 bytes: three
// whole pages and part of a fourth.
void truncateTo(const fs::path& f, std::uintmax_t size) {
    writeHealthy(f);
    fs::resize_file(f, size);
}

// Measured once, on first use, by writing a real file. This relies on writeHealthy giving the same
// size each time. As SQLite files are whole pages, the size less kPageSize is where the last page
// starts.
std::uintmax_t healthySize() {
    static const std::uintmax_t size = [] {
        // The process id keeps test processes that run at the same time from writing and removing
        // each other's probe.
        const fs::path probe =
            fs::temp_directory_path() / ("canopy-damage-size-" + std::to_string(getpid()) + ".db");
        writeHealthy(probe);
        const std::uintmax_t bytes = fs::file_size(probe);
        fs::remove(probe);
        return bytes;
    }();
    return size;
}

// A healthy file with one stretch of its header replaced.
std::function<void(const fs::path&)> headerField(std::size_t offset, std::string bytes) {
    // Captured by value: the function is stored in the table and runs long after headerField's own
    // parameters are gone.
    return [offset, bytes](const fs::path& f) {
        writeHealthy(f);
        patch(f, offset, bytes);
    };
}

// The functions run only when their test does, so building the table touches no file. Each test
// receives one row through GetParam().
const Damage kDamages[] = {
    // Truncations.
    {"ZeroLength", [](const fs::path& f) { writeBytes(f, ""); }, Outcome::Opens},
    {"TruncatedInTheHeader", [](const fs::path& f) { truncateTo(f, 50); }, Outcome::SetAside},
    {"TruncatedAtTheHeaderEnd", [](const fs::path& f) { truncateTo(f, 100); }, Outcome::SetAside},
    {"TruncatedInTheFirstPage", [](const fs::path& f) { truncateTo(f, 2000); }, Outcome::SetAside},
    {"TruncatedMidPage", [](const fs::path& f) { truncateTo(f, 3 * kPageSize + 1000); },
     Outcome::SetAside},
    {"TruncatedToHalf", [](const fs::path& f) { truncateTo(f, healthySize() / 2); },
     Outcome::SetAside},
    {"TruncatedByTheLastPage", [](const fs::path& f) { truncateTo(f, healthySize() - kPageSize); },
     Outcome::SetAside},
    {"TruncatedByTheLastByte", [](const fs::path& f) { truncateTo(f, healthySize() - 1); },
     Outcome::SetAside},
    // Header fields.
    {"WrongMagic", headerField(0, "SQLite format 2"), Outcome::SetAside},
    {"PageSizeNotAPowerOfTwo", headerField(16, "\x03\x00"), Outcome::SetAside},
    // The format has had write versions 1 and 2 only: any other is a damaged header, which
    // would otherwise leave the game never saving again.
    {"UnknownWriteVersion", headerField(18, "\x07"), Outcome::SetAside},
    {"WriteVersionBitFlipped", headerField(18, "\x03"), Outcome::SetAside},
    {"UnknownReadVersion", headerField(19, "\x07"), Outcome::SetAside},
    {"ReservedSpaceChanged", headerField(20, "\x40"), Outcome::SetAside},
    {"PayloadFractionsChanged", headerField(21, "\x10\x10\x10"), Outcome::SetAside},
    {"PageCountTooLarge", headerField(28, "\x7f\xff\xff\xff"), Outcome::SetAside},
    // An empty freelist is not read, whatever the header says of it: every value is intact.
    {"FreelistTrunkOutOfRange", headerField(32, "\x00\x0f\xff\xff"), Outcome::Opens, true},
    {"FreelistCountWrong", headerField(36, "\x00\x00\x00\x09"), Outcome::Opens, true},
    {"UnknownSchemaFormat", headerField(44, std::string("\x00\x00\x00\x09", 4)), Outcome::SetAside},
    {"TextEncodingUnknown", headerField(56, std::string("\x00\x00\x00\x07", 4)), Outcome::SetAside},
    // Pages and bits.
    {"SchemaPageOverwritten",
     [](const fs::path& f) {
         // The first 100 bytes are the database header and stay as they are. The file still
         // announces itself as SQLite, and the damage shows only when the schema is read.
         writeHealthy(f);
         patch(f, 100, std::string(kPageSize - 100, '\xab'));
     },
     Outcome::SetAside},
    {"TableRootOverwritten",
     [](const fs::path& f) {
         // Replaces the second page, bytes 4096 to 8191, and leaves the first page with the header
         // as written.
         writeHealthy(f);
         patch(f, kPageSize, std::string(kPageSize, '\xab'));
     },
     Outcome::SetAside},
    {"LastPageOverwritten",
     [](const fs::path& f) {
         writeHealthy(f);
         patch(f, healthySize() - kPageSize, garbage(kPageSize, 7));
     },
     Outcome::SetAside},
    {"PageTypeBitFlipped",
     [](const fs::path& f) {
         writeHealthy(f);
         // The first byte of a b-tree page is its type: 2, 5, 10 or 13. Flipping bit 6 adds 64, so
         // a leaf's 13 becomes 77, which is no type at all.
         flipBit(f, 2 * kPageSize, 6);
     },
     Outcome::SetAside},
    {"EveryPageTypeBitFlipped",
     [](const fs::path& f) {
         writeHealthy(f);
         // Starts at 1 because the first page opens with the file header and not with a type byte.
         // Bit 3 is the one that marks a leaf, so each type stays valid but changes its role: 13,
         // a table leaf, becomes 5, a table's inner page, and the reverse.
         for (std::uintmax_t page = 1; page < healthySize() / kPageSize; ++page) {
             flipBit(f, page * kPageSize, 3);
         }
     },
     Outcome::SetAside},
    {"SchemaRecordBitFlipped",
     [](const fs::path& f) {
         writeHealthy(f);
         // The statement's place depends on how SQLite laid out the page, so it is searched for
         // and not given as a fixed offset.
         const std::string bytes = readBytes(f);
         const std::size_t at = bytes.find("CREATE TABLE settings");
         ASSERT_NE(at, std::string::npos);
         flipBit(f, at + 7, 1); // "CREATE TABLE" becomes "CREATE VABLE"
     },
     Outcome::SetAside},
    // Not this store's content.
    {"Garbage", [](const fs::path& f) { writeBytes(f, garbage(8192, 12345)); }, Outcome::SetAside},
    {"GarbageWithItsWal",
     [](const fs::path& f) {
         // SQLite looks for its log and index under the database's name plus "-wal" and "-shm", so
         // these count as companions of the file. Different seeds keep the three contents from
         // being alike.
         writeBytes(f, garbage(8192, 1));
         writeBytes(f.string() + "-wal", garbage(5000, 2));
         writeBytes(f.string() + "-shm", garbage(32768, 3));
     },
     Outcome::SetAside},
    {"AHealthyFileWithAGarbageWal",
     [](const fs::path& f) {
         writeHealthy(f);
         // SQLite checks the checksum in a log's header and ignores a log that fails it. The main
         // file was closed with all values in it, so none of them depends on this log.
         writeBytes(f.string() + "-wal", garbage(5000, 4));
     },
     Outcome::Opens, true},
    {"TextFile", [](const fs::path& f) { writeBytes(f, "playerCash=75\nlevel=3\n"); },
     Outcome::SetAside},
    {"AForeignTableBeside",
     [](const fs::path& f) { sql(f, "CREATE TABLE scores (who TEXT, points INTEGER)"); },
     Outcome::Opens},
    {"AForeignTableNamedSettings",
     [](const fs::path& f) { sql(f, "CREATE TABLE settings (who TEXT, points INTEGER)"); },
     Outcome::SetAside},
    {"AViewNamedSettings",
     [](const fs::path& f) {
         // The view offers the columns key and value, so a SELECT on them would succeed; only the
         // kind of the object tells it from the store's own table.
         sql(f, "CREATE TABLE t (key TEXT, value); CREATE VIEW settings AS SELECT * FROM t");
     },
     Outcome::SetAside},
    {"AnIndexNamedSettings",
     [](const fs::path& f) { sql(f, "CREATE TABLE t (a); CREATE INDEX settings ON t (a)"); },
     Outcome::SetAside},
    // Not a file the store may open.
    {"AFolder", [](const fs::path& f) { fs::create_directory(f); }, Outcome::LeftInPlace},
    {"ADanglingLink", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone.db", f); },
     Outcome::LeftInPlace},
    {"ANamedPipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
     Outcome::LeftInPlace},
    {"ALinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
     Outcome::LeftInPlace},
    {"NoReadPermission",
     [](const fs::path& f) {
         writeHealthy(f);
         fs::permissions(f, fs::perms::none);
     },
     Outcome::LeftInPlace, false, true},
    {"AReadOnlyFile",
     [](const fs::path& f) {
         writeHealthy(f);
         fs::permissions(f, fs::perms::all, fs::perm_options::remove);
         // Everyone may read, so the unprivileged user still sees the healthy values, which is why
         // this row expects them to be kept.
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     Outcome::LeftInPlace, true, true},
    // SQLite cannot read a WAL file without making its index beside it: the session starts
    // empty, and the file stays as it was for a start that may write again.
    {"AReadOnlyFolder",
     [](const fs::path& f) {
         writeHealthy(f);
         // The file itself is open to everyone, so the folder alone stands in the way. The
         // folder's permissions come last, as no file could be created in it afterwards.
         fs::permissions(f, fs::perms::all);
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
     },
     Outcome::LeftInPlace, false, true},
    {"AReadOnlyFolderWithADamagedFile",
     [](const fs::path& f) {
         // The same garbage in a writable folder would be set aside. Moving a file needs write
         // permission on its folder, so here it has to stay in place.
         writeBytes(f, garbage(8192, 5));
         fs::permissions(f, fs::perms::all);
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
     },
     Outcome::LeftInPlace, false, true},
    {kLockedName, nullptr, Outcome::LeftInPlace},
};

// --- Damage at random --------------------------------------------------------------------
// Many damages of random kind, place and size (CANOPY_DAMAGE_COUNT, CANOPY_DAMAGE_SEED). Each
// must be survived: at most one error line, a store that saves, and nothing lost: whatever
// SQLite itself can still read from the damaged file is either what the store shows, or kept
// byte for byte in the file set aside.

int fromEnvironment(const char* name, int fallback) {
    // An unset or empty variable gives the fallback. Text that is no number becomes 0 through
    // atoi, and a count of 0 runs no damages.
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// What SQLite reads from a copy of the file, row by row until the first error.
std::map<std::string, std::string> readableRows(const fs::path& file, const fs::path& scratch) {
    // The reference for what was still readable. It works on a copy, so nothing SQLite does while
    // reading can touch the damaged file; a copy that fails counts as nothing readable.
    std::map<std::string, std::string> rows;
    std::error_code ec;
    fs::remove(scratch, ec);
    if (!fs::copy_file(file, scratch, ec)) {
        return rows;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr) ==
            SQLITE_OK) {
            // Ends at the last row and at an error alike, so rows read before the damaged place
            // stay in the map. If damage makes a key appear twice, the later row replaces the
            // earlier one.
            while (sqlite3_step(select) == SQLITE_ROW) {
                // The type first: reading a value as text converts it.
                if (sqlite3_column_type(select, 1) != SQLITE_TEXT) {
                    continue;
                }
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                if (key != nullptr && value != nullptr) {
                    rows[std::string(key,
                                     static_cast<std::size_t>(sqlite3_column_bytes(select, 0)))] =
                        std::string(value,
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
                }
            }
        }
        sqlite3_finalize(select);
    }
    // SQLite can hand back a connection even when opening failed, so the close stands outside the
    // check; closing a null one does nothing.
    sqlite3_close(db);
    fs::remove(scratch, ec);
    return rows;
}

TEST(StoreDamageSweep, RandomDamagesAreSurvivedAndLoseNothing) {
    const int count = fromEnvironment("CANOPY_DAMAGE_COUNT", 100);
    const int seed = fromEnvironment("CANOPY_DAMAGE_SEED", 20261224);
    std::string pattern = (fs::temp_directory_path() / "canopy-sweep-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path healthy = dir / "healthy.db";
    writeHealthy(healthy);
    const std::string healthyBytes = readBytes(healthy);
    // One generator serves the whole sweep, so each damage depends on the draws before it. To
    // repeat damage 12, run with the same seed and a count of at least 13.
    std::mt19937 random(static_cast<unsigned>(seed));
    // Gives 0 to n - 1, each equally likely. n must not be 0, as n - 1 would wrap round to the
    // largest value.
    auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };

    int setAside = 0;
    int opened = 0;
    int leftInPlace = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", damage " + std::to_string(i));
        const fs::path folder = dir / ("run" + std::to_string(i));
        fs::create_directories(folder);
        const fs::path file = folder / "settings.db";
        std::string bytes = healthyBytes;
        std::string kind;
        switch (below(7)) {
        case 0:
            kind = "truncated";
            // The new length is always below the full one, and 0 is possible, which leaves an
            // empty file.
            bytes.resize(below(bytes.size()));
            break;
        case 1:
            kind = "bit flipped";
            bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
            break;
        case 2:
            kind = "header bit flipped";
            bytes[below(100)] ^= static_cast<char>(1 << below(8));
            break;
        case 3: {
            kind = "page overwritten";
            const std::size_t page = below(bytes.size() / kPageSize);
            bytes.replace(page * kPageSize, kPageSize,
                          garbage(kPageSize, static_cast<unsigned>(random())));
            break;
        }
        case 4: {
            kind = "garbage stretch";
            const std::size_t at = below(bytes.size());
            // Cut off at the end of the file so that the size stays the same: a stretch that
            // starts 10 bytes before the end and draws 300 becomes 10 bytes long.
            const std::size_t length = std::min(bytes.size() - at, 1 + below(512));
            bytes.replace(at, length, garbage(length, static_cast<unsigned>(random())));
            break;
        }
        case 5: {
            kind = "page zeroed";
            const std::size_t page = below(bytes.size() / kPageSize);
            bytes.replace(page * kPageSize, kPageSize, std::string(kPageSize, '\0'));
            break;
        }
        default:
            kind = "garbage appended";
            // Adds 1 to 12,288 bytes, at most three pages, and leaves the healthy content in front
            // untouched.
            bytes += garbage(1 + below(3 * kPageSize), static_cast<unsigned>(random()));
            break;
        }
        SCOPED_TRACE(kind);
        writeBytes(file, bytes);
        // Has to run before the store opens the file, since the store may move it away or write to
        // it.
        const std::map<std::string, std::string> readable = readableRows(file, dir / "copy.db");

        Log log;
        log.setEcho(false);
        std::map<std::string, std::string> shown;
        bool committed = false;
        {
            SettingsStore store(file, log);
            // Read before anything is written, so shown holds what the store recovered. A key it
            // does not have stays out of the map and is noticed as lost below.
            for (const auto& [key, value] : readable) {
                if (store.hasKey(key)) {
                    shown[key] = store.getString(key);
                }
            }
            store.setInt("playerCash", 75);
            committed = store.commit();
        }
        const int errors = errorCount(log);
        ASSERT_LE(errors, 1) << log.lines().back().text;
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // The log and index of a damaged file may be set aside with it; they are left out so
            // that the count below is of databases only.
            if (entry.path().filename().string().find(".broken-") != std::string::npos &&
                entry.path().filename().string().find("-wal") == std::string::npos &&
                entry.path().filename().string().find("-shm") == std::string::npos) {
                aside.push_back(entry.path());
            }
        }
        // A moved file decides the case first, since a store that set one aside commits as well.
        // Its bytes must equal the damaged ones, which keeps the readable rows whatever the new
        // store shows.
        if (!aside.empty()) {
            ++setAside;
            ASSERT_EQ(aside.size(), 1u);
            ASSERT_EQ(errors, 1);
            ASSERT_TRUE(readBytes(aside[0]) == bytes) << "the file set aside was changed";
        } else if (committed) {
            ++opened;
            // Without a file set aside, the store is the only place the values can be, so each row
            // SQLite could read must be there unchanged.
            for (const auto& [key, value] : readable) {
                const auto found = shown.find(key);
                ASSERT_TRUE(found != shown.end() && found->second == value)
                    << "the store lost or changed the readable value of " << key << " ("
                    << readable.size() << " readable, " << shown.size() << " shown)";
            }
        } else {
            ++leftInPlace;
            ASSERT_EQ(errors, 1);
            std::printf("left in place (%s): %s\n", kind.c_str(), log.lines().back().text.c_str());
        }
        // A store that could not save has nothing to find again, so the restart is tried only
        // after a successful commit.
        if (committed) {
            Log restartLog;
            restartLog.setEcho(false);
            SettingsStore restarted(file, restartLog);
            ASSERT_EQ(restarted.getInt("playerCash"), 75);
            ASSERT_EQ(errorCount(restartLog), 0) << restartLog.lines().front().text;
        }
        std::error_code ec;
        // Removed after each round to keep the disk use small. A failed ASSERT returns before
        // this, and the folder of the failing damage stays for a look at it.
        fs::remove_all(folder, ec);
    }
    // "0 lost" can be printed as fixed text: a lost value would have ended the test at an ASSERT
    // above.
    std::printf("damage sweep: %d damages, %d set aside, %d opened, %d left in place, 0 lost\n",
                count, setAside, opened, leftInPlace);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // Names each test after its damage instead of its index, so a filter
                             // or a failure report points straight at the row.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace canopy
