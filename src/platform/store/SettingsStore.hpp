#pragma once
// The persistent key-value settings store: 32-bit integers and strings under text keys.
// Reads come from memory; writes are staged and committed together, in one transaction,
// when the runtime calls `commit()` at the end of each frame, so the writes of one frame are
// stored all together or not at all.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace canopy {

class Log;

class SettingsStore {
public:
    /// The file's journal. A write-ahead log costs no sync per commit but needs shared memory
    /// beside the file; a rollback journal exists only while a commit runs, so at rest the
    /// store is the one file (what a file system that copies whole files elsewhere wants).
    enum class Journal { WriteAhead, Rollback };

    /// Opens (or creates) the database at `file`. A file whose content is not a readable
    /// settings database (damaged pages, an unknown format, a "settings" view or a table of
    /// another shape) is renamed aside with a time stamp exactly as it was found, one error
    /// line is logged naming both paths, and the store starts empty in a new database at
    /// `file`. A file that cannot be opened at all (locked by another process, no permission,
    /// a folder) is left where it is: one error line, and the session runs without saving.
    SettingsStore(const std::filesystem::path& file, Log& log,
                  Journal journal = Journal::WriteAhead);
    /// An in-memory store that is never written to disk (unit tests, tools).
    explicit SettingsStore(Log& log);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// 0 when the key is missing or holds a string.
    int getInt(std::string_view key) const;
    /// Empty when the key is missing or holds an integer.
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    std::optional<std::variant<int, std::string>> get(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    /// Stores every write made since the last commit in one transaction. Returns false and
    /// logs one error line when the database refuses; the writes stay staged for the next try.
    /// A refusal that repeats the previous one unchanged is not logged again. Without an open
    /// file, returns false and logs nothing: opening said so once.
    bool commit();
    bool hasPendingWrites() const { return !pending_.empty(); }
    /// How many commits have written to the file: a file system that keeps files only when
    /// asked (the browser's) asks after each change.
    std::uint64_t writtenCommits() const { return writtenCommits_; }

    const std::filesystem::path& file() const { return file_; }

private:
    using Entry = std::variant<int, std::string>;
    using Values = std::map<std::string, Entry, std::less<>>;
    struct Database;

    void open();
    void stage(std::string_view key, Entry entry);
    bool reportCommitFailure(const std::string& reason);

    Log& log_;
    std::filesystem::path file_;
    Journal journal_ = Journal::WriteAhead;
    std::uint64_t writtenCommits_ = 0;
    std::unique_ptr<Database> db_;
    /// Every value, committed or staged; reads look only here.
    Values values_;
    /// The writes since the last successful commit.
    Values pending_;
    std::string lastCommitError_;
};

} // namespace canopy
