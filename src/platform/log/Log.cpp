// Diagnostics lines: kept in memory for tests, echoed to standard error and appended to the
// log file, one "[info] TEXT" or "[error] TEXT" line each. Depends on the C standard library
// only, so every other service can log.

#include "platform/log/Log.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace canopy {
namespace {

std::string_view prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}

void writeLine(std::FILE* out, LogLevel level, std::string_view text) {
    const std::string_view head = prefix(level);
    std::fwrite(head.data(), 1, head.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}

std::uintmax_t lineBytes(LogLevel level, std::string_view text) {
    return prefix(level).size() + text.size() + 1;
}

} // namespace

Log::~Log() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void Log::openFile(const std::filesystem::path& file) {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // "e" keeps the descriptor out of programs the game starts (the link opener).
    if (!ec) {
        file_ = std::fopen(file.c_str(), "ae");
    }
    if (file_ == nullptr) {
        const std::string reason =
            ec ? ec.message() : std::error_code(errno, std::generic_category()).message();
        error("log: cannot write the log file " + file.string() + ": " + reason);
        return;
    }
    filePath_ = file;
    std::error_code sizeError;
    fileBytes_ = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        fileBytes_ = 0;
    }
}

// The current file becomes the previous one; a failure to move it loses the old lines, not
// the new ones.
void Log::startNextFile() {
    std::fclose(file_);
    std::filesystem::path previous = filePath_;
    previous += ".1";
    std::error_code ec;
    std::filesystem::rename(filePath_, previous, ec);
    file_ = std::fopen(filePath_.c_str(), ec ? "we" : "ae");
    fileBytes_ = 0;
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}

void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [text](const LogLine& line) {
        return line.text.find(text) != std::string::npos;
    });
}

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        writeLine(stderr, level, text);
    }
    // Flushed per line so that the last words before a crash or a kill are in the file.
    if (file_ != nullptr) {
        const std::uintmax_t bytes = lineBytes(level, text);
        if (fileBytes_ > 0 && fileBytes_ + bytes > kMaxFileBytes) {
            startNextFile();
            if (file_ == nullptr) {
                return;
            }
        }
        writeLine(file_, level, text);
        std::fflush(file_);
        fileBytes_ += bytes;
    }
}

} // namespace canopy
