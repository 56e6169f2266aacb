/*
 * Keeps typed settings in one SQLite table and falls back to a database in memory when no file can
 * be used. The constructor picks the target, TryOpen configures and checks the connection, and
 * Prepare compiles the statements that stay cached until Close. A read or write binds its key to a
 * cached statement, steps it once and has StatementUse reset it for the next call. A null
 * statement means there is no open store: reads then give their default or false, and writes and
 * deletes do nothing. Since the connection and its statements are shared by all calls, calls must
 * not overlap.
 */
#include "platform/settings_store.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <system_error>

#include "engine/core/log.h"
#include "platform/data_dir.h"

namespace platform {

namespace {

// SQLite's own name for a private database in memory. The constructor compares it with the path,
// and TryOpen uses it to skip the checks that make sense for files alone.
constexpr const char* MemoryName = ":memory:";

// Resets a cached statement and drops its bindings on every path out of an operation.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // The reset ends the read that a SELECT standing on a row keeps open, and SQLite refuses new
    // bindings on a statement that is still mid-step. Clearing the bindings matters because
    // BindText leaves a pointer to the caller's text in the statement.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The length is passed on, so text with embedded zero bytes is kept whole. A view whose data
// pointer is null is bound as SQL NULL, which GetString reads back as an empty string.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The statement is stepped and reset before the caller's text goes away, so no copy is needed.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Local time to the second, such as 20240101-120000. Two calls within one second give the same
// text, so MoveAside has to deal with name clashes itself.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Errors that say nothing about the file itself: the file is left where it is.
bool IsTransient(int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY. Without the mask, extended codes would fall through to the default.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

// Renames the store and its WAL companions; the main file is never removed, only renamed.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    std::error_code error;
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    aside = base;
    // Tries the plain name first, then "-1", "-2" and so on. A leftover "-wal" also makes a name
    // unusable, because SQLite would pair that log with the file moved here.
    for (int attempt = 1;
         std::filesystem::exists(aside, error) || std::filesystem::exists(aside.string() + "-wal", error); ++attempt) {
        aside = base + "-" + std::to_string(attempt);
    }
    // The main file goes first: if this rename fails, its companions are still beside it under the
    // matching names.
    std::filesystem::rename(file, aside, error);
    if (error) {
        engine::Log::Error("settings store: cannot move " + file.string() + " aside: " + error.message());
        return false;
    }
    // The WAL can hold committed pages that are not yet in the main file, so it belongs with the
    // moved file. Left behind, it would sit next to the fresh store under the name SQLite looks
    // for.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, aside.string() + suffix, error);
        }
    }
    return true;
}

// Runs a statement that answers one text row, such as a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& answer) {
    answer.clear();
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        // One row is read. For quick_check that is "ok" or the first problem found; a NULL column
        // becomes an empty answer.
        if (code == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            // A statement without rows is no error; the answer just stays empty.
            code = SQLITE_OK;
        }
    }
    // Runs after a failed prepare too, as finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    return code;
}

} // namespace

// A default-made result means success. The message is a copy of SQLite's text, so it can still be
// logged after Close.
struct SettingsStore::OpenResult {
    int code = SQLITE_OK;
    std::string message;
};

SettingsStore::SettingsStore(const std::filesystem::path& file) {
    if (file.empty() || file == MemoryName) {
        OpenInMemory();
        return;
    }
    // The error_code overloads keep the file system from throwing. A folder that could not be
    // created shows up as a failure of TryOpen below.
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // CreateFile reports nothing back. If it fails, the TryOpen below still tries to create the
    // store under its real name.
    if (!std::filesystem::exists(file, error)) {
        CreateFile(file);
    }
    // A new store is made whole under another name first (see CreateFile), so a zero-length file was cut short
    // outside SQLite. It holds no data, so opening it as an empty store loses nothing, but it is said, not hidden.
    const bool wasEmpty = std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0;
    // The size has to be taken before this call, because opening the store may write to the file.
    OpenResult result = TryOpen(file.string());
    if (result.code == SQLITE_OK) {
        filePath_ = file;
        persistent_ = true;
        // A zero-length main file can still get its rows from a WAL beside it, so the table must
        // be empty as well before the message is true.
        if (wasEmpty && IsEmpty()) {
            engine::Log::Error("settings store: " + file.string() +
                               " was an empty file (0 bytes, no values in it); starting with default settings");
        }
        return;
    }
    // A failed TryOpen may leave the connection and some statements open; they must be gone before
    // the file is renamed.
    Close();
    // Only a damaged regular file is moved; a folder or a busy or read-only file is left alone.
    if (std::filesystem::is_regular_file(file, error) && !IsTransient(result.code)) {
        std::filesystem::path aside;
        if (MoveAside(file, aside)) {
            engine::Log::Error("settings store: " + file.string() + " is unreadable (" + result.message +
                               "); moved to " + aside.string() + " and starting fresh");
            // The name is free now, so SQLite creates a new file there. This is tried once; a
            // second failure leads to the memory store.
            result = TryOpen(file.string());
            if (result.code == SQLITE_OK) {
                filePath_ = file;
                persistent_ = true;
                return;
            }
            Close();
        }
    }
    engine::Log::Error("settings store: cannot use " + file.string() + " (" + result.message +
                       "); settings are kept in memory for this run only");
    OpenInMemory();
}

void SettingsStore::CreateFile(const std::filesystem::path& file) {
    // SQLite creates an empty file at open and, in WAL mode, leaves it empty until a checkpoint; a kill in
    // between would leave a zero-length store that looks truncated. Building it aside and renaming it into place
    // means the store file, once there, always has its header and table.
    const std::filesystem::path fresh = file.string() + ".new";
    std::error_code error;
    // Clears what an interrupted run may have left, so that the new store is not built on an old
    // file or paired with an old WAL.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(fresh.string() + suffix, error);
    }
    const OpenResult result = TryOpen(fresh.string());
    // The truncating checkpoint moves all pages from the WAL into the main file, so renaming that
    // one file carries the whole store.
    const bool made = result.code == SQLITE_OK &&
                      sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    Close();
    if (made) {
        std::filesystem::rename(fresh, file, error);
    }
    // After a successful rename the first name no longer exists and its removal does nothing;
    // after a failure this deletes the half-made store.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(fresh.string() + suffix, error);
    }
}

SettingsStore::~SettingsStore() {
    Close();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& dataDirOverride) {
    return std::make_unique<SettingsStore>(DataDirectory(dataDirOverride) / FileName);
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>(MemoryName);
}

// Opens and prepares target in a fixed order: access, journal mode, integrity, table, statements.
// On failure db_ and some statements can remain set, so the caller must call Close before trying
// again.
SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& target) {
    // sqlite3_open_v2 usually gives a handle even when it fails, and that handle has the detailed
    // message. Without one, the general text for the code is used.
    const auto fail = [this](int code) {
        return OpenResult{code, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    };
    // NOMUTEX drops SQLite's locking inside the connection, which relies on one thread using it at
    // a time.
    int code = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for up to 1000 ms before SQLITE_BUSY is
    // returned.
    sqlite3_busy_timeout(db_, 1000);
    // SQLite may open a write-protected file read-only and still report success, so this is asked
    // separately. IsTransient accepts the code, which keeps the file in place.
    if (target != MemoryName && sqlite3_db_readonly(db_, "main") == 1) {
        return OpenResult{SQLITE_READONLY, "the file is read-only"};
    }

    // journal_mode answers with the mode in force; anything but "wal" means the file could not switch.
    std::string answer;
    code = QueryText(db_, "PRAGMA journal_mode=WAL", answer);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    // A database in memory cannot use WAL and answers "memory", so it is exempt.
    if (target != MemoryName && sqlite3_stricmp(answer.c_str(), "wal") != 0) {
        return OpenResult{SQLITE_CANTOPEN, "cannot switch the journal to WAL"};
    }
    // Checked before anything is written, so that nothing is built on a damaged page.
    code = QueryText(db_, "PRAGMA quick_check", answer);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    if (answer != "ok") {
        return OpenResult{SQLITE_CORRUPT, "integrity check failed: " + answer};
    }
    // With synchronous=FULL the WAL is synced at each commit, which makes a finished write
    // durable. The value column has no declared type, so SQLite stores what was bound without
    // converting it.
    code = sqlite3_exec(db_,
                        "PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS settings("
                        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    if (!Prepare()) {
        return fail(sqlite3_errcode(db_));
    }
    return {};
}

// Stops at the first statement that fails to compile. Those after it stay null, which Close
// accepts.
bool SettingsStore::Prepare() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT type, value FROM settings WHERE key = ?1", &get_) &&
           prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   &set_) &&
           prepare("SELECT 1 FROM settings WHERE key = ?1", &has_) &&
           prepare("DELETE FROM settings WHERE key = ?1", &delete_) && prepare("DELETE FROM settings", &deleteAll_);
}

// If even this fails, Close leaves all statements null and the object still works as a store that
// answers defaults.
void SettingsStore::OpenInMemory() {
    filePath_.clear();
    persistent_ = false;
    const OpenResult result = TryOpen(MemoryName);
    if (result.code != SQLITE_OK) {
        engine::Log::Error("settings store: cannot open an in-memory store (" + result.message + ")");
        Close();
    }
}

// Works after a partial TryOpen and when called twice, since SQLite ignores null here. The
// statements go before their connection, and the nulls mark the store as closed.
void SettingsStore::Close() {
    for (sqlite3_stmt** statement : {&get_, &set_, &has_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Call it right after the failing step: sqlite3_errmsg describes the connection's latest call.
void SettingsStore::ReportFault(const char* action, std::string_view key) const {
    engine::Log::Error(std::string("settings store: cannot ") + action + " \"" + std::string(key) +
                       "\": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "no store"));
}

// On true, get_ still stands on the found row so that the caller can read column 1; the caller
// must therefore hold a StatementUse. A missing key and another type both give false without a log
// line.
bool SettingsStore::Find(std::string_view key, ValueType type) const {
    if (get_ == nullptr || BindText(get_, 1, key) != SQLITE_OK) {
        return false;
    }
    const int code = sqlite3_step(get_);
    if (code == SQLITE_ROW) {
        return sqlite3_column_int(get_, 0) == static_cast<int>(type);
    }
    if (code != SQLITE_DONE) {
        ReportFault("read", key);
    }
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (get_ == nullptr) {
        return defaultValue;
    }
    StatementUse use(get_);
    if (!Find(key, ValueType::Int) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) {
        return defaultValue;
    }
    // Read as 64 bits so that the range can be checked: 4294967296 would otherwise be cut down to
    // 0 instead of giving the default.
    const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (get_ == nullptr) {
        return defaultValue;
    }
    StatementUse use(get_);
    if (!Find(key, ValueType::Float)) {
        return defaultValue;
    }
    switch (sqlite3_column_type(get_, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: {
        // A value outside a float's range cannot have been written by SetFloat.
        const double value = sqlite3_column_double(get_, 1);
        // Infinities pass and stay infinite. A finite value such as 1e39 is beyond a float's range
        // of about 3.4e38, where the cast would be undefined.
        if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            return defaultValue;
        }
        return static_cast<float>(value);
    }
    case SQLITE_NULL:
        // SQLite stores a NaN as NULL.
        return std::numeric_limits<float>::quiet_NaN();
    default:
        return defaultValue;
    }
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (get_ == nullptr) {
        return std::string(defaultValue);
    }
    StatementUse use(get_);
    if (!Find(key, ValueType::String)) {
        return std::string(defaultValue);
    }
    // Reading the value as a blob gives its bytes unconverted, and the size is asked for
    // afterwards. The pointer ends with the reset, so the text is copied into the result before
    // use is destroyed.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(get_, 1));
    const int size = sqlite3_column_bytes(get_, 1);
    return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// bindValue fills parameter 3 and returns SQLite's code. The chain stops at the first failure, so
// nothing is stored unless all three bindings succeed; the single step then commits on its own.
template <typename Bind> void SettingsStore::Write(std::string_view key, ValueType type, Bind bindValue) {
    if (set_ == nullptr) {
        return;
    }
    StatementUse use(set_);
    if (BindText(set_, 1, key) != SQLITE_OK || sqlite3_bind_int(set_, 2, static_cast<int>(type)) != SQLITE_OK ||
        bindValue(set_) != SQLITE_OK || sqlite3_step(set_) != SQLITE_DONE) {
        ReportFault("write", key);
    }
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Write(key, ValueType::Int, [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 3, value); });
}

// Widening a float to double is exact, so GetFloat returns the same value.
void SettingsStore::SetFloat(std::string_view key, float value) {
    Write(key, ValueType::Float,
          [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 3, static_cast<double>(value)); });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, ValueType::String, [value](sqlite3_stmt* statement) { return BindText(statement, 3, value); });
}

// No store counts as empty, but a count that fails does not.
bool SettingsStore::IsEmpty() const {
    std::string answer;
    return db_ == nullptr || (QueryText(db_, "SELECT count(*) FROM settings", answer) == SQLITE_OK && answer == "0");
}

// The type is not looked at, so this can be true for a key for which GetInt returns its default.
bool SettingsStore::HasKey(std::string_view key) const {
    if (has_ == nullptr) {
        return false;
    }
    StatementUse use(has_);
    if (BindText(has_, 1, key) != SQLITE_OK) {
        return false;
    }
    const int code = sqlite3_step(has_);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        ReportFault("read", key);
    }
    return code == SQLITE_ROW;
}

// Expects parameters to be bound already and clears them when done. A delete that matches no row
// also ends in SQLITE_DONE, so absent keys are not reported.
void SettingsStore::Run(sqlite3_stmt* statement, const char* action, std::string_view key) {
    if (statement == nullptr) {
        return;
    }
    StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        ReportFault(action, key);
    }
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (delete_ == nullptr || BindText(delete_, 1, key) != SQLITE_OK) {
        return;
    }
    Run(delete_, "delete", key);
}

void SettingsStore::DeleteAll() {
    // The key text here serves the log message alone; the statement has no parameters.
    Run(deleteAll_, "delete", "every key");
}

} // namespace platform
