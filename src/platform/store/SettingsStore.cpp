// The settings store's SQLite backend. Every setting is one row of one table:
//
//   CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID
//
// `value` has no declared type, so SQLite keeps the storage class each value was written
// with: integer settings are INTEGER, string settings TEXT (a string "42" stays a string).
// The file runs in WAL mode (or with a rollback journal, where the file system has no shared
// memory) with synchronous=NORMAL: a committed frame survives the process being killed, which
// is what a phone game meets, though not a power cut; in exchange a commit costs no fsync.
// All statements are prepared once, with keys and values bound.

#include "platform/store/SettingsStore.hpp"

#include "platform/log/Log.hpp"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace canopy {
namespace fs = std::filesystem;

namespace {

// Waiting longer is fine once at start; in a frame's commit another process holding the file
// should cost a skipped save, not a long stall (the writes stay staged for the next frame).
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kCommitBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings "
    "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Content that SQLite cannot read as a database. Anything else (locked, no permission, disk
// full) says nothing about the file, which is then left where it is.
bool isDamage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Steps a statement to its end and rewinds it for the next use; on failure `error` says why.
bool run(sqlite3* connection, sqlite3_stmt* statement, std::string& error) {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        error = sqlite3_errmsg(connection);
    }
    sqlite3_reset(statement);
    return result == SQLITE_DONE || result == SQLITE_ROW;
}

// SQLite's own reports may span lines (the integrity check's does); a log entry may not.
std::string oneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// `<file>.broken-YYYYMMDD-HHMMSS`, with a counter should that name already be taken.
fs::path asideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".broken-" + stamp.data();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) {
        name = base;
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

// One byte of the database header, or -1 when it cannot be read.
int headerByte(const fs::path& file, std::streamoff offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(offset);
    const int byte = in.get();
    return in ? byte : -1;
}

// Either journal keeps a committed frame when the process is killed, though not a power cut:
// synchronous=NORMAL spares the sync a full one would cost each frame.
const char* journalPragmas(SettingsStore::Journal journal) {
    return journal == SettingsStore::Journal::WriteAhead
               ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"
               : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL";
}

fs::path withSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Moves a damaged database and its WAL companions out of the way. The WAL must go with it:
// left beside a new database it would be replayed into it. Empty on failure, with `error` set.
fs::path setAside(const fs::path& file, std::string& error) {
    const fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (!ec && fs::exists(companion, ec)) {
            fs::rename(companion, withSuffix(aside, suffix), ec);
        }
    }
    if (ec) {
        error = ec.message();
        return {};
    }
    return aside;
}

} // namespace

struct SettingsStore::Database {
    struct Failure {
        bool damaged = false;
        std::string message;
    };

    // Members are destroyed in reverse: the statements are finalised before the connection.
    Connection connection;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;

    // Opens and checks `file` and reads every setting into `values`; null, with `failure`
    // saying why, when that is not possible.
    static std::unique_ptr<Database> open(const fs::path& file, Journal journal, Values& values,
                                          Failure& failure);
    bool write(const Values& entries, std::string& error);

private:
    /// Why opening stops: the SQLite code, whether the file is known damaged, the message.
    struct Refusal {
        int code = SQLITE_OK;
        bool damaged = false;
        std::string message;
    };

    // The steps of open(), each answering why it stops, or nothing.
    std::optional<Refusal> readChecked(const fs::path& file, Values& loaded);
    static std::optional<Refusal> refuseReadOnly(sqlite3* raw, const fs::path& file);
    std::optional<Refusal> prepareWrites(Journal journal);

    bool prepare(const char* sql, Statement& statement, int& result);
    bool check(int& result, std::string& problem);
    bool checkShape(bool& exists, int& result, std::string& problem);
    std::uintmax_t pageSize();
    bool read(Values& values, int& result);
};

bool SettingsStore::Database::prepare(const char* sql, Statement& statement, int& result) {
    sqlite3_stmt* raw = nullptr;
    result = sqlite3_prepare_v2(connection.get(), sql, -1, &raw, nullptr);
    statement.reset(raw);
    return result == SQLITE_OK;
}

// quick_check, not integrity_check: it finds damaged pages without the index comparison that
// would make start-up slow on a large file. `problem` is its first complaint.
bool SettingsStore::Database::check(int& result, std::string& problem) {
    Statement statement;
    if (!prepare("PRAGMA quick_check(1)", statement, result)) {
        return false;
    }
    result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) {
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    problem = text != nullptr ? text : "";
    result = SQLITE_OK;
    return problem == "ok";
}

std::uintmax_t SettingsStore::Database::pageSize() {
    Statement statement;
    int result = SQLITE_OK;
    if (!prepare("PRAGMA page_size", statement, result) ||
        sqlite3_step(statement.get()) != SQLITE_ROW) {
        return 1;
    }
    const sqlite3_int64 size = sqlite3_column_int64(statement.get(), 0);
    return size > 0 ? static_cast<std::uintmax_t>(size) : 1;
}

// The file's "settings" object, if any, must be a table with a key and a value column: a
// view, an index or a table of another shape under that name is not this store's file.
bool SettingsStore::Database::checkShape(bool& exists, int& result, std::string& problem) {
    Statement schema;
    if (!prepare("SELECT type FROM sqlite_schema WHERE name = 'settings' COLLATE NOCASE", schema,
                 result)) {
        return false;
    }
    exists = false;
    while ((result = sqlite3_step(schema.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
        const std::string kind = type != nullptr ? type : "";
        if (kind != "table") {
            problem = "\"settings\" is a " + kind + ", not a table";
            result = SQLITE_OK;
            return false;
        }
        exists = true;
    }
    if (result != SQLITE_DONE) {
        return false;
    }
    result = SQLITE_OK;
    if (!exists) {
        return true;
    }
    Statement columns;
    if (!prepare("SELECT count(*) FROM pragma_table_info('settings') "
                 "WHERE name IN ('key', 'value') COLLATE NOCASE",
                 columns, result)) {
        return false;
    }
    result = sqlite3_step(columns.get());
    if (result != SQLITE_ROW) {
        return false;
    }
    result = SQLITE_OK;
    if (sqlite3_column_int(columns.get(), 0) != 2) {
        problem = "the \"settings\" table has no key and value columns";
        return false;
    }
    return true;
}

bool SettingsStore::Database::read(Values& values, int& result) {
    Statement select;
    if (!prepare("SELECT key, value FROM settings", select, result)) {
        return false;
    }
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        // Only what this store writes is read back; a row of another kind (edited by hand)
        // is skipped and stays in the file untouched.
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                values.insert_or_assign(std::move(key), static_cast<int>(number));
            }
        } else if (sqlite3_column_type(row, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            values.insert_or_assign(std::move(key), std::string(text != nullptr ? text : "",
                                                                static_cast<std::size_t>(
                                                                    sqlite3_column_bytes(row, 1))));
        }
    }
    return result == SQLITE_DONE;
}

std::unique_ptr<SettingsStore::Database> SettingsStore::Database::open(const fs::path& file,
                                                                       Journal journal,
                                                                       Values& values,
                                                                       Failure& failure) {
    auto db = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    const int result =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->connection.reset(raw);
    if (raw == nullptr) {
        failure = {false, sqlite3_errstr(result)};
        return nullptr;
    }
    // A file that will be set aside is closed without a checkpoint when it came with a WAL,
    // so that the file and its WAL move away exactly as they were found. Without one, the
    // normal close removes the empty WAL that opening created, and nothing is copied.
    std::error_code ec;
    const bool hadWal = fs::exists(withSuffix(file, "-wal"), ec);
    const auto fail = [&](const Refusal& r) {
        if (hadWal) {
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        }
        failure = {r.damaged || isDamage(r.code), oneLine(r.message)};
        return nullptr;
    };
    if (result != SQLITE_OK) {
        return fail({result, false, sqlite3_errmsg(raw)});
    }
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    Values loaded;
    if (const auto refusal = db->readChecked(file, loaded)) {
        return fail(*refusal);
    }
    // Should the file refuse writes from here on (a read-only file or folder), the session
    // still shows what it holds.
    values = loaded;
    if (const auto refusal = refuseReadOnly(raw, file)) {
        return fail(*refusal);
    }
    if (const auto refusal = db->prepareWrites(journal)) {
        return fail(*refusal);
    }
    sqlite3_busy_timeout(raw, kCommitBusyTimeoutMs);
    values = std::move(loaded);
    return db;
}

/// Everything is checked, and the settings read, before anything is written (switching to
/// WAL rewrites header bytes), so a file set aside is exactly the file found.
std::optional<SettingsStore::Database::Refusal>
SettingsStore::Database::readChecked(const fs::path& file, Values& loaded) {
    sqlite3* raw = connection.get();
    // A plain error from a check is content SQLite cannot read, such as a schema format it
    // does not know; busy, locked or unreadable files say nothing about it.
    const auto sqliteError = [&](int result) {
        return Refusal{result, (result & 0xff) == SQLITE_ERROR, sqlite3_errmsg(raw)};
    };
    int result = SQLITE_OK;
    std::string problem;
    if (!check(result, problem)) {
        return result != SQLITE_OK ? sqliteError(result)
                                   : Refusal{result, true, "integrity check: " + problem};
    }
    // A file cut short inside a page reads as a page padded with zeros, which the check
    // cannot tell from real content: a value would silently change.
    std::error_code ec;
    if (const std::uintmax_t size = fs::file_size(file, ec); !ec && size % pageSize() != 0) {
        return Refusal{SQLITE_CORRUPT, true, "its size is not a whole number of pages"};
    }
    bool exists = false;
    if (!checkShape(exists, result, problem)) {
        return result != SQLITE_OK ? sqliteError(result) : Refusal{result, true, problem};
    }
    if (exists && !read(loaded, result)) {
        return sqliteError(result);
    }
    return std::nullopt;
}

std::optional<SettingsStore::Database::Refusal>
SettingsStore::Database::refuseReadOnly(sqlite3* raw, const fs::path& file) {
    if (sqlite3_db_readonly(raw, "main") != 1) {
        return std::nullopt;
    }
    // A write version SQLite does not know (the format has had only 1 and 2) is a damaged
    // header, set aside like any other; otherwise there is no permission to write.
    const int writeVersion = headerByte(file, 18);
    if (writeVersion > 2) {
        return Refusal{SQLITE_CORRUPT, true,
                       "unknown file format write version " + std::to_string(writeVersion)};
    }
    return Refusal{SQLITE_READONLY, false, "the file is read-only"};
}

/// The journal, the table, and the statements every commit uses.
std::optional<SettingsStore::Database::Refusal>
SettingsStore::Database::prepareWrites(Journal journal) {
    sqlite3* raw = connection.get();
    char* message = nullptr;
    int result = sqlite3_exec(raw, journalPragmas(journal), nullptr, nullptr, &message);
    if (result == SQLITE_OK) {
        result = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, &message);
    }
    if (result != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        return Refusal{result, false, text};
    }
    if (!prepare("BEGIN IMMEDIATE", begin, result) || !prepare("COMMIT", commit, result) ||
        !prepare("ROLLBACK", rollback, result) ||
        !prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", upsert, result)) {
        return Refusal{result, false, sqlite3_errmsg(raw)};
    }
    return std::nullopt;
}

bool SettingsStore::Database::write(const Values& entries, std::string& error) {
    sqlite3* raw = connection.get();
    if (!run(raw, begin.get(), error)) {
        return false;
    }
    bool written = true;
    for (const auto& [key, entry] : entries) {
        // Bound without copies: the entries outlive each step.
        sqlite3_bind_text64(upsert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(&entry)) {
            sqlite3_bind_int(upsert.get(), 2, *number);
        } else {
            const std::string& text = std::get<std::string>(entry);
            sqlite3_bind_text64(upsert.get(), 2, text.data(), text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        }
        written = run(raw, upsert.get(), error);
        if (!written) {
            break;
        }
    }
    sqlite3_clear_bindings(upsert.get());
    if (written && run(raw, commit.get(), error)) {
        return true;
    }
    if (sqlite3_get_autocommit(raw) == 0) {
        std::string ignored;
        run(raw, rollback.get(), ignored);
    }
    return false;
}

SettingsStore::SettingsStore(const fs::path& file, Log& log, Journal journal)
    : log_(log), file_(file), journal_(journal) {
    open();
}

SettingsStore::SettingsStore(Log& log) : log_(log) {}

// Writes still staged are dropped, as when the process is killed: what reaches the file is
// always whole frames.
SettingsStore::~SettingsStore() = default;

void SettingsStore::open() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
    }
    if (ec) {
        log_.error("settings store: cannot create the folder of " + file_.string() + ": " +
                   ec.message() + "; settings will not be saved");
        return;
    }
    // Only a regular file (or none yet) is opened: SQLite would wait forever reading a named
    // pipe, and a link that leads nowhere would make it create a file wherever it points.
    const fs::file_status found = fs::symlink_status(file_, ec);
    if (fs::exists(found) && !fs::is_regular_file(fs::status(file_, ec))) {
        const char* what = fs::is_symlink(found) && !fs::exists(fs::status(file_, ec))
                               ? "is a link that leads nowhere"
                           : fs::is_directory(fs::status(file_, ec)) ? "is a folder"
                                                                     : "is not a regular file";
        log_.error("settings store: cannot open " + file_.string() + ": it " + what +
                   "; settings will not be saved");
        return;
    }
    Database::Failure failure;
    db_ = Database::open(file_, journal_, values_, failure);
    if (db_ != nullptr) {
        return;
    }
    if (!failure.damaged) {
        log_.error("settings store: cannot open " + file_.string() + ": " + failure.message +
                   "; settings will not be saved");
        return;
    }
    const std::string damage = failure.message;
    values_.clear(); // Nothing of a damaged file is trusted.
    std::string moveError;
    const fs::path aside = setAside(file_, moveError);
    if (aside.empty()) {
        log_.error("settings store: " + file_.string() + " is damaged (" + damage +
                   ") and could not be moved aside: " + moveError + "; settings will not be saved");
        return;
    }
    db_ = Database::open(file_, journal_, values_, failure);
    if (db_ == nullptr) {
        log_.error("settings store: " + file_.string() + " was damaged (" + damage +
                   ") and moved to " + aside.string() + ", but a new one cannot be opened: " +
                   failure.message + "; settings will not be saved");
        return;
    }
    log_.error("settings store: " + file_.string() + " was damaged (" + damage + "); moved it to " +
               aside.string() + " and started with no settings");
}

int SettingsStore::getInt(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return 0;
    }
    const int* number = std::get_if<int>(&found->second);
    return number != nullptr ? *number : 0;
}

std::string SettingsStore::getString(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return {};
    }
    const std::string* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : std::string();
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<std::variant<int, std::string>> SettingsStore::get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
    stage(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    stage(key, std::string(value));
}

void SettingsStore::stage(std::string_view key, Entry entry) {
    // Existing keys are updated in place: a frame's writes to known keys allocate nothing new.
    if (const auto found = pending_.find(key); found != pending_.end()) {
        found->second = entry;
    } else {
        pending_.emplace(std::string(key), entry);
    }
    if (const auto found = values_.find(key); found != values_.end()) {
        found->second = std::move(entry);
    } else {
        values_.emplace(std::string(key), std::move(entry));
    }
}

bool SettingsStore::commit() {
    if (pending_.empty()) {
        return true;
    }
    if (db_ == nullptr) {
        pending_.clear();
        // Opening already said, in its one line, that settings will not be saved.
        return file_.empty();
    }
    std::string error;
    if (!db_->write(pending_, error)) {
        return reportCommitFailure(error);
    }
    pending_.clear();
    lastCommitError_.clear();
    ++writtenCommits_;
    return true;
}

// A refusing disk refuses every frame; one line per cause keeps the log readable.
bool SettingsStore::reportCommitFailure(const std::string& reason) {
    if (reason != lastCommitError_) {
        log_.error("settings store: could not save " + std::to_string(pending_.size()) +
                   " settings to " + file_.string() + ": " + reason);
        lastCommitError_ = reason;
    }
    return false;
}

} // namespace canopy
