#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "varnik-store-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    fs::path operator/(const std::string& name) const { return _path / name; }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void Sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Files in the folder other than the save file itself (and its -wal/-shm).
std::vector<fs::path> MovedAside(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

struct Warnings {
    std::vector<std::string> lines;
    SqliteKeyValueStore::WarningCallback Callback() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

struct Delete {};
using Op = std::variant<int, float, std::string, Delete>;

void Apply(IKeyValueStore& store, const std::string& key, const Op& op) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(key, value);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, value);
            else if constexpr (std::is_same_v<T, std::string>) store.SetString(key, value);
            else store.DeleteKey(key);
        },
        op);
}

}  // namespace

// Each case writes to one key, then reads it as every type; nullopt means "the default comes back".
TEST(KeyValueStoreTest, TypedReadsReturnTheDefaultForMissingKeysAndOtherTypes) {
    struct Case {
        const char* label;
        std::vector<Op> ops;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
        bool hasKey;
    };
    const std::vector<Case> cases = {
        {"missing", {}, {}, {}, {}, false},
        {"int", {Op{7}}, 7, {}, {}, true},
        {"int max", {Op{INT_MAX}}, INT_MAX, {}, {}, true},
        {"int min", {Op{INT_MIN}}, INT_MIN, {}, {}, true},
        {"float", {Op{2.5f}}, {}, 2.5f, {}, true},
        {"float tenth", {Op{0.1f}}, {}, 0.1f, {}, true},
        {"string", {Op{std::string("abc")}}, {}, {}, "abc", true},
        {"empty string", {Op{std::string()}}, {}, {}, "", true},
        {"string with a zero byte", {Op{std::string("a\0b", 3)}}, {}, {}, std::string("a\0b", 3), true},
        {"int overwritten by string", {Op{5}, Op{std::string("five")}}, {}, {}, "five", true},
        {"string overwritten by float", {Op{std::string("x")}, Op{1.25f}}, {}, 1.25f, {}, true},
        {"float overwritten by int", {Op{1.25f}, Op{-3}}, -3, {}, {}, true},
        {"deleted", {Op{9}, Op{Delete{}}}, {}, {}, {}, false},
        {"deleted then written", {Op{9}, Op{Delete{}}, Op{std::string("back")}}, {}, {}, "back", true},
    };

    TempDir dir;
    const fs::path file = dir / "save.db";
    struct Kind {
        const char* label;
        std::function<std::unique_ptr<IKeyValueStore>()> writer;
        std::function<std::unique_ptr<IKeyValueStore>(std::unique_ptr<IKeyValueStore>)> reader;
    };
    auto same = [](std::unique_ptr<IKeyValueStore> s) { return s; };
    const std::vector<Kind> kinds = {
        {"memory", [] { return std::make_unique<MemoryKeyValueStore>(); }, same},
        {"sqlite", [&] { return SqliteKeyValueStore::Open(file); }, same},
        {"sqlite reopened", [&] { return SqliteKeyValueStore::Open(file); },
         [&](std::unique_ptr<IKeyValueStore> s) {
             s.reset();
             return std::unique_ptr<IKeyValueStore>(SqliteKeyValueStore::Open(file));
         }},
    };

    for (const Kind& kind : kinds) {
        auto store = kind.writer();
        store->DeleteAll();
        for (const Case& c : cases)
            for (const Op& op : c.ops) Apply(*store, c.label, op);
        store = kind.reader(std::move(store));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.label) + ": " + c.label);
            EXPECT_EQ(store->GetInt(c.label, -42), c.asInt.value_or(-42));
            EXPECT_EQ(store->GetFloat(c.label, -4.5f), c.asFloat.value_or(-4.5f));
            EXPECT_EQ(store->GetString(c.label, "default"), c.asString.value_or("default"));
            EXPECT_EQ(store->HasKey(c.label), c.hasKey);
        }
    }
}

TEST(SqliteKeyValueStoreTest, DeleteAllAndEmptyKeysPersist) {
    TempDir dir;
    const fs::path file = dir / "nested" / "folder" / "save.db";  // folders are created
    Warnings warnings;
    {
        auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
        store->SetInt("A", 1);
        store->DeleteAll();
        store->SetInt("", 3);
        store->SetString("ключ", "значение");
    }
    auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_EQ(store->GetInt(""), 3);
    EXPECT_EQ(store->GetString("ключ"), "значение");
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(SqliteKeyValueStoreTest, AnEmptyFileOrAnEmptyDatabaseIsAFreshStoreWithoutWarning) {
    TempDir dir;
    WriteBytes(dir / "zero.db", "");
    Sql(dir / "blank.db", "PRAGMA user_version = 0");
    for (const char* name : {"zero.db", "blank.db"}) {
        SCOPED_TRACE(name);
        Warnings warnings;
        {
            auto store = SqliteKeyValueStore::Open(dir / name, warnings.Callback());
            EXPECT_FALSE(store->HasKey("MONEY"));
            store->SetInt("MONEY", 5);
        }
        EXPECT_EQ(SqliteKeyValueStore::Open(dir / name, warnings.Callback())->GetInt("MONEY"), 5);
        EXPECT_TRUE(warnings.lines.empty());
    }
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST(SqliteKeyValueStoreTest, AFileOfRandomBytesIsMovedAsideUntouchedAndReportedOnce) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    std::string bytes(8192, '\0');
    std::mt19937 engine(17);
    for (char& c : bytes) c = static_cast<char>(engine());
    WriteBytes(file, bytes);
    WriteBytes(dir / "save.db-wal", "stale wal");

    Warnings warnings;
    {
        auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
        EXPECT_FALSE(store->HasKey("MONEY"));
        store->SetInt("MONEY", 12);
    }

    ASSERT_EQ(warnings.lines.size(), 1u);
    std::vector<fs::path> moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 2u);  // the file and its -wal
    const fs::path& aside = moved[0];
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}T\d{6}Z)")))
        << aside;
    EXPECT_EQ(ReadBytes(aside), bytes);
    EXPECT_EQ(moved[1], fs::path(aside.string() + "-wal"));
    EXPECT_EQ(ReadBytes(moved[1]), "stale wal");
    EXPECT_EQ(warnings.lines[0], "varnik: save file " + file.string() +
                                     " is unreadable (file is not a database); moved it to " + aside.string() +
                                     " and started fresh");

    // The fresh store is a good one: no second warning, nothing more moved.
    EXPECT_EQ(SqliteKeyValueStore::Open(file, warnings.Callback())->GetInt("MONEY"), 12);
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(MovedAside(dir).size(), 2u);
}

TEST(SqliteKeyValueStoreTest, AForeignDatabaseIsMovedAsideWithItsDataIntact) {
    struct Case {
        const char* label;
        const char* sql;
        const char* reasonPart;
        const char* table;
    };
    const std::vector<Case> cases = {
        {"other tables only", "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
         "it has tables scores but no prefs table", "scores"},
        {"prefs of another shape", "CREATE TABLE prefs(k INTEGER, v TEXT); INSERT INTO prefs VALUES(1, 'x');",
         "its prefs table is (k INTEGER, v TEXT)", "prefs"},
        {"value column with text affinity",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT); INSERT INTO prefs VALUES('MONEY', 3);",
         "its prefs table is (key TEXT PRIMARY KEY NOT NULL, value TEXT)", "prefs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path file = dir / "save.db";
        Sql(file, c.sql);

        Warnings warnings;
        auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
        EXPECT_FALSE(store->HasKey("MONEY"));
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find(c.reasonPart), std::string::npos) << warnings.lines[0];

        std::vector<fs::path> moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(moved[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + c.table).c_str(), -1, &count,
                                     nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 1);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
}

// The game is killed (no destructor, no checkpoint) right after a write returns.
TEST(SqliteKeyValueStoreTest, AWriteSurvivesTheProcessBeingKilled) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    { SqliteKeyValueStore(file).SetInt("MONEY", 1); }

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            SqliteKeyValueStore store(file);
            store.SetInt("MONEY", 1234);
            store.SetString("NAME", "after");
            kill(getpid(), SIGKILL);  // before the store closes
        } catch (...) {
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    EXPECT_TRUE(fs::exists(dir / "save.db-wal"));  // the commits live only in the WAL

    Warnings warnings;
    auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
    EXPECT_EQ(store->GetInt("MONEY"), 1234);
    EXPECT_EQ(store->GetString("NAME"), "after");
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(SqliteKeyValueStoreTest, SharesTheFileFormatWithTheSqliteTool) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 tool";
    TempDir dir;
    const fs::path file = dir / "save.db";
    std::string create = "sqlite3 '" + file.string() +
                         "' \"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES"
                         "('MONEY',77),('RATIO',0.5),('NAME','tube'),('BIG',5000000000),('RAW',x'00');\"";
    ASSERT_EQ(std::system(create.c_str()), 0);
    {
        Warnings warnings;
        auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
        EXPECT_TRUE(warnings.lines.empty());
        EXPECT_EQ(store->GetInt("MONEY"), 77);
        EXPECT_EQ(store->GetFloat("MONEY", -1), -1);
        EXPECT_EQ(store->GetFloat("RATIO"), 0.5f);
        EXPECT_EQ(store->GetString("NAME"), "tube");
        // Values no typed read accepts: present, but every read gives the default.
        for (const char* key : {"BIG", "RAW"}) {
            EXPECT_TRUE(store->HasKey(key));
            EXPECT_EQ(store->GetInt(key, -1), -1);
            EXPECT_EQ(store->GetString(key, "d"), "d");
        }
        store->SetInt("LEVELINDEX", 3);
        store->SetFloat("VOLUME", 0.25f);
        store->SetString("MONEY", "changed");
    }
    std::string query = "sqlite3 '" + file.string() +
                        "' \"SELECT key || ':' || typeof(value) || ':' || value FROM prefs "
                        "WHERE key IN ('LEVELINDEX','VOLUME','MONEY') ORDER BY key\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(query.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    EXPECT_EQ(output, "LEVELINDEX:integer:3\nMONEY:text:changed\nVOLUME:real:0.25\n");
}

TEST(SqliteKeyValueStoreTest, AFileThatCannotBeCreatedThrowsNamingIt) {
    TempDir dir;
    WriteBytes(dir / "plain-file", "x");
    const fs::path file = dir / "plain-file" / "save.db";  // its folder is a file
    try {
        SqliteKeyValueStore store(file);
        FAIL() << "expected DataError";
    } catch (const DataError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(dir / "plain-file"), "x");
}

TEST(SqliteKeyValueStoreTest, DefaultSavePathFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/data/varnik/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/varnik/save.db"},
        {"", "/home/p", "/home/p/.local/share/varnik/save.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/varnik/save.db"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", std::string(c.home));
        EXPECT_EQ(SqliteKeyValueStore::DefaultSavePath(), fs::path(c.expected));
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
