#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The save file: one SQLite table `prefs (key TEXT PRIMARY KEY NOT NULL, value)`, an int, float or
// string entry stored as INTEGER, REAL or TEXT. Every write is committed before the call returns.
// Reads come from a copy loaded at open and kept in step with every write.
class SqliteKeyValueStore : public IKeyValueStore {
public:
    // Receives one whole line (the default prints it on stderr).
    using WarningCallback = std::function<void(const std::string& line)>;

    // Opens or creates the file (and its folder). A file that is not a save file of ours is moved
    // aside to `<name>.corrupt-<UTC time>`, reported through `warn`, and a fresh store started.
    // Throws DataError when the file cannot be opened or created at all.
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

private:
    // monostate: a row written by someone else that none of the typed reads accepts (NULL, BLOB,
    // an integer beyond 32 bits); it still counts for HasKey.
    using Entry = std::variant<std::monostate, int, float, std::string>;

    void OpenAndLoad();
    void Close(bool keepWal);
    std::filesystem::path MoveAside() const;
    void Run(sqlite3_stmt* statement, const char* what);
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;

    std::filesystem::path _path;
    WarningCallback _warn;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace Engine
