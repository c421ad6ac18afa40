#include "platform/store/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The file holds something that is not our save data; it is moved aside, not repaired.
struct UnreadableFile {
    std::string reason;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// SQLite's messages may quote the file ("malformed database schema (...)"), newlines and all.
std::string ErrorText(sqlite3* db) { return Excerpt(sqlite3_errmsg(db)); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

class Statement {
public:
    Statement(sqlite3* db, const fs::path& path, const char* sql) : _db(db), _path(path) {
        Check(sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr));
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row to read.
    bool Step() {
        int rc = sqlite3_step(_statement);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Check(rc);
        return false;
    }
    sqlite3_stmt* Get() const { return _statement; }

    // A damaged or foreign file is the caller's to move aside; anything else (I/O, locks, a full
    // disk) says nothing about the file, so it must not cost the player the save.
    void Check(int rc) const {
        if (rc == SQLITE_OK) return;
        int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw UnreadableFile{ErrorText(_db)};
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DataError(fmt::format("the save {} is in use by another Varnik process", _path.string()));
        throw DataError(fmt::format("cannot open save file {}: {}", _path.string(), ErrorText(_db)));
    }
    // For statements that return nothing worth reading.
    void Run() {
        while (Step()) {
        }
    }

private:
    sqlite3* _db;
    const fs::path& _path;
    sqlite3_stmt* _statement = nullptr;
};

// Names read from someone else's file: each kept short, and the list too.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + Excerpt(item, 60);
    return Excerpt(out, 160);
}

// Ours is exactly (key TEXT PRIMARY KEY NOT NULL, value) with a value column that keeps the storage
// type it is given (no declared type, or BLOB); a column with an affinity would turn ints into text.
std::string PrefsShapeProblem(sqlite3* db, const fs::path& path) {
    Statement info(db, path, "PRAGMA table_info(prefs)");
    std::vector<std::string> columns;
    bool ours = true;
    while (info.Step()) {
        std::string name = ColumnText(info.Get(), 1);
        std::string type = ColumnText(info.Get(), 2);
        bool notNull = sqlite3_column_int(info.Get(), 3) != 0;
        int pk = sqlite3_column_int(info.Get(), 5);
        std::string shown = name;
        if (!type.empty()) shown += " " + type;
        if (pk) shown += " PRIMARY KEY";
        if (notNull) shown += " NOT NULL";
        columns.push_back(shown);
        size_t index = columns.size() - 1;
        if (index == 0)
            ours = ours && name == "key" && Lower(type) == "text" && pk == 1 && notNull;
        else if (index == 1)
            ours = ours && name == "value" && (type.empty() || Lower(type) == "blob") && pk == 0;
    }
    if (ours && columns.size() == 2) return "";
    return fmt::format("its prefs table is ({}), not (key TEXT PRIMARY KEY NOT NULL, value)", Join(columns));
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

// The first 16 bytes of every SQLite database file.
constexpr char DatabaseHeader[16] = "SQLite format 3";
// Our one table, as SQLite keeps its statement in the file.
constexpr std::string_view PrefsSchema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)";

// The journal kept after a checkpoint, and how many pages (of 4 KiB) it may take before an
// automatic one: a phone with little space left must still hold it.
constexpr int JournalSizeLimit = 64 * 1024;
constexpr int AutoCheckpointPages = 256;
// A level's end folds the journal in only past this many pages (two or three levels of play):
// every checkpoint waits for the disk twice, which a busy disk makes long.
constexpr int LevelEndCheckpointPages = 128;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path path, WarningCallback warn)
    : _path(std::move(path)), _warn(std::move(warn)) {
    if (!_warn) _warn = [](const std::string& line) { std::cerr << line << std::endl; };

    std::error_code error;
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
    if (error)
        throw DataError(
            fmt::format("cannot create save file {}: cannot create its folder: {}", _path.string(), error.message()));
    std::error_code statusError;
    fs::file_status status = fs::status(_path, statusError);
    _created = !fs::exists(status);
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw SaveLeftUntouched(fmt::format("save file {} is not a regular file; left it untouched", _path.string()));
    try {
        OpenAndLoad();
        return;
    } catch (const UnreadableFile& unreadable) {
        Close(true);
        fs::path moved = MoveAside();
        _warn(fmt::format("varnik: save file {} is unreadable ({}); moved it to {} and started fresh", _path.string(),
                          unreadable.reason, moved.string()));
    } catch (...) {
        Close(false);
        throw;
    }
    try {
        OpenAndLoad();
    } catch (const UnreadableFile& unreadable) {
        Close(false);
        throw DataError(fmt::format("cannot create save file {}: {}", _path.string(), unreadable.reason));
    } catch (...) {
        Close(false);
        throw;
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Space may have come back since the last change.
    if (_db) WriteUnsaved();
    Close(false);
    // A save that this store created on a full disk and never wrote leaves nothing behind.
    std::error_code error;
    if (_setupPending && _created && fs::file_size(_path, error) == 0 && !error) fs::remove(_path, error);
}

std::string SqliteKeyValueStore::UnsavedSummary() const {
    if (!_failing) return {};
    std::string out = _unsavedDeleteAll ? "every entry cleared" : "";
    const std::set<std::string>& keys = _unsavedDeleteAll ? std::set<std::string>() : _unsaved;
    auto shown = [&](const std::string& key) {
        auto it = _entries.find(key);
        if (it == _entries.end()) return Excerpt(key, 40) + " deleted";
        return Excerpt(key, 40) + " " +
               std::visit(Overloaded{[](std::monostate) { return std::string("(kept)"); },
                                     [](int value) { return std::to_string(value); },
                                     [](float value) { return fmt::format("{}", value); },
                                     [](const std::string& value) { return "\"" + Excerpt(value, 40) + "\""; }},
                          it->second);
    };
    for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + shown(key);
    if (_unsavedDeleteAll)
        for (const auto& entry : _entries) out += ", " + shown(entry.first);
    return Excerpt(out, 240);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const fs::path& path, WarningCallback warn) {
    return std::make_unique<SqliteKeyValueStore>(path, std::move(warn));
}

fs::path SqliteKeyValueStore::DefaultSavePath() {
    // XDG asks to ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "varnik" / "save.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "varnik" / "save.db";
    throw DataError("cannot find a place for the save file: neither XDG_DATA_HOME nor HOME is set");
}

// Only an SQLite database can be a save of ours gone bad; anything else at the path belongs to
// someone else and is never moved, however it got there. The header is read through SQLite's own
// handle: opening the file a second time and closing it would drop this process's POSIX locks.
void SqliteKeyValueStore::CheckIsDatabase() const {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw DataError(fmt::format("cannot open save file {}: cannot read it", _path.string()));
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DataError(fmt::format("cannot open save file {}: cannot read it", _path.string()));
    if (size == 0) return;  // SQLite takes an empty file as an empty database
    char header[sizeof DatabaseHeader] = {};
    int rc = size >= static_cast<sqlite3_int64>(sizeof header) ? file->pMethods->xRead(file, header, sizeof header, 0)
                                                               : SQLITE_OK;
    if (rc != SQLITE_OK) throw DataError(fmt::format("cannot open save file {}: cannot read it", _path.string()));
    if (std::memcmp(header, DatabaseHeader, sizeof header) == 0) return;
    // A save of ours whose first bytes were lost (zeroed by a power cut, say) still holds the
    // table's schema on its first page, and whole pages: that is damage, not someone else's file.
    const bool wholePages = size % 512 == 0;
    if (wholePages) {
        std::string start(static_cast<size_t>(std::min<sqlite3_int64>(size, 65536)), '\0');
        if (file->pMethods->xRead(file, start.data(), static_cast<int>(start.size()), 0) == SQLITE_OK &&
            start.find(PrefsSchema) != std::string::npos)
            throw UnreadableFile{"its SQLite header is gone"};
    }
    throw SaveLeftUntouched(
        fmt::format("save file {} is not a save (not an SQLite database); left it untouched", _path.string()));
}

void SqliteKeyValueStore::OpenAndLoad() {
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        throw DataError(
            fmt::format("cannot create save file {}: {}", _path.string(), _db ? ErrorText(_db) : sqlite3_errstr(rc)));
    // SQLite quietly falls back to read-only; a store that drops every write would lose progress.
    if (sqlite3_db_readonly(_db, "main") == 1)
        throw DataError(fmt::format("cannot open save file {}: it is read-only", _path.string()));
    // The lock is taken before anything is read and kept until the store closes: a second game on
    // the same save stops at once instead of overwriting this one's progress. The exclusive mode
    // also keeps the journal's index in memory, not in a -shm file, which a full disk may refuse.
    // No busy timeout: waiting for a lock that is held for a whole game only delays the refusal.
    {
        Statement exclusive(_db, _path, "PRAGMA locking_mode=EXCLUSIVE");
        exclusive.Run();
        CheckIsDatabase();
        // A new file gets its first page here; on a full disk it cannot, but the lock is taken
        // all the same (kept in exclusive mode), and the setup below fails as it should.
        int rc = sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_FULL && (rc & 0xff) != SQLITE_IOERR) exclusive.Check(rc);
    }

    // The first read of the header tells a database from random bytes.
    std::vector<std::string> tables;
    {
        Statement list(_db, _path,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY name");
        while (list.Step()) tables.push_back(ColumnText(list.Get(), 0));
    }
    {
        Statement check(_db, _path, "PRAGMA quick_check");
        std::string result = check.Step() ? ColumnText(check.Get(), 0) : "no result";
        if (result != "ok") throw UnreadableFile{"integrity check failed: " + Excerpt(result)};
    }
    if (std::find(tables.begin(), tables.end(), "prefs") != tables.end()) {
        std::string problem = PrefsShapeProblem(_db, _path);
        if (!problem.empty()) throw UnreadableFile{problem};
    } else if (!tables.empty()) {
        throw UnreadableFile{"it has tables " + Join(tables) + " but no prefs table"};
    }

    _entries.clear();
    if (std::find(tables.begin(), tables.end(), "prefs") != tables.end()) {
        Statement all(_db, _path, "SELECT key, value FROM prefs");
        while (all.Step()) {
            sqlite3_stmt* row = all.Get();
            Entry entry;
            switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER:
                // Beyond 32 bits (someone's edit): the nearest value a counter can hold.
                entry = static_cast<int>(std::clamp<sqlite3_int64>(
                    sqlite3_column_int64(row, 1), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                break;
            case SQLITE_FLOAT: entry = static_cast<float>(sqlite3_column_double(row, 1)); break;
            case SQLITE_TEXT: entry = ColumnText(row, 1); break;
            default: break;
            }
            _entries[ColumnText(row, 0)] = std::move(entry);
        }
    }

    // What follows writes to the file. A disk that is full (or refuses to grow the file) does not
    // stop the game: it plays on from what was read, as after any failed write, and the setup is
    // tried again with the next change.
    std::string problem;
    const int setup = Setup(problem);
    if (setup == SQLITE_OK) {
        // A journal left by a run that was killed or ran out of space folds in now, if there is room.
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return;
    }
    const int primary = setup & 0xff;
    if (primary != SQLITE_FULL && primary != SQLITE_IOERR) {
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DataError(fmt::format("the save {} is in use by another Varnik process", _path.string()));
        throw DataError(fmt::format("cannot open save file {}: {}", _path.string(), problem));
    }
    _setupPending = true;
    for (const auto& entry : _entries) _unsaved.insert(entry.first);
    _failing = true;
    _warn(fmt::format("varnik: cannot write save file {} ({}); playing on, progress not saved until it can be",
                      _path.string(), problem));
}

// The journal mode, the table and the statements: everything that may have to write to the file.
int SqliteKeyValueStore::Setup(std::string& problem) {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    auto exec = [&](const std::string& sql) {
        int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) problem = ErrorText(_db);
        return rc;
    };
    {
        sqlite3_stmt* wal = nullptr;
        int rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &wal, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(wal);
        std::string mode = rc == SQLITE_ROW ? Lower(ColumnText(wal, 0)) : "";
        if (rc != SQLITE_ROW) problem = ErrorText(_db);
        sqlite3_finalize(wal);
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
        if (mode != "wal") {
            problem = "cannot switch it to WAL mode";
            return SQLITE_ERROR;
        }
    }
    // NORMAL: in WAL mode a commit has been written into the -wal file (the kernel's page cache) by the
    // time the write returns, so a crash or kill -9 of the game loses nothing; only a power cut may
    // roll back the commits since the last checkpoint (those the kernel had not yet written back on
    // its own, within half a minute), never corrupt the file. FULL would add an fsync to every coin
    // the player picks up, a stall of milliseconds on a phone's flash in the middle of a frame. Only
    // the checkpoints wait for the disk, and they are few (see Checkpoint).
    for (const std::string& sql :
         {std::string("PRAGMA synchronous=NORMAL"), fmt::format("PRAGMA journal_size_limit={}", JournalSizeLimit),
          "CREATE TABLE IF NOT EXISTS " + std::string(PrefsSchema.substr(std::string_view("CREATE TABLE ").size()))})
        if (int rc = exec(sql); rc != SQLITE_OK) return rc;

    // SQLite's own automatic checkpoint, with the journal's size kept for Checkpoint to see.
    sqlite3_wal_hook(
        _db,
        [](void* self, sqlite3* db, const char* name, int pages) {
            static_cast<SqliteKeyValueStore*>(self)->_journalPages = pages;
            if (pages >= AutoCheckpointPages)
                sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        },
        this);

    auto prepare = [this, &problem](const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) problem = ErrorText(_db);
        return rc;
    };
    int rc =
        prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                &_upsert);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs WHERE key = ?1", &_delete);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs", &_deleteAll);
    return rc;
}

void SqliteKeyValueStore::Close(bool keepWal) {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (!_db) return;
    // A file we are about to move aside keeps its -wal as it was: closing would checkpoint it.
    if (keepWal) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(_db);
    _db = nullptr;
}

fs::path SqliteKeyValueStore::MoveAside() const {
    std::string base = _path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target) || fs::exists(WithSuffix(target, "-wal")); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code error;
    fs::rename(_path, target, error);
    if (error)
        throw DataError(
            fmt::format("save file {} is unreadable and cannot be moved aside: {}", _path.string(), error.message()));
    fs::path wal = WithSuffix(_path, "-wal");
    // An empty journal holds nothing (SQLite makes one as it reads a file in WAL mode): it goes.
    if (fs::exists(wal) && fs::file_size(wal, error) == 0 && !error) fs::remove(wal, error);
    if (fs::exists(wal)) {
        fs::rename(wal, WithSuffix(target, "-wal"), error);
        if (error)
            throw DataError(fmt::format("save file {} is unreadable and its -wal file cannot be moved aside: {}",
                                        _path.string(), error.message()));
    }
    // The -shm file is only SQLite's index into the -wal, rebuilt on open; it holds no data.
    fs::remove(WithSuffix(_path, "-shm"), error);
    return target;
}

bool SqliteKeyValueStore::WriteUnsaved() {
    if (_unsaved.empty() && !_unsavedDeleteAll && !_setupPending) return true;
    std::string problem = WriteAll();
    if (problem.empty()) {
        _unsaved.clear();
        _unsavedDeleteAll = false;
        if (_failing) _warn(fmt::format("varnik: save file {} is written again; no progress was lost", _path.string()));
        _failing = false;
        return true;
    }
    if (!_failing)
        _warn(fmt::format("varnik: cannot write save file {} ({}); playing on, progress not saved until it can be",
                          _path.string(), problem));
    _failing = true;
    return false;
}

// One transaction, so the file never holds half of what was missing (a reward without the level).
std::string SqliteKeyValueStore::WriteAll() {
    std::string problem;
    if (_setupPending) {
        if (Setup(problem) != SQLITE_OK) return problem.empty() ? "unknown error" : problem;
        _setupPending = false;
    }
    auto step = [&](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) problem = ErrorText(_db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        problem = ErrorText(_db);
        return false;
    };
    auto write = [&](const std::string& key) {
        auto it = _entries.find(key);
        sqlite3_stmt* statement = it == _entries.end() ? _delete : _upsert;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != _entries.end()) {
            bool known = true;
            std::visit(Overloaded{[&](std::monostate) { known = false; },  // a row of someone else's: left as it is
                                  [&](int value) { sqlite3_bind_int(statement, 2, value); },
                                  [&](float value) { sqlite3_bind_double(statement, 2, value); },
                                  [&](const std::string& value) {
                                      sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()),
                                                        SQLITE_STATIC);
                                  }},
                       it->second);
            if (!known) {
                sqlite3_clear_bindings(statement);
                return true;
            }
        }
        return step(statement);
    };

    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && _unsavedDeleteAll) ok = step(_deleteAll);
    if (_unsavedDeleteAll)
        for (auto it = _entries.begin(); ok && it != _entries.end(); ++it) ok = write(it->first);
    else
        for (auto it = _unsaved.begin(); ok && it != _unsaved.end(); ++it) ok = write(*it);
    if (ok) ok = exec("COMMIT");
    if (!ok && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? "" : (problem.empty() ? "unknown error" : problem);
}

template <class T>
void SqliteKeyValueStore::Set(const std::string& key, T value) {
    _entries[key] = std::move(value);
    _unsaved.insert(key);
    if (_batch == 0) WriteUnsaved();
}

void SqliteKeyValueStore::EndBatch() {
    if (_batch > 0 && --_batch == 0) WriteUnsaved();
}

void SqliteKeyValueStore::Checkpoint() {
    if (_batch > 0 || !WriteUnsaved() || _journalPages < LevelEndCheckpointPages) return;
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
        _journalPages = 0;
}

template <class T>
T SqliteKeyValueStore::Read(const std::string& key, const T& defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    // A number written as text ('7', from a hand edit): read as the number, held to the int range.
    // Text that is not a whole number in decimal digits ("7x", " 7", "") reads as the default.
    if (const std::string* text = std::get_if<std::string>(&it->second)) {
        std::string_view digits(*text);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.remove_prefix(1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return defaultValue;
        const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        digits.remove_prefix(first);
        if (digits.size() > 10) return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        long long value = 0;
        for (char c : digits) value = value * 10 + (c - '0');
        if (negative) value = -value;
        return static_cast<int>(
            std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return defaultValue;
}

float SqliteKeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(key, defaultValue);
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(key, defaultValue);
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) { Set(key, value); }

void SqliteKeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return _entries.contains(key); }

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    _entries.erase(key);
    _unsaved.insert(key);
    if (_batch == 0) WriteUnsaved();
}

void SqliteKeyValueStore::DeleteAll() {
    _entries.clear();
    _unsaved.clear();
    _unsavedDeleteAll = true;
    if (_batch == 0) WriteUnsaved();
}

}  // namespace Engine
