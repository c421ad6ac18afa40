#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/core/Exceptions.h"
#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The save file: one SQLite table `prefs (key TEXT PRIMARY KEY NOT NULL, value)`, an int, float or
// string entry stored as INTEGER, REAL or TEXT. Every write is committed before the call returns.
// Reads come from a copy loaded at open and kept in step with every write.
//
// One process at a time: the file stays locked (SQLite's exclusive locking mode, a POSIX lock that
// goes with the process, so even kill -9 leaves no stale lock) for as long as the store is open.
//
// A write that fails (a full disk, an I/O error) costs no progress: the copy in memory keeps the
// value, the failure is reported once, and every later change tries again to write everything that
// is missing, until it succeeds. A save that cannot even be created or set up on a full disk
// starts the same way, from what could be read.
// A file at the save's path that is not a save of ours: left as it is, and the game does not start
// on it (the program says how to go on).
class SaveLeftUntouched : public DataError {
public:
    using DataError::DataError;
};

class SqliteKeyValueStore : public IKeyValueStore {
public:
    // Receives one whole line (the default prints it on stderr).
    using WarningCallback = std::function<void(const std::string& line)>;

    // Opens or creates the file (and its folder). An SQLite database that is not a usable save of
    // ours (damaged, or of another schema) is moved aside to `<name>.corrupt-<UTC time>`, reported
    // through `warn`, and a fresh store started. Anything else at the path (a text file, a picture)
    // is not ours to move: it is left untouched (SaveLeftUntouched). Throws DataError for that, for a
    // save in use by another process, and when the file cannot be opened or created at all.
    explicit SqliteKeyValueStore(std::filesystem::path path, WarningCallback warn = {});
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& path, WarningCallback warn = {});

    // $XDG_DATA_HOME/varnik/save.db, else $HOME/.local/share/varnik/save.db.
    static std::filesystem::path DefaultSavePath();

    const std::filesystem::path& Path() const { return _path; }

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes what an earlier failure left unsaved; once the journal holds a few levels of play, folds
    // it into the file and cuts it to nothing, so that it never grows far. (SQLite folds it in by
    // itself past a megabyte, and the file is whole again when the store closes.) A failure here
    // loses nothing.
    void Checkpoint() override;
    void BeginBatch() override { ++_batch; }
    void EndBatch() override;

    // True while changes are kept in memory only, because the last write failed (or the file could
    // not even be set up: a new save on a full disk).
    bool Unsaved() const { return _failing; }
    // What the file lacks while Unsaved(), as one short list ("LEVELINDEX 5, MONEY 150"); "" when
    // nothing does.
    std::string UnsavedSummary() const;

private:
    // monostate: a row written by someone else that none of the typed reads accepts (NULL, BLOB,
    // an integer beyond 32 bits); it still counts for HasKey.
    using Entry = std::variant<std::monostate, int, float, std::string>;

    void CheckIsDatabase() const;
    void OpenAndLoad();
    // The journal mode, the table and the prepared statements; an SQLite result code, and on
    // failure what went wrong in `problem`.
    int Setup(std::string& problem);
    void Close(bool keepWal);
    std::filesystem::path MoveAside() const;
    template <class T>
    void Set(const std::string& key, T value);
    // Writes every change the file lacks in one transaction; false (and everything kept) on failure.
    bool WriteUnsaved();
    std::string WriteAll();
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;

    std::filesystem::path _path;
    WarningCallback _warn;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::unordered_map<std::string, Entry> _entries;
    // Changes that are in memory but not yet in the file: keys to write (or delete, when no entry
    // is left), and whether every row must go first.
    std::set<std::string> _unsaved;
    bool _unsavedDeleteAll = false;
    bool _failing = false;
    int _journalPages = 0;       // in the -wal since the last checkpoint
    bool _setupPending = false;  // Setup failed on a full disk: tried again before the next write
    bool _created = false;       // no file was there before this store
    int _batch = 0;              // open batches: writes wait for the last one to end
};

}  // namespace Engine
