#pragma once
// Runs scenario files against a game runtime, the way a player meets the game: load, press,
// wait, expect. Services add their own commands and expectations through
// ScenarioExtensions, in the same style as the built-in ones.

#include "app/scenario/RefResolver.hpp"
#include "app/scenario/ScenarioScript.hpp"

#include "platform/math/Vector3.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace canopy {

struct CommandLine;
struct RuntimeOptions;
class Runtime;

/// What a command reports: done, a failed expectation (exit 1) or a line it cannot read (2).
struct StepResult {
    enum class Kind { Ok, Failed, Malformed } kind = Kind::Ok;
    std::string message;

    static StepResult ok() { return {}; }
    static StepResult failed(std::string m) { return {Kind::Failed, std::move(m)}; }
    static StepResult malformed(std::string m) { return {Kind::Malformed, std::move(m)}; }
};

/// The result of one evaluation of an expectation.
struct Check {
    bool holds = false;
    std::string found;               // What was found instead, for the failure message.
    std::optional<StepResult> error; // A reference that did not resolve, a malformed line.

    static Check failed(std::string message) {
        return {false, {}, StepResult::failed(std::move(message))};
    }
    static Check malformed(std::string message) {
        return {false, {}, StepResult::malformed(std::move(message))};
    }
    static Check of(std::optional<StepResult> error) { return {false, {}, std::move(error)}; }
};

class ScenarioContext {
public:
    ScenarioContext(Runtime& runtime, double dt) : runtime_(runtime), dt_(dt) {}

    Runtime& runtime() { return runtime_; }
    double dt() const { return dt_; }
    void setDt(double dt) { dt_ = dt; }
    /// The scenario file's folder, where relative file paths are looked up first.
    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // Readers of plain arguments; they need no runtime, so validators use them too. Each
    // refuses a quoted token, trailing characters, non-finite values and values out of range.
    /// A whole number from `low` to `high`.
    static std::optional<long long> readWhole(const ScenarioToken& token, long long low,
                                              long long high);
    static std::optional<int> readInt(const ScenarioToken& token);
    /// A finite number from `low` to `high` (by default, what a float holds).
    static std::optional<double> readNumber(const ScenarioToken& token, double low = -kMaxNumber,
                                            double high = kMaxNumber);
    /// x,y,z, each a number.
    static std::optional<Vector3> readVector3(const ScenarioToken& token);
    /// ~TOL, TOL a number of at least 0.
    static std::optional<double> readTolerance(const ScenarioToken& token);
    /// The tolerance at `args[index]`, `fallback` when the line ends before it; sets
    /// `problem` when it is malformed.
    static double toleranceAt(std::span<const ScenarioToken> args, std::size_t index,
                              double fallback, std::string& problem);
    /// Seconds of frames to run (`wait`, `until ... within`): from 0 to a day.
    static std::optional<double> readSeconds(const ScenarioToken& token);
    static constexpr double kMaxNumber = 3.4028234663852886e38; // The largest float.
    static constexpr double kMaxSeconds = 86400;

    /// Reads "VALUE [~TOL]" into `type` and compares `found` with it (floats and vectors
    /// within TOL, default `tolerance`); the Check names what was found.
    Check compare(const Value& found, const FieldType& type,
                  std::span<const ScenarioToken> expectedAndTolerance, float tolerance = 1e-6f);

    /// Runs one frame of dt() seconds. A scene that fails to build raises LoadError, which
    /// ends the run (the executable reports it and exits 2).
    void runFrame();
    /// A REF that must resolve; sets `error` when it does not.
    RefTarget require(const ScenarioToken& ref, std::optional<StepResult>& error);
    /// Reads a token into a value of `type` (numbers, true/false, "texts", enum names,
    /// none or a REF for references, x,y,z for vectors).
    std::optional<Value> parseValue(const ScenarioToken& token, const FieldType& type,
                                    std::string& problem);

    Value lastResult;
    bool hasResult = false;

private:
    Runtime& runtime_;
    double dt_;
    std::filesystem::path folder_;
};

using ScenarioCommandFn =
    std::function<StepResult(ScenarioContext&, std::span<const ScenarioToken> args)>;
using ScenarioExpectFn =
    std::function<Check(ScenarioContext&, std::span<const ScenarioToken> args)>;

/// Checks a line's arguments before anything runs (numbers, vectors, keywords); returns
/// what is wrong, or "" when they can be read. Needs no runtime.
using ScenarioValidateFn = std::function<std::string(std::span<const ScenarioToken> args)>;

struct ScenarioCommandSpec {
    ScenarioCommandSpec() = default;
    ScenarioCommandSpec(std::size_t min, std::size_t max, ScenarioCommandFn fn,
                        ScenarioValidateFn validator = {})
        : minArgs(min), maxArgs(max), run(std::move(fn)), validate(std::move(validator)) {}

    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    ScenarioCommandFn run;
    ScenarioValidateFn validate; // Optional.
};

struct ScenarioExpectSpec {
    ScenarioExpectSpec() = default;
    ScenarioExpectSpec(std::size_t min, std::size_t max, ScenarioExpectFn fn,
                       ScenarioValidateFn validator = {})
        : minArgs(min), maxArgs(max), check(std::move(fn)), validate(std::move(validator)) {}

    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    ScenarioExpectFn check;
    ScenarioValidateFn validate; // Optional.
};

/// Reads a property ("value", "text", "interactive") of the object or component a REF names;
/// empty when this reader does not know that kind of target.
using ScenarioReaderFn = std::function<std::optional<Value>(const RefTarget&)>;

/// Commands (`press`, `network`, ...) and expectations (`expect text`, ...) by first word,
/// and readers of widget properties for `expect value` and its kin. A second command or
/// expectation of a word already taken is refused (std::logic_error naming the word and
/// where both were registered), and the first stays.
class ScenarioExtensions {
public:
    static ScenarioExtensions& global();
    // The file and line default to the caller's (the browser build's library has no
    // std::source_location).
    void addCommand(std::string name, ScenarioCommandSpec spec, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());
    void addExpectation(std::string name, ScenarioExpectSpec spec,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE());
    void addReader(std::string property, ScenarioReaderFn reader);
    const ScenarioCommandSpec* command(std::string_view name) const;
    const ScenarioExpectSpec* expectation(std::string_view name) const;
    /// The first reader's answer for that property, or empty.
    std::optional<Value> read(std::string_view property, const RefTarget& target) const;

private:
    template <class Spec> struct Registered {
        Spec spec;
        std::string where; // "file:line" of the registration.
    };
    template <class Spec>
    static void addOnce(std::map<std::string, Registered<Spec>, std::less<>>& table,
                        const char* kind, std::string name, Spec spec, std::string where);

    std::map<std::string, Registered<ScenarioCommandSpec>, std::less<>> commands_;
    std::map<std::string, Registered<ScenarioExpectSpec>, std::less<>> expectations_;
    std::multimap<std::string, ScenarioReaderFn, std::less<>> readers_;
};

/// Registers commands and expectations from a static initialiser next to their service.
struct ScenarioRegistration {
    explicit ScenarioRegistration(const std::function<void(ScenarioExtensions&)>& add) {
        add(ScenarioExtensions::global());
    }
};

/// Runs `script` on `runtime`: 0 when every expectation held, 1 at the first that did not,
/// 2 for a malformed line. Messages go to `report` ("FILE:LINE: ...").
int runScenario(Runtime& runtime, const ScenarioScript& script, double dt, std::string& report);

/// runScenario one line at a time, for a loop that must give the browser its turn between
/// lines (the page's `?scenario=`): the lines are checked at the first step, each step runs
/// one line (and the frames it asks for).
class ScenarioRun {
public:
    ScenarioRun(Runtime& runtime, const ScenarioScript& script, double dt);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    /// True once the run is over, with runScenario's status and report.
    bool step(int& status, std::string& report);

private:
    const ScenarioScript& script_;
    std::unique_ptr<ScenarioContext> ctx_;
    std::size_t next_ = 0;
    bool validated_ = false;
};

/// Checks every line of `script` (command, argument count, argument syntax) without running
/// anything: 0 when it would run, 2 with the message in `report` when a line is malformed.
int validateScenario(const ScenarioScript& script, std::string& report);
/// Parses and validates a scenario text: 0, or 2 with "FILE:LINE: ..." in `report`.
int checkScenarioText(const std::string& file, const std::string& text, std::string& report);

/// The largest scenario file read.
inline constexpr std::size_t kMaxScenarioFileBytes = 16 * 1024 * 1024;
/// A scenario file's text; empty, with `error` set, for anything but a regular file of at
/// most kMaxScenarioFileBytes (folders, devices, pipes, missing files).
std::optional<std::string> readScenarioFile(const std::filesystem::path& file, std::string& error);

/// Runs a read scenario on a runtime of its own making (a window's), for runScenarioFile.
using ScenarioHost = std::function<int(const RuntimeOptions& options, const ScenarioScript& script,
                                       std::string& report)>;

/// The executable's --scenario: a fresh data folder (unless --data-dir), the game runtime
/// (headless, or the host's), the file; prints the report on failure.
int runScenarioFile(const CommandLine& commandLine, const ScenarioHost& host = {});

} // namespace canopy
