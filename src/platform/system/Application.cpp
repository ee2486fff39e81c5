// Links leave the game through the desktop's opener (`xdg-open`), started directly with an
// argument vector, never through a shell, and only for http and https links made of plain
// printable ASCII: a link from a data file cannot run a command or open a local file. The
// opener is taken from the system's own folders, never from the search path, which a
// changed environment could point elsewhere; finished openers are reaped every frame.

#include "platform/system/Application.hpp"

#include "platform/log/Log.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

extern char** environ;

namespace canopy {
namespace {

static_assert(std::is_same_v<pid_t, int>, "openers_ keeps process ids as int");

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Space, control characters and anything outside ASCII (where look-alike and invisible
// spaces live) are refused; a well-formed link percent-encodes them.
bool isPlainUrlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
}

// The refused link as it may appear in a log line: no raw control bytes, so a link cannot
// forge further lines.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (isPlainUrlCharacter(c) || c == ' ') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

// Where the system installs the opener, most specific first.
std::filesystem::path findOpener() {
    for (const char* candidate :
         {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"}) {
        if (::access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return "/usr/bin/xdg-open";
}

} // namespace

Application::Application(Log& log, bool headless)
    : log_(log), headless_(headless), opener_(findOpener()) {}

bool Application::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    for (const char c : url) {
        if (!isPlainUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

void Application::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log_.error("refused to open the link \"" + printable(url) +
                   "\": only http and https links without spaces or control characters are opened");
        return;
    }
    openedUrls_.emplace_back(url);
    if (!headless_) {
        startOpener(openedUrls_.back());
    }
}

void Application::startOpener(const std::string& url) {
    reapOpeners();
    std::string program = opener_.string();
    std::string argument = url;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The opener hands the link to the browser and exits; the game does not wait for it.
    const int result = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        log_.error("could not start " + program + " for the link \"" + url +
                   "\": " + std::strerror(result));
        return;
    }
    openers_.push_back(pid);
}

void Application::reapOpeners() {
    // Never blocks: an opener still running is asked again next frame.
    std::erase_if(openers_, [](int pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace canopy
