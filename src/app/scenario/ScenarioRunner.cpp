/*
 * Keeps the commands and expectations that scenario lines name, then checks and runs parsed
 * scripts line by line. A run has two passes: validate goes over the lines without being given the
 * runtime, then runLine executes one line per step and relies on that check having found its spec.
 * Both use findExpectation and splitUntil, so they split a line alike. Each outcome becomes status
 * 0, 1 or 2 with a report. For the executable, runScenarioFile surrounds this with reading the
 * file, choosing a data folder, printing and cleaning up.
 */
#include "app/scenario/ScenarioRunner.hpp"

#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "platform/scene/Runtime.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace canopy {

// ---------------------------------------------------------------------------------------
// Extensions.

ScenarioExtensions& ScenarioExtensions::global() {
    // Built at the first call, so a static initialiser in another source file can register here
    // whatever order the files are initialised in.
    static ScenarioExtensions extensions;
    return extensions;
}

template <class Spec>
void ScenarioExtensions::addOnce(std::map<std::string, Registered<Spec>, std::less<>>& table,
                                 const char* kind, std::string name, Spec spec, std::string where) {
    // The lookup comes before the moves because the message still needs `name` and `where`.
    // Throwing here leaves the table unchanged.
    if (const auto it = table.find(name); it != table.end()) {
        throw std::logic_error(std::string("the scenario ") + kind + " \"" + name +
                               "\" is registered twice: at " + it->second.where + " and at " +
                               where + "; the second is refused");
    }
    table.emplace(std::move(name), Registered<Spec>{std::move(spec), std::move(where)});
}

void ScenarioExtensions::addCommand(std::string name, ScenarioCommandSpec spec, const char* file,
                                    int line) {
    addOnce(commands_, "command", std::move(name), std::move(spec),
            std::string(file) + ":" + std::to_string(line));
}

void ScenarioExtensions::addExpectation(std::string name, ScenarioExpectSpec spec, const char* file,
                                        int line) {
    addOnce(expectations_, "expectation", std::move(name), std::move(spec),
            std::string(file) + ":" + std::to_string(line));
}

void ScenarioExtensions::addReader(std::string property, ScenarioReaderFn reader) {
    // Unlike commands, several readers may share a property, each knowing its own kind of target.
    // The multimap keeps those of one property in the order they were added.
    readers_.emplace(std::move(property), std::move(reader));
}

std::optional<Value> ScenarioExtensions::read(std::string_view property,
                                              const RefTarget& target) const {
    const auto [first, last] = readers_.equal_range(property);
    // An empty answer means the reader does not know this target, so the next one is asked; the
    // first value found wins.
    for (auto it = first; it != last; ++it) {
        if (auto v = it->second(target)) {
            return v;
        }
    }
    return std::nullopt;
}

const ScenarioCommandSpec* ScenarioExtensions::command(std::string_view name) const {
    const auto it = commands_.find(name);
    // The pointer leads into a map node, which stays in place when more commands are added later.
    return it == commands_.end() ? nullptr : &it->second.spec;
}

const ScenarioExpectSpec* ScenarioExtensions::expectation(std::string_view name) const {
    const auto it = expectations_.find(name);
    return it == expectations_.end() ? nullptr : &it->second.spec;
}

namespace {

/// Splits "expect NAME ARGS..." (or the expectation of `until`) into its spec and arguments.
std::optional<StepResult> findExpectation(std::span<const ScenarioToken> words,
                                          const ScenarioExpectSpec*& spec,
                                          std::span<const ScenarioToken>& args) {
    if (words.empty()) {
        return StepResult::malformed("an expectation is missing");
    }
    // On success `spec` and `args` are both set and the result is empty. `args` is a view into
    // `words`, so the line's tokens must outlive it.
    spec = ScenarioExtensions::global().expectation(words[0].text);
    if (!spec) {
        return StepResult::malformed("unknown expectation \"" + words[0].text + "\"");
    }
    args = words.subspan(1);
    if (args.size() < spec->minArgs || args.size() > spec->maxArgs) {
        return StepResult::malformed(
            "expect " + words[0].text + " takes " + std::to_string(spec->minArgs) +
            (spec->maxArgs != spec->minArgs ? " to " + std::to_string(spec->maxArgs) : "") +
            " argument(s)");
    }
    // Runs after the count check, so a validator can rely on having between minArgs and maxArgs
    // tokens.
    if (spec->validate) {
        if (std::string problem = spec->validate(args); !problem.empty()) {
            return StepResult::malformed("expect " + words[0].text + ": " + problem);
        }
    }
    return std::nullopt;
}

/// For `until`: the expectation, and an optional trailing "within S".
std::optional<StepResult> splitUntil(std::span<const ScenarioToken> words,
                                     std::span<const ScenarioToken>& expectation, double& within) {
    // Seconds to wait when the line names no limit.
    within = 30;
    expectation = words;
    // "expect text A within 5" gives a limit of 5 and leaves "expect text A", which loses its
    // "expect" below. The size test keeps size() - 2 from wrapping around, and a quoted "within"
    // stays an ordinary argument.
    if (words.size() >= 2 && !words[words.size() - 2].quoted &&
        words[words.size() - 2].text == "within") {
        const auto s = ScenarioContext::readSeconds(words.back());
        // readSeconds accepts 0, so that is refused here separately.
        if (!s || *s <= 0) {
            return StepResult::malformed("within needs seconds, above 0 and at most a day");
        }
        within = *s;
        expectation = words.first(words.size() - 2);
    }
    // The word "expect" after "until" is optional. If nothing remains, findExpectation reports the
    // missing expectation.
    if (!expectation.empty() && expectation[0].text == "expect") {
        expectation = expectation.subspan(1);
    }
    return std::nullopt;
}

/// Checks every line's command and argument count before anything runs.
std::optional<StepResult> validate(const ScenarioLine& line) {
    // A line must have at least one token; the first selects the command.
    const std::string& name = line.tokens[0].text;
    const auto rest = std::span<const ScenarioToken>(line.tokens).subspan(1);
    const ScenarioExpectSpec* spec = nullptr;
    std::span<const ScenarioToken> args;
    if (name == "expect") {
        return findExpectation(rest, spec, args);
    }
    if (name == "until") {
        std::span<const ScenarioToken> expectation;
        double within = 0;
        if (auto bad = splitUntil(rest, expectation, within)) {
            return bad;
        }
        return findExpectation(expectation, spec, args);
    }
    const ScenarioCommandSpec* command = ScenarioExtensions::global().command(name);
    if (!command) {
        return StepResult::malformed("unknown command \"" + name + "\"");
    }
    if (rest.size() < command->minArgs || rest.size() > command->maxArgs) {
        return StepResult::malformed(name + " takes " + std::to_string(command->minArgs) +
                                     (command->maxArgs != command->minArgs
                                          ? " to " + std::to_string(command->maxArgs)
                                          : "") +
                                     " argument(s)");
    }
    if (command->validate) {
        if (std::string problem = command->validate(rest); !problem.empty()) {
            return StepResult::malformed(name + ": " + problem);
        }
    }
    return std::nullopt;
}

// Must only be given a line that validate accepted. The results of splitUntil and findExpectation
// are ignored here and `spec` is used without a null test, which would crash on an unknown word.
StepResult runLine(ScenarioContext& ctx, const ScenarioLine& line) {
    const std::string& name = line.tokens[0].text;
    const auto rest = std::span<const ScenarioToken>(line.tokens).subspan(1);
    const ScenarioExpectSpec* spec = nullptr;
    std::span<const ScenarioToken> args;
    if (name == "expect") {
        findExpectation(rest, spec, args);
        const Check c = spec->check(ctx, args);
        if (c.error) {
            return *c.error;
        }
        return c.holds ? StepResult::ok() : StepResult::failed("found " + c.found);
    }
    if (name == "until") {
        std::span<const ScenarioToken> expectation;
        double within = 0;
        splitUntil(rest, expectation, within);
        findExpectation(expectation, spec, args);
        double elapsed = 0;
        // Checks before the first frame, so an expectation that already holds costs no time, and
        // checks once more after the last frame before giving up.
        while (true) {
            const Check c = spec->check(ctx, args);
            // Only a malformed line ends the wait at once. A failed error, such as a reference
            // that does not resolve, is tried again because the object may appear in a later
            // frame.
            if (c.error && c.error->kind == StepResult::Kind::Malformed) {
                return *c.error;
            }
            if (c.holds && !c.error) {
                return StepResult::ok();
            }
            // The small margin absorbs rounding in the sum: ten steps of 0.1 add up to slightly
            // less than 1, and without it "within 1" would run an eleventh frame.
            if (elapsed + 1e-9 >= within) {
                return StepResult::failed("not within " + std::to_string(within) + " s; found " +
                                          (c.error ? c.error->message : c.found));
            }
            ctx.runFrame();
            // Counts frame time, not clock time, so the limit does not depend on how fast the
            // machine is.
            elapsed += ctx.dt();
        }
    }
    return ScenarioExtensions::global().command(name)->run(ctx, rest);
}

} // namespace

int validateScenario(const ScenarioScript& script, std::string& report) {
    for (const ScenarioLine& line : script.lines) {
        // Stops at the first malformed line, so the report describes one line only.
        if (auto bad = validate(line)) {
            report = script.file + ":" + std::to_string(line.number) + ": " + bad->message +
                     "\n  " + line.source;
            return 2;
        }
    }
    return 0;
}

int checkScenarioText(const std::string& file, const std::string& text, std::string& report) {
    const auto script = parseScenarioText(file, text, report);
    return script ? validateScenario(*script, report) : 2;
}

// The script and the runtime are held by reference and must both outlive the run.
ScenarioRun::ScenarioRun(Runtime& runtime, const ScenarioScript& script, double dt)
    : script_(script), ctx_(std::make_unique<ScenarioContext>(runtime, dt)) {
    ctx_->setFolder(std::filesystem::path(script.file).parent_path());
}

ScenarioRun::~ScenarioRun() = default;

bool ScenarioRun::step(int& status, std::string& report) {
    if (!validated_) {
        // The whole script is checked before its first line runs, so a typing error near the end
        // is reported without any frame having been played.
        validated_ = true;
        if ((status = validateScenario(script_, report)) != 0) {
            return true;
        }
    }
    // The end is noticed on the call after the last line: a script of 3 good lines returns false
    // three times and true on the fourth call. An empty script ends with status 0 on the first.
    if (next_ >= script_.lines.size()) {
        status = 0;
        return true;
    }
    // Moves on before running, so the next call takes the following line.
    const ScenarioLine& line = script_.lines[next_++];
    const StepResult r = runLine(*ctx_, line);
    if (r.kind == StepResult::Kind::Ok) {
        return false;
    }
    report = script_.file + ":" + std::to_string(line.number) + ": " +
             (r.kind == StepResult::Kind::Failed ? "expectation failed" : "malformed line") +
             "\n  " + line.source + "\n  " + r.message;
    status = r.kind == StepResult::Kind::Failed ? 1 : 2;
    return true;
}

// Stops at the first true from step, the point at which `status` and `report` are final.
int runScenario(Runtime& runtime, const ScenarioScript& script, double dt, std::string& report) {
    ScenarioRun run(runtime, script, dt);
    int status = 0;
    while (!run.step(status, report)) {
    }
    return status;
}

std::optional<std::string> readScenarioFile(const std::filesystem::path& file, std::string& error) {
    // Opened without waiting (a named pipe would block here) and checked on the open file,
    // so nothing can be swapped in between the check and the read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read scenario " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the file on each way out below, including the error returns.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Zeroed so that the folder test in the message reads a mode of 0 if fstat fails, not an unset
    // one.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "scenario " + file.string() + " is not a regular file" +
                (S_ISDIR(info.st_mode) ? " (a folder)" : "");
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot read scenario " + file.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        // Counts the bytes actually read, so the limit holds even if the file grows meanwhile. A
        // file of exactly the limit is accepted.
        if (text.size() + static_cast<std::size_t>(n) > kMaxScenarioFileBytes) {
            error = "scenario " + file.string() + " is larger than " +
                    std::to_string(kMaxScenarioFileBytes / (1024 * 1024)) + " MiB";
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

int runScenarioFile(const CommandLine& cl, const ScenarioHost& host) {
    std::string error;
    // cl.scenario must be set. A file that cannot be read or parsed returns before any data folder
    // is made.
    const auto text = readScenarioFile(*cl.scenario, error);
    if (!text) {
        std::fprintf(stderr, "canopy: %s\n", error.c_str());
        return 2;
    }
    const auto script = parseScenarioText(cl.scenario->string(), *text, error);
    if (!script) {
        std::fprintf(stderr, "canopy: %s\n", error.c_str());
        return 2;
    }

    std::filesystem::path dataDir;
    bool temporary = false;
    if (cl.dataDir) {
        dataDir = *cl.dataDir;
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "canopy-scenario-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a writable string;
        // afterwards it holds the real folder name.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "canopy: cannot make a temporary data folder\n");
            return 2;
        }
        dataDir = pattern;
        temporary = true;
    }

    const RuntimeOptions options = runtimeOptionsFor(cl, dataDir);
    int status = 0;
    std::string report;
    if (host) {
        status = host(options, *script, report);
    } else {
        // The runtime lives only in this block, so it is destroyed before its data folder is
        // removed below.
        auto runtime = createGameRuntime(options, GameRuntimeKind::Scenario);
        runtime->app().setScreenSize(cl.screenWidth, cl.screenHeight);
        runtime->app().setSafeInsets(cl.safeArea);
        status = runScenario(*runtime, *script, cl.dt, report);
    }
    if (status != 0) {
        std::fprintf(stderr, "%s\n", report.c_str());
    } else {
        std::printf("%s: every expectation held\n", cl.scenario->c_str());
    }
    // Only a folder made here is deleted; one given by the user is kept. The error code form does
    // not throw on a failed removal, so the scenario's status still stands.
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    return status;
}

} // namespace canopy
