#include "platform/store/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <vector>

#include <fmt/format.h>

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
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw UnreadableFile{sqlite3_errmsg(_db)};
        throw DataError(fmt::format("cannot open save file {}: {}", _path.string(), sqlite3_errmsg(_db)));
    }

private:
    sqlite3* _db;
    const fs::path& _path;
    sqlite3_stmt* _statement = nullptr;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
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

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path path, WarningCallback warn)
    : _path(std::move(path)), _warn(std::move(warn)) {
    if (!_warn) _warn = [](const std::string& line) { std::cerr << line << std::endl; };

    std::error_code error;
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
    if (error)
        throw DataError(fmt::format("cannot create save file {}: cannot create its folder: {}", _path.string(),
                                    error.message()));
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

SqliteKeyValueStore::~SqliteKeyValueStore() { Close(false); }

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

void SqliteKeyValueStore::OpenAndLoad() {
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        throw DataError(fmt::format("cannot create save file {}: {}", _path.string(),
                                    _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
    // SQLite quietly falls back to read-only; a store that drops every write would lose progress.
    if (sqlite3_db_readonly(_db, "main") == 1)
        throw DataError(fmt::format("cannot open save file {}: it is read-only", _path.string()));
    sqlite3_busy_timeout(_db, 2000);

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
        if (result != "ok") throw UnreadableFile{"integrity check failed: " + result};
    }
    if (std::find(tables.begin(), tables.end(), "prefs") != tables.end()) {
        std::string problem = PrefsShapeProblem(_db, _path);
        if (!problem.empty()) throw UnreadableFile{problem};
    } else if (!tables.empty()) {
        throw UnreadableFile{"it has tables " + Join(tables) + " but no prefs table"};
    }

    {
        Statement wal(_db, _path, "PRAGMA journal_mode=WAL");
        std::string mode = wal.Step() ? Lower(ColumnText(wal.Get(), 0)) : "";
        if (mode != "wal")
            throw DataError(fmt::format("cannot open save file {}: cannot switch it to WAL mode", _path.string()));
    }
    // NORMAL: in WAL mode a commit has been written into the -wal file (the kernel's page cache) by the
    // time the write returns, so a crash or kill -9 of the game loses nothing; only a power cut may
    // roll back the last commits, never corrupt the file. FULL would add an fsync to every coin the
    // player picks up, a stall of milliseconds on a phone's flash in the middle of a frame.
    {
        Statement sync(_db, _path, "PRAGMA synchronous=NORMAL");
        sync.Step();
    }
    {
        Statement create(_db, _path, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
        create.Step();
    }

    _entries.clear();
    {
        Statement all(_db, _path, "SELECT key, value FROM prefs");
        while (all.Step()) {
            sqlite3_stmt* row = all.Get();
            Entry entry;
            switch (sqlite3_column_type(row, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 value = sqlite3_column_int64(row, 1);
                    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                        entry = static_cast<int>(value);
                    break;
                }
                case SQLITE_FLOAT: entry = static_cast<float>(sqlite3_column_double(row, 1)); break;
                case SQLITE_TEXT: entry = ColumnText(row, 1); break;
                default: break;
            }
            _entries[ColumnText(row, 0)] = std::move(entry);
        }
    }

    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            throw DataError(fmt::format("cannot open save file {}: {}", _path.string(), sqlite3_errmsg(_db)));
    };
    prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            &_upsert);
    prepare("DELETE FROM prefs WHERE key = ?1", &_delete);
    prepare("DELETE FROM prefs", &_deleteAll);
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
        throw DataError(fmt::format("save file {} is unreadable and cannot be moved aside: {}", _path.string(),
                                    error.message()));
    fs::path wal = WithSuffix(_path, "-wal");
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

// Outside a transaction each statement is its own, committed when the step returns.
void SqliteKeyValueStore::Run(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE)
        throw DataError(fmt::format("cannot {} in save file {}: {}", what, _path.string(), message));
}

template <class T>
T SqliteKeyValueStore::Read(const std::string& key, const T& defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const { return Read(key, defaultValue); }

float SqliteKeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(key, defaultValue);
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(key, defaultValue);
}

// The copy in memory changes only after the commit, so a failed write leaves both sides agreeing.
void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, value);
    Run(_upsert, "write");
    _entries[key] = value;
}

void SqliteKeyValueStore::SetFloat(const std::string& key, float value) {
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(_upsert, 2, value);
    Run(_upsert, "write");
    _entries[key] = value;
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Run(_upsert, "write");
    _entries[key] = value;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return _entries.contains(key); }

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(_delete, "delete a key");
    _entries.erase(key);
}

void SqliteKeyValueStore::DeleteAll() {
    Run(_deleteAll, "delete all keys");
    _entries.clear();
}

}  // namespace Engine
