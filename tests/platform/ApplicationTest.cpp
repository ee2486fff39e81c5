// Links from the game's screens leave through the system's opener: only web links are handed
// over, and they arrive there exactly as written, as one argument, never through a shell.

#include "platform/system/Application.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Runtime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace canopy {
namespace {

namespace fs = std::filesystem;

// One link and whether it may leave the game. The suite below checks the decision and its effect
// together: an openable link is recorded without a log line, a refused one is not recorded and
// leaves exactly one error.
struct UrlCase {
    const char* name;
    // A std::string and not a C string, because the NulByte case goes on after its zero byte: 14
    // characters of link, the zero and "evil" make the 19 given there. A const char* would end at
    // the zero and look like a plain link.
    std::string url;
    bool openable;
};

class OpenUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlTest, OpensOnlyPlainWebLinks) {
    Log log;
    log.setEcho(false);
    Application app(log);
    const UrlCase& c = GetParam();

    // The predicate and openUrl are both checked, so the two cannot come to disagree unnoticed
    // about which links are allowed.
    EXPECT_EQ(Application::isOpenableUrl(c.url), c.openable);
    app.openUrl(c.url);
    if (c.openable) {
        EXPECT_EQ(app.openedUrls(), std::vector<std::string>{c.url});
        EXPECT_TRUE(log.lines().empty());
    } else {
        EXPECT_TRUE(app.openedUrls().empty());
        // An ASSERT, since the lines below index the first entry and must not run on an empty log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        // The refusal names the link but cannot be used to forge further log lines.
        EXPECT_EQ(log.lines()[0].text.find_first_of("\n\r"), std::string::npos);
    }
}

// The NoBreakSpace literal is split in two because a hex escape takes every hex digit that
// follows: written in one piece, the "b" would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Links, OpenUrlTest,
    testing::Values(
        UrlCase{"Http", "http://example.com", true},
        UrlCase{"HttpsWithPathQueryAndFragment", "https://example.com/a/b?c=1&d=%20#top", true},
        UrlCase{"UpperCaseScheme", "HTTPS://EXAMPLE.COM/", true},
        UrlCase{"ShellCharactersStayText", "https://x.com/?q=$(id)&r=`id`;ls|cat>o", true},
        UrlCase{"LocalFile", "file:///etc/passwd", false},
        UrlCase{"Script", "javascript:alert(1)", false},
        UrlCase{"Ftp", "ftp://example.com/file", false}, UrlCase{"Empty", "", false},
        UrlCase{"SchemeOnly", "https://", false}, UrlCase{"NoHost", "https:///etc/passwd", false},
        UrlCase{"MissingSlashes", "http:example.com", false},
        UrlCase{"SchemeInsideText", "see https://example.com", false},
        UrlCase{"OptionLike", "--help https://example.com", false},
        UrlCase{"Space", "https://x.com/a b", false},
        UrlCase{"LeadingSpace", " https://x.com", false}, UrlCase{"Tab", "https://x.com/\t", false},
        UrlCase{"Newline", "https://x.com/\n[info] forged", false},
        UrlCase{"CarriageReturn", "https://x.com/\r", false},
        UrlCase{"Delete", "https://x.com/\x7f", false},
        UrlCase{"NulByte", std::string("https://x.com/\0evil", 19), false},
        UrlCase{"NoBreakSpace",
                "https://x.com/a\xc2\xa0"
                "b",
                false}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// Points PATH at a single directory for as long as the object lives and puts the old value back
// afterwards. The environment belongs to the whole process, so a value left behind would reach the
// tests that follow.
class ScopedPath {
public:
    explicit ScopedPath(const fs::path& dir) {
        if (const char* old = std::getenv("PATH")) {
            // Copied at once, since setenv may invalidate the pointer that getenv returned.
            old_ = old;
        }
        setenv("PATH", dir.c_str(), 1);
    }
    ~ScopedPath() {
        if (old_) {
            setenv("PATH", old_->c_str(), 1);
        } else {
            // A variable that was not set is removed again; setting it to an empty string would
            // not restore the former state.
            unsetenv("PATH");
        }
    }
    // A copy would restore PATH a second time, perhaps in the middle of another scope.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    // Empty means PATH was not set at all, which is different from being set to an empty string.
    std::optional<std::string> old_;
};

class SystemOpenerTest : public testing::Test {
protected:
    SystemOpenerTest() {
        std::string pattern = (fs::temp_directory_path() / "canopy-opener-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs a writable string, and
        // the final name is read from that same string below. ASSERT macros return from the
        // function and cannot be used in a constructor, hence ADD_FAILURE.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        dir = pattern;
        log.setEcho(false);
    }
    ~SystemOpenerTest() override {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which a
        // destructor must not let out.
        fs::remove_all(dir, ec);
    }

    // A stand-in opener that records how many arguments it got and the first one.
    void installRecordingOpener() const {
        const fs::path script = dir / "xdg-open";
        // The script writes to args.tmp and then renames it within the same directory, so a reader
        // sees either no args file or a complete one. It sets its own PATH to find mv whatever it
        // inherits. The stream is a temporary and closes at the end of the statement; Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                              << "printf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string()
                              << "'\nmv '" << (dir / "args.tmp").string() << "' '"
                              << (dir / "args").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // The opener is a process of its own and may write after openUrl has returned, so the file is
    // polled every 10 ms for at most 10 s. Running out of time gives nullopt, which differs from a
    // file that is there but empty.
    std::optional<std::string> waitForRecordedArgs() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(dir / "args");
            if (in) {
                return std::string(std::istreambuf_iterator<char>(in), {});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    fs::path dir;
    Log log;
};

TEST_F(SystemOpenerTest, HandsTheLinkOverAsOneUntouchedArgument) {
    installRecordingOpener();
    Application app(log, /*headless=*/false);
    app.setOpener(dir / "xdg-open");
    // Command substitution, a pipe, a redirection and both kinds of quote: a shell that parsed
    // this text anywhere on the way would change it or split it.
    const std::string url = "https://x.com/?q=$(touch%20pwned)&r=`id`;ls|cat>out&s='\"";

    app.openUrl(url);

    // The first line is the number of arguments, the second the link. A timeout compares unequal
    // to any string, so it fails here as well.
    EXPECT_EQ(waitForRecordedArgs(), "1\n" + url + "\n");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SystemOpenerTest, AMissingOpenerIsOneErrorLine) {
    Application app(log, /*headless=*/false);
    // Nothing has been installed in the directory, so this path names no file.
    app.setOpener(dir / "xdg-open");

    app.openUrl("https://example.com");

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("xdg-open"), std::string::npos) << log.lines()[0].text;
}

// A changed search path must not decide what program receives the link.
TEST_F(SystemOpenerTest, TheOpenerIsNotLookedUpInTheSearchPath) {
    installRecordingOpener();
    // Set before the Application is built, so a search of PATH at construction, or at a later
    // query, would find the script in dir.
    const ScopedPath path(dir);
    Application app(log, /*headless=*/false);
    EXPECT_TRUE(app.opener().is_absolute()) << app.opener();
    EXPECT_NE(app.opener().parent_path(), dir);
}

// A finished opener is collected at the next frame, not left a zombie until the next link;
// one still running does not hold the frame up.
TEST_F(SystemOpenerTest, FinishedOpenersAreReapedByTheFrameWithoutWaitingForOthers) {
    const fs::path slow = dir / "slow-opener";
    // With exec the shell turns into sleep, so the process being counted is the one that sleeps.
    // One second is far longer than a frame should take.
    std::ofstream(slow) << "#!/bin/sh\nexec /bin/sleep 1\n";
    fs::permissions(slow, fs::perms::owner_all);
    installRecordingOpener();

    RuntimeOptions options;
    options.headless = false;
    options.echoLog = false;
    Runtime runtime(options);
    runtime.app().setOpener(slow);
    runtime.app().openUrl("https://example.com/slow");
    runtime.frame(1.0 / 60);
    // The slow opener must still be running. A frame that waited for it would come back about a
    // second later with a count of 0.
    EXPECT_EQ(runtime.app().runningOpeners(), 1u) << "the frame waited for the opener";

    runtime.app().setOpener(dir / "xdg-open");
    runtime.app().openUrl("https://example.com/quick");
    ASSERT_TRUE(waitForRecordedArgs().has_value());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The recorded file appears before the script's process has ended, so a single frame after it
    // might be too early. Frames are repeated until both openers are collected, for at most 10 s.
    while (runtime.app().runningOpeners() > 0 && std::chrono::steady_clock::now() < deadline) {
        runtime.frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(runtime.app().runningOpeners(), 0u);
    EXPECT_TRUE(runtime.log().lines().empty());
}

} // namespace
} // namespace canopy
