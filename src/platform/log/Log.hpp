#pragma once
// The game's diagnostics: single info and error lines with the exact texts the components
// give, written to standard error and to a log file in the data directory. Tests read the
// lines back through `lines()`.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// The log file is kept under this size: when a line would pass it, the file becomes
    /// "<file>.1" (replacing the one before) and a new file starts.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    /// Also appends every line to `file` (created with its folders); failure to open it is
    /// reported once on standard error and the log goes on without the file.
    void openFile(const std::filesystem::path& file);
    /// Lines still reach `lines()` when echo is off; only standard error is silenced.
    void setEcho(bool echo) { echo_ = echo; }

    void info(std::string_view text);
    void error(std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    /// Whether some line's text contains `text`.
    bool contains(std::string_view text) const;

private:
    void write(LogLevel level, std::string_view text);
    void startNextFile();

    std::vector<LogLine> lines_;
    std::FILE* file_ = nullptr;
    std::filesystem::path filePath_;
    std::uintmax_t fileBytes_ = 0;
    bool echo_ = true;
};

} // namespace canopy
