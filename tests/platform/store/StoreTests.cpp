/*
 * Checks key-value stores kept in memory, in a text storage and in an SQLite file: what typed
 * reads return, what survives a reopen, a kill or a full disk, and what becomes of a file that is
 * not a readable save. The helpers at the top prepare files byte by byte or through plain SQLite,
 * and the tests then open a store on them and look at its answers, its warnings and what is left
 * in the folder. An SQLite store locks its file and may still write as it closes, so tests end its
 * scope before they reopen the file or inspect the final state. Folders, warning lists and the
 * fake disk are declared ahead of the stores that use them, so they are destroyed after them. The
 * fake disk replaces SQLite's default file layer for the whole process while it exists.
 */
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
#include <map>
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
#include "platform/store/TextKeyValueStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A folder of its own for a test or a table row, removed with everything in it when the object
// goes. Declare it before the stores that write in it, so that they close first.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "varnik-store-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself and creates the folder, so the pattern
        // has to be a writable string and not a literal.
        _path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    fs::path operator/(const std::string& name) const { return _path / name; }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Binary mode keeps zero bytes and line ends as they are, which the byte-for-byte comparisons rely
// on. A missing file reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held before. The stream is a temporary, so it is flushed and closed by
// the end of the statement, and a store opened on the next line finds all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs one or more statements through a plain SQLite connection, bypassing the store, and closes
// it before returning. That close also folds a WAL journal into the file, so the file alone then
// holds everything. A failed ASSERT returns from this function only; the calling test is marked as
// failed but goes on.
void Sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // error stays null on success. The text is copied because SQLite owns the buffer and the next
    // line frees it.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked after the close, so that a failing statement does not leave the connection open.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Files in the folder other than the save file itself (and its -wal/-shm).
std::vector<fs::path> MovedAside(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    // Directory order is unspecified. Sorted, a moved file comes right before its journal, because
    // its path is a prefix of the same path with -wal added: callers read [0] as the file and [1]
    // as the journal.
    std::sort(found.begin(), found.end());
    return found;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Each byte is the
// low eight bits of one output of the engine.
std::string RandomBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::mt19937 engine(seed);
    for (char& c : bytes) c = static_cast<char>(engine());
    return bytes;
}

// Fifteen characters and the closing zero fill the 16 bytes, and that zero is part of the header.
// Code that copies it must pass the length 16, or the string would end before the zero.
constexpr char DatabaseHeader[16] = "SQLite format 3";

// Collects what a store reports, in order, so that tests can check both the wording and how many
// times it was said.
struct Warnings {
    std::vector<std::string> lines;
    // The callback holds a pointer to this object, so the object must stay in place and outlive
    // the stores it is given to.
    SqliteKeyValueStore::WarningCallback Callback() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// A disk that can be made full: every SQLite file opened while it is installed writes through it,
// and while `full` is set no write reaches the real file (SQLite sees what a full disk returns).
class FaultyDisk {
public:
    // Static because the replaced write method is a plain function pointer that captures nothing,
    // so it can't reach a FaultyDisk instance. One flag therefore governs all files opened through
    // this layer.
    static inline bool full = false;

    // Copies the default VFS and changes only its name, file size, private pointer and open call;
    // the other calls, such as deleting a file, keep going to the real functions.
    FaultyDisk() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "varnik-faulty-disk";
        // SQLite allocates this many bytes for a file it opens. The block holds our File first and
        // the real layer's own structure right behind it.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = _real;
        _vfs.xOpen = &Open;
        // The 1 makes it the default, so stores that name no VFS pick it up. Connections opened
        // earlier stay on the real one, hence the disk has to exist before the store under test.
        sqlite3_vfs_register(&_vfs, 1);
    }
    // Needs the stores on this disk closed already, since their open files still call into it. The
    // flag is cleared for the next test, and the real VFS becomes the default again before ours is
    // taken out.
    ~FaultyDisk() {
        full = false;
        sqlite3_vfs_register(_real, 1);
        sqlite3_vfs_unregister(&_vfs);
    }
    // SQLite keeps the address of _vfs while it is registered, so a copy would not be the
    // registered one and its destructor would unregister the wrong structure.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    // base has to come first: SQLite only knows a sqlite3_file pointer, and Real() casts that same
    // address back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Opens the real file in the space behind ours and then puts our method table in front of it.
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        // One File past the start is where the extra bytes reserved through szOsFile begin.
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        // The real VFS is passed here, not ours, because its open call may read its own pAppData,
        // which our copy has overwritten.
        int rc = real->xOpen(real, name, ours->real, flags, outFlags);
        // SQLite calls xClose on a file with a method table even if opening failed. Copying the
        // null keeps it from closing a real file that never opened.
        ours->base.pMethods = ours->real->pMethods ? &Methods(ours->real->pMethods) : nullptr;
        return rc;
    }

    // The real file's methods, with writes refused while the disk is full.
    static const sqlite3_io_methods& Methods(const sqlite3_io_methods* real) {
        // Both statics are set by the first file opened and shared by later ones. That works
        // because the replaced methods look up the table of the file they are called with; only
        // the version number is kept from the first file's table.
        static const sqlite3_io_methods* s_real = real;
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m = *s_real;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return Real(f)->pMethods->xRead(Real(f), b, n, o);
            };
            // Only writes are refused. Reads, locks, syncs and truncation still reach the real
            // file, so existing progress can be read while the disk is full, and what was there
            // before stays as it was.
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return Real(f)->pMethods->xFileControl(Real(f), op, a);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            };
            return m;
        }();
        return methods;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
};

// Named texts in memory, as a browser's localStorage keeps them; `full` refuses every change.
class MapTextStorage : public ITextStorage {
public:
    std::map<std::string, std::string> LoadAll() const override { return texts; }
    // A refusal returns false and leaves the map as it was, so a test can compare what the store
    // believes with what was really kept.
    bool Write(const std::string& name, const std::string& text) override {
        if (full) return false;
        texts[name] = text;
        return true;
    }
    // Removing a name that isn't there also counts as success; only a full storage makes it fail.
    bool Remove(const std::string& name) override {
        if (full) return false;
        texts.erase(name);
        return true;
    }
    std::map<std::string, std::string> texts;
    bool full = false;
};

// Marks a deletion in a list of operations; it carries no value because the key comes from the
// caller.
struct Delete {};
using Op = std::variant<int, float, std::string, Delete>;

// Calls the setter that belongs to the type held. The types are compared exactly, so an int goes
// to SetInt and is not converted to reach SetFloat; what remains after the three value types is
// Delete.
void Apply(IKeyValueStore& store, const std::string& key, const Op& op) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>)
                store.SetInt(key, value);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(key, value);
            else if constexpr (std::is_same_v<T, std::string>)
                store.SetString(key, value);
            else
                store.DeleteKey(key);
        },
        op);
}

}  // namespace

// Each case writes to one key, then reads it as every type; nullopt means "the default comes back".
TEST(KeyValueStoreTest, TypedReadsReturnTheDefaultForMissingKeysAndOtherTypes) {
    // The label is also the key the operations are applied to, so two rows must not share one. The
    // operations run in order and the expectations describe the state after the last.
    struct Case {
        const char* label;
        std::vector<Op> ops;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
        bool hasKey;
    };
    // Take "int overwritten by string": SetInt 5, then SetString "five". Afterwards GetInt gives
    // its default, GetFloat too, and GetString gives "five", because a key holds one value of one
    // type. The string with a zero byte passes its length, 3, since a bare literal would end at
    // the zero.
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
    // A way to run the whole table: writer makes the store that takes the operations, reader takes
    // ownership of it and returns the one to read from, either the same store or a new one on the
    // same data.
    struct Kind {
        const char* label;
        std::function<std::unique_ptr<IKeyValueStore>()> writer;
        std::function<std::unique_ptr<IKeyValueStore>(std::unique_ptr<IKeyValueStore>)> reader;
    };
    auto same = [](std::unique_ptr<IKeyValueStore> s) { return s; };
    MapTextStorage texts;
    const std::vector<Kind> kinds = {
        {"text", [&] { return std::make_unique<TextKeyValueStore>(texts); }, same},
        {"text reopened", [&] { return std::make_unique<TextKeyValueStore>(texts); },
         [&](std::unique_ptr<IKeyValueStore> s) {
             // The first store goes before the second loads, so the values can only come through
             // the texts.
             s.reset();
             return std::unique_ptr<IKeyValueStore>(std::make_unique<TextKeyValueStore>(texts));
         }},
        {"memory", [] { return std::make_unique<MemoryKeyValueStore>(); }, same},
        {"sqlite", [&] { return SqliteKeyValueStore::Open(file); }, same},
        {"sqlite reopened", [&] { return SqliteKeyValueStore::Open(file); },
         [&](std::unique_ptr<IKeyValueStore> s) {
             // The file is locked while a store has it open, so the old store must be closed
             // before the new one can open it.
             s.reset();
             return std::unique_ptr<IKeyValueStore>(SqliteKeyValueStore::Open(file));
         }},
    };

    for (const Kind& kind : kinds) {
        auto store = kind.writer();
        // The two text kinds share one map and the two SQLite kinds share one file, so what the
        // kind before left behind is cleared first.
        store->DeleteAll();
        // All rows are written before the first is read, so a write that spilled over into another
        // key would show.
        for (const Case& c : cases)
            for (const Op& op : c.ops) Apply(*store, c.label, op);
        store = kind.reader(std::move(store));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.label) + ": " + c.label);
            // The defaults -42, -4.5 and "default" appear as no expected value in the table, so a
            // default that comes back can't be mistaken for a stored value.
            EXPECT_EQ(store->GetInt(c.label, -42), c.asInt.value_or(-42));
            EXPECT_EQ(store->GetFloat(c.label, -4.5f), c.asFloat.value_or(-4.5f));
            EXPECT_EQ(store->GetString(c.label, "default"), c.asString.value_or("default"));
            EXPECT_EQ(store->HasKey(c.label), c.hasKey);
        }
    }
}

// The browser's storage can be full or switched off: the game plays on from memory and writes
// everything once a write goes through again; texts it did not write read as defaults.
TEST(TextKeyValueStoreTest, AFullStorageKeepsPlayingOnMemoryAndForeignTextsReadAsDefaults) {
    MapTextStorage texts;
    // A stored text is a type letter, a colon and the value. "odd" has no type letter and "half"
    // has a character left over after its number, so neither can be read as a value.
    texts.texts = {{"MONEY", "i:120"}, {"odd", "12"}, {"half", "i:7x"}, {"ratio", "f:0.25"}};
    TextKeyValueStore store(texts);
    EXPECT_EQ(store.GetInt("MONEY"), 120);
    EXPECT_EQ(store.GetFloat("ratio"), 0.25f);
    for (const char* foreign : {"odd", "half"}) {
        SCOPED_TRACE(foreign);
        // An unreadable text still counts as a present key; only typed reads fall back to the
        // default.
        EXPECT_TRUE(store.HasKey(foreign));
        EXPECT_EQ(store.GetInt(foreign, -1), -1);
        EXPECT_EQ(store.GetString(foreign, "d"), "d");
    }

    // From here on the store and the map drift apart: the store answers 150 for MONEY while the
    // map still says "i:120".
    texts.full = true;
    store.SetInt("MONEY", 150);
    store.SetInt("LEVELINDEX", 2);
    store.DeleteKey("odd");
    EXPECT_TRUE(store.Unsaved());
    EXPECT_EQ(store.GetInt("MONEY"), 150);
    EXPECT_FALSE(store.HasKey("odd"));
    EXPECT_EQ(texts.texts.at("MONEY"), "i:120");

    texts.full = false;
    // Setting one unrelated key also brings over the earlier changes: MONEY at 150, LEVELINDEX,
    // and the removal of "odd". "half" was never changed, so it keeps its unreadable text.
    store.SetInt("POWERLEVEL", 1);
    EXPECT_FALSE(store.Unsaved());
    EXPECT_EQ(
        texts.texts,
        (std::map<std::string, std::string>{
            {"MONEY", "i:150"}, {"LEVELINDEX", "i:2"}, {"POWERLEVEL", "i:1"}, {"half", "i:7x"}, {"ratio", "f:0.25"}}));

    // This also removes texts the store could not read, such as "half"; nothing stays in the
    // storage.
    store.DeleteAll();
    EXPECT_TRUE(texts.texts.empty());
}

TEST(SqliteKeyValueStoreTest, DeleteAllAndEmptyKeysPersist) {
    TempDir dir;
    const fs::path file = dir / "nested" / "folder" / "save.db";  // folders are created
    Warnings warnings;
    {
        // The second store has to find the file as it was after the deletion: "A" gone, the two
        // later keys present. The empty string is a key like the others, and keys and values
        // beyond ASCII come back unchanged.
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

// Neither file holds anything to lose: one has no bytes, the other no tables. Both are taken over
// in place, so no file is moved aside and no warning is given.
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
        // The temporary store closes at the end of this statement.
        EXPECT_EQ(SqliteKeyValueStore::Open(dir / name, warnings.Callback())->GetInt("MONEY"), 5);
        EXPECT_TRUE(warnings.lines.empty());
    }
    EXPECT_TRUE(MovedAside(dir).empty());
}

// Only an SQLite database can be a save of ours gone bad. Anything else was put there by someone
// else: it keeps every byte, and so does a -wal beside it.
TEST(SqliteKeyValueStoreTest, AFileThatIsNotADatabaseIsLeftUntouchedAndRefusedInOneLine) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The last row, "SQLite", is the beginning of a real header but only 6 of its 16 bytes, and
    // that is not enough to count as a database.
    const std::vector<Case> cases = {
        {"random bytes", RandomBytes(8192, 17)},
        {"a text file", "my notes\nsecond line\n"},
        {"a data file", ReadBytes(VARNIK_SOURCE_DIR "/data/scene.json")},
        {"shorter than a header", "SQLite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path file = dir / "save.db";
        WriteBytes(file, c.bytes);
        // This is not a journal SQLite could use. It shows that the refusal comes before something
        // clears or moves a file next to the save.
        WriteBytes(dir / "save.db-wal", "someone's wal");
        Warnings warnings;
        try {
            SqliteKeyValueStore store(file, warnings.Callback());
            FAIL() << "expected DataError";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "save file " + file.string() + " is not a save (not an SQLite database); left it untouched");
        }
        // The refusal is told through the exception alone; a warning as well would report the same
        // thing twice.
        EXPECT_TRUE(warnings.lines.empty());
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_EQ(ReadBytes(dir / "save.db-wal"), "someone's wal");
        EXPECT_TRUE(MovedAside(dir).empty());
    }
}

// A database that is damaged is ours to replace: it is moved aside as it was, with its -wal.
TEST(SqliteKeyValueStoreTest, ADamagedDatabaseIsMovedAsideUntouchedAndReportedOnce) {
    // Builds a valid save of 400 rows, KEY1 to KEY400, and returns its bytes. The rows make the
    // file longer than one page, so there is a second page to damage.
    auto goodSave = [](const fs::path& file) {
        Sql(file,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
            "ALL SELECT i + 1 FROM n WHERE i < 400) INSERT INTO prefs SELECT 'KEY' || i, i FROM n;");
        return ReadBytes(file);
    };
    // make may use the path as scratch space to build a real database first; the test then
    // overwrites the file with the bytes it returns. reason is the part of the warning that must
    // name this kind of damage.
    struct Case {
        const char* label;
        std::function<std::string(const fs::path&)> make;  // the bytes of the file
        const char* reason;
    };
    // The first row is 16 header bytes and 8176 random ones, 8192 together, so it begins like a
    // database and makes no sense after that.
    const std::vector<Case> cases = {
        {"random bytes after the header",
         [](const fs::path&) { return std::string(DatabaseHeader, 16) + RandomBytes(8176, 17); },
         "file is not a database"},
        {"a damaged header field",
         [&](const fs::path& file) {
             std::string bytes = goodSave(file);
             // Bytes 16 and 17 hold the page size, high byte first: 0x1234 is 4660, which is not a
             // power of two.
             bytes[16] = 0x12, bytes[17] = 0x34;  // no valid page size
             return bytes;
         },
         "file is not a database"},
        {"damaged pages",
         [&](const fs::path& file) {
             std::string bytes = goodSave(file);
             std::string noise = RandomBytes(4096, 5);
             // With SQLite's default page size of 4096, this overwrites exactly the second page
             // and keeps the length. The header and schema on the first page stay intact, so it
             // takes the integrity check to find the damage.
             bytes.replace(4096, noise.size(), noise);
             return bytes;
         },
         "integrity check failed: *** in database main *** "},
        // SQLite's message quotes the file: a name with a newline must not break the line.
        {"a damaged schema",
         [](const fs::path& file) {
             // With writable_schema on, the stored CREATE text can be replaced by one that does
             // not parse. The next connection to open the file fails as it reads the schema and
             // quotes the table's name, newline included; the expected reason has a space there
             // instead.
             Sql(file,
                 "CREATE TABLE \"line\nbreak\"(x); PRAGMA writable_schema=ON; "
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE broken(';");
             return ReadBytes(file);
         },
         "malformed database schema (line break)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path file = dir / "save.db";
        const std::string bytes = c.make(file);
        WriteBytes(file, bytes);
        // A journal must travel with its database: left behind, it would sit beside the fresh file
        // of the same name.
        WriteBytes(dir / "save.db-wal", "stale wal");

        Warnings warnings;
        {
            auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
            // The fresh store takes over no rows from the damaged file, not even those on pages
            // that are still intact.
            EXPECT_FALSE(store->HasKey("KEY1"));
            store->SetInt("MONEY", 12);
        }
        ASSERT_EQ(warnings.lines.size(), 1u);
        std::vector<fs::path> moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 2u);  // the file and its -wal
        const fs::path& aside = moved[0];
        // The suffix is a date of eight digits, a T, a time of six digits and a Z. Only the form
        // is checked, since the moment differs from run to run.
        EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}T\d{6}Z)")))
            << aside;
        EXPECT_EQ(ReadBytes(aside), bytes);
        // The journal takes the moved file's new name plus -wal, so the two still belong together
        // under SQLite's naming.
        EXPECT_EQ(moved[1], fs::path(aside.string() + "-wal"));
        EXPECT_EQ(ReadBytes(moved[1]), "stale wal");
        // rfind with start 0 can only match at the very beginning, so this tests how the line
        // starts.
        EXPECT_EQ(warnings.lines[0].rfind("varnik: save file " + file.string() + " is unreadable (", 0), 0u)
            << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find(c.reason), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("; moved it to " + aside.string() + " and started fresh"), std::string::npos);
        EXPECT_EQ(warnings.lines[0].find('\n'), std::string::npos);

        // The fresh store is a good one: no second warning, nothing more moved.
        EXPECT_EQ(SqliteKeyValueStore::Open(file, warnings.Callback())->GetInt("MONEY"), 12);
        EXPECT_EQ(warnings.lines.size(), 1u);
        EXPECT_EQ(MovedAside(dir).size(), 2u);
    }
}

// A save of ours whose first bytes were zeroed (a power cut) is damage, not someone else's file;
// a damaged save in WAL mode without a journal is moved aside alone, without the empty journal
// that SQLite makes as it reads one.
TEST(SqliteKeyValueStoreTest, ASaveWithoutItsHeaderOrItsJournalIsMovedAsideAlone) {
    // The header of this save says WAL mode, but its only connection was closed, which folded the
    // journal in and deleted it. The returned bytes are therefore the whole save.
    auto walSave = [](const fs::path& file) {
        Sql(file,
            "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO prefs SELECT 'KEY' || i, i FROM n;");
        return ReadBytes(file);
    };
    // damage changes the bytes in place. Both rows keep the length, so the file still consists of
    // whole pages.
    struct Case {
        const char* label;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    // The first row zeroes 100 bytes, the full length of SQLite's database header; the second
    // fills the second page with noise and leaves the header alone.
    const std::vector<Case> cases = {
        {"a zeroed header", [](std::string& bytes) { std::fill(bytes.begin(), bytes.begin() + 100, '\0'); },
         "its SQLite header is gone"},
        {"damaged pages", [](std::string& bytes) { bytes.replace(4096, 4096, RandomBytes(4096, 5)); },
         "integrity check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path file = dir / "save.db";
        std::string bytes = walSave(file);
        c.damage(bytes);
        WriteBytes(file, bytes);
        // Makes sure the case really starts without a journal; otherwise the count of moved files
        // below would prove nothing.
        ASSERT_FALSE(fs::exists(dir / "save.db-wal"));
        Warnings warnings;
        // Opening, writing and closing all happen in this statement, so the folder is in its final
        // state for the checks that follow.
        SqliteKeyValueStore(file, warnings.Callback()).SetInt("MONEY", 3);
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find(std::string("is unreadable (") + c.reason), std::string::npos)
            << warnings.lines[0];
        const std::vector<fs::path> moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u) << "no journal beside the file moved aside";
        EXPECT_EQ(ReadBytes(moved[0]), bytes);
    }
    // Our schema in a file that is not whole pages is no save of ours.
    TempDir dir;
    // These 58 bytes contain the schema's text but are far shorter than SQLite's smallest page,
    // 512 bytes.
    const std::string text = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)\n";
    WriteBytes(dir / "save.db", text);
    EXPECT_THROW(SqliteKeyValueStore(dir / "save.db"), SaveLeftUntouched);
    EXPECT_EQ(ReadBytes(dir / "save.db"), text);
}

// These databases are healthy but not laid out as a save. Unlike a file that is no database at
// all, they are moved aside and the store starts fresh, with their rows still readable in the
// moved file.
TEST(SqliteKeyValueStoreTest, AForeignDatabaseIsMovedAsideWithItsDataIntact) {
    struct Case {
        const char* label;
        const char* sql;
        const char* reasonPart;
        const char* table;
    };
    // The last row differs from a real save only in the type of value. A TEXT column turns the
    // number 3 into the text '3', whereas a column without a type keeps integers, reals and texts
    // apart, which typed reads depend on.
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
        // Opened read-only and without the create flag, so the check can't change the moved file
        // or make an empty one in its place.
        ASSERT_EQ(sqlite3_open_v2(moved[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + c.table).c_str(), -1, &count, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        // Each of the three scripts inserted exactly one row, so one row means the data came
        // along.
        EXPECT_EQ(sqlite3_column_int(count, 0), 1);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
}

// The game is killed (no destructor, no checkpoint) right after a write returns.
// Runs `work` in a child process (which kills itself, before what it opened closes); the child's
// wait status.
static int StatusOfChild(const std::function<void()>& work) {
    pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            // _exit ends the child on the spot. If it returned instead, it would run the rest of
            // the test a second time and delete the folder the parent is still using.
            _exit(3);
        }
        // Reached only if work came back without killing the process. Like 3 for an exception, it
        // is a normal exit, so the callers' check for death by SIGKILL fails and prints the
        // status.
        _exit(4);
    }
    int status = -1;
    // Also -1 when the fork or the wait fails, which is no death by SIGKILL either.
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

TEST(SqliteKeyValueStoreTest, AWriteSurvivesTheProcessBeingKilled) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    { SqliteKeyValueStore(file).SetInt("MONEY", 1); }

    // The store that wrote MONEY 1 is closed before the fork: SQLite connections must not be
    // carried into a child, and the child needs the lock.
    const int status = StatusOfChild([&] {
        SqliteKeyValueStore store(file);
        store.SetInt("MONEY", 1234);
        store.SetString("NAME", "after");
        kill(getpid(), SIGKILL);  // before the store closes
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    EXPECT_TRUE(fs::exists(dir / "save.db-wal"));  // the commits live only in the WAL

    Warnings warnings;
    // Opening the file again recovers the commits from the journal. That is ordinary recovery and
    // not damage, hence no warning below.
    auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
    EXPECT_EQ(store->GetInt("MONEY"), 1234);
    EXPECT_EQ(store->GetString("NAME"), "after");
    EXPECT_TRUE(warnings.lines.empty());
}

// A batch reaches the file whole or not at all: a process killed inside one leaves the save as it
// was before it; nested batches write once, when the outer one ends.
TEST(SqliteKeyValueStoreTest, ABatchIsOneWriteThatAKillInsideItLeavesUnwritten) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    { SqliteKeyValueStore(file).SetInt("MONEY", 1); }
    // The killed run has to come first, because it expects the save as it was: MONEY 1 and no
    // LEVELINDEX. The run that ends its batch then changes them to 600 and 3.
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "batch ended" : "killed inside the batch");
        const int status = StatusOfChild([&] {
            SqliteKeyValueStore store(file);
            store.BeginBatch();
            store.SetInt("MONEY", 500);
            store.BeginBatch();
            store.SetInt("LEVELINDEX", 3);
            // Ends only the inner batch and must write nothing yet. Had it written, the killed run
            // would find MONEY 500 and LEVELINDEX 3.
            store.EndBatch();
            // Several changes to one key in a batch keep their order: 500, deleted, then 600, so
            // 600 is what gets written.
            store.DeleteKey("MONEY");
            store.SetInt("MONEY", 600);
            if (ended) store.EndBatch();
            kill(getpid(), SIGKILL);  // before the store closes
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        auto store = SqliteKeyValueStore::Open(file);
        EXPECT_EQ(store->GetInt("MONEY"), ended ? 600 : 1);
        EXPECT_EQ(store->GetInt("LEVELINDEX", -1), ended ? 3 : -1);
    }
}

TEST(TextKeyValueStoreTest, ABatchWritesItsEntriesTogetherWhenItEnds) {
    MapTextStorage texts;
    TextKeyValueStore store(texts);
    store.BeginBatch();
    store.SetInt("MONEY", 150);
    store.SetInt("LEVELINDEX", 2);
    store.Checkpoint();  // no half of a batch, even here
    EXPECT_TRUE(texts.texts.empty());
    EXPECT_EQ(store.GetInt("MONEY"), 150) << "reads see the batch at once";
    store.EndBatch();
    // Only the outcome is compared: both entries are there after EndBatch, where the map was still
    // empty just before.
    EXPECT_EQ(texts.texts, (std::map<std::string, std::string>{{"MONEY", "i:150"}, {"LEVELINDEX", "i:2"}}));
}

// The disk fills up in the middle of a game and later has room again: nothing is lost, the failure
// is said once, and a launch on the full disk starts with the saved progress.
TEST(SqliteKeyValueStoreTest, AFullDiskKeepsPlayingOnMemoryAndWritesEverythingOnceThereIsRoom) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    FaultyDisk disk;
    {
        // Saved while there is room, so the launch below has progress to find.
        SqliteKeyValueStore store(file);
        store.SetInt("LEVELINDEX", 4);
        store.SetInt("MONEY", 100);
        store.SetString("NAME", "tube");
    }
    Warnings warnings;
    {
        // Set before the store opens, so that opening itself has to manage without a single
        // successful write.
        FaultyDisk::full = true;
        SqliteKeyValueStore store(file, warnings.Callback());  // a launch on the full disk
        EXPECT_EQ(store.GetInt("MONEY"), 100);
        // Nothing has been changed yet, so nothing is missing from the file even though the disk
        // is full.
        EXPECT_FALSE(store.Unsaved());
        store.SetInt("MONEY", 150);     // the reward...
        store.SetInt("LEVELINDEX", 5);  // ...and the next level
        store.DeleteKey("NAME");
        // A checkpoint can't write either; it must neither drop the waiting changes nor report the
        // failure again.
        store.Checkpoint();
        EXPECT_TRUE(store.Unsaved());
        EXPECT_EQ(store.GetInt("MONEY"), 150);
        EXPECT_EQ(store.GetInt("LEVELINDEX"), 5);
        EXPECT_FALSE(store.HasKey("NAME"));
        // Three changes and a checkpoint failed, yet there is one line: a failure is reported when
        // it begins, not for each attempt.
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_EQ(warnings.lines[0], "varnik: cannot write save file " + file.string() +
                                         " (database or disk is full); playing on, progress not saved until it can be");

        FaultyDisk::full = false;
        store.SetInt("POWERLEVEL", 1);  // the next change writes everything
        EXPECT_FALSE(store.Unsaved());
        ASSERT_EQ(warnings.lines.size(), 2u);
        EXPECT_EQ(warnings.lines[1], "varnik: save file " + file.string() + " is written again; no progress was lost");
    }
    {
        SqliteKeyValueStore store(file);
        EXPECT_EQ(store.GetInt("MONEY"), 150);
        EXPECT_EQ(store.GetInt("LEVELINDEX"), 5);
        EXPECT_EQ(store.GetInt("POWERLEVEL"), 1);
        EXPECT_FALSE(store.HasKey("NAME"));
        // A DeleteAll that fails is kept too: the rows come back only if written after it.
        FaultyDisk::full = true;
        // The order matters when this is written later: first the deletion, then MONEY 7. The
        // other way round would lose MONEY, and leaving out the deletion would bring LEVELINDEX
        // back.
        store.DeleteAll();
        store.SetInt("MONEY", 7);
        FaultyDisk::full = false;
    }  // room again when the store closes: it writes what is missing on the way out
    SqliteKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("MONEY"), 7);
    EXPECT_FALSE(store.HasKey("LEVELINDEX"));
    // The later stores were opened without this callback, so the count shows that the first one
    // added nothing as it closed.
    EXPECT_EQ(warnings.lines.size(), 2u);
}

// Not even a new file's first page fits: the game starts from an empty store all the same, says so
// once, can name what is missing at any time, and writes it all once there is room.
TEST(SqliteKeyValueStoreTest, ANewSaveOnAFullDiskStartsFromMemoryAndIsWrittenOnceThereIsRoom) {
    TempDir dir;
    const fs::path file = dir / "new" / "save.db";
    FaultyDisk disk;
    Warnings warnings;
    {
        FaultyDisk::full = true;
        SqliteKeyValueStore store(file, warnings.Callback());
        // Unsaved although no key was set: the file itself could not be written yet. The summary
        // lists only changed entries, so it is still empty.
        EXPECT_TRUE(store.Unsaved());
        EXPECT_EQ(store.UnsavedSummary(), "");  // nothing is lost yet
        store.SetInt("LEVELINDEX", 1);
        store.SetString("NAME", "tube");
        store.Checkpoint();
        EXPECT_EQ(store.GetInt("LEVELINDEX"), 1);
        // Entries are joined by commas, each a key and its value, with strings in quotes so that
        // they can be told from numbers.
        EXPECT_EQ(store.UnsavedSummary(), "LEVELINDEX 1, NAME \"tube\"");
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_EQ(warnings.lines[0], "varnik: cannot write save file " + file.string() +
                                         " (database or disk is full); playing on, progress not saved until it can be");
        FaultyDisk::full = false;
        // Writing MONEY also brings over LEVELINDEX and NAME, which empties the summary.
        store.SetInt("MONEY", 5);
        EXPECT_FALSE(store.Unsaved());
        EXPECT_EQ(store.UnsavedSummary(), "");
    }
    SqliteKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("LEVELINDEX"), 1);
    EXPECT_EQ(store.GetInt("MONEY"), 5);
    EXPECT_EQ(store.GetString("NAME"), "tube");
    // One line for the failure and one for the recovery. This is counted before the next store,
    // which reports to the same list.
    EXPECT_EQ(warnings.lines.size(), 2u);

    // One that never got room leaves no empty file behind.
    {
        // The disk stays full until this store has closed, so its last attempt to write on the way
        // out fails as well.
        FaultyDisk::full = true;
        SqliteKeyValueStore never(dir / "never.db", warnings.Callback());
        never.SetInt("MONEY", 1);
    }
    FaultyDisk::full = false;
    EXPECT_FALSE(fs::exists(dir / "never.db"));
}

// A long game between level ends never lets the journal grow far; a level's end folds it into the
// file and cuts it to nothing once it holds a few levels' worth (a short level leaves it for later:
// each fold waits for the disk), and closing leaves the file whole, with no journal beside it.
TEST(SqliteKeyValueStoreTest, TheJournalStaysSmallAndACheckpointEmptiesIt) {
    TempDir dir;
    const fs::path file = dir / "save.db", wal = dir / "save.db-wal";
    {
        SqliteKeyValueStore store(file);
        uintmax_t largest = 0;
        for (int i = 0; i < 600; ++i) {
            store.SetInt("MONEY", i);
            // Measured after each write, because the journal can shrink again in between and its
            // final size would hide the peak.
            largest = std::max(largest, fs::file_size(wal));
        }
        // With pages of 4096 bytes and frame headers of 24, 256 frames take 256 * 4120 = 1054720
        // bytes, plus 32 for the journal's own header. That is below the limit of 1126400.
        EXPECT_LT(largest, 1100u * 1024) << "256 pages and a frame header each, at most";
    }
    EXPECT_FALSE(fs::exists(wal));
    SqliteKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("MONEY"), 599);
    for (int i = 0; i < 20; ++i) store.SetInt("MONEY", i);
    store.Checkpoint();
    EXPECT_GT(fs::file_size(wal), 0u) << "a short level's journal waits";
    // These writes come on top of the 20 still waiting, which makes the journal long enough for
    // the next checkpoint to fold it.
    for (int i = 0; i < 200; ++i) store.SetInt("MONEY", i);
    store.Checkpoint();
    // The journal is cut to zero length but still exists while the store is open; file_size would
    // throw if it were gone.
    EXPECT_EQ(fs::file_size(wal), 0u);
    store.SetInt("LEVELINDEX", 3);
    EXPECT_GT(fs::file_size(wal), 0u);
}

// The save stays locked while a store has it open; the lock is the process's, so a killed game
// leaves none behind.
TEST(SqliteKeyValueStoreTest, OneStoreAtATimeAndTheLockGoesWithTheProcess) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const std::string inUse = "the save " + file.string() + " is in use by another Varnik process";
    // Returns the error text, or "opened" if the second store got in; comparing the text also
    // tells a refusal over the lock from other failures.
    auto openFails = [&] {
        try {
            SqliteKeyValueStore second(file);
            return std::string("opened");
        } catch (const DataError& e) {
            return std::string(e.what());
        }
    };
    // Another program (a fresh process, not a fork that shares this one's view of its locks).
    auto lockedForAnotherProgram = [&] {
        // Reads a table, since opening alone would not yet touch the lock. The tool exits with a
        // non-zero status when its query fails, and that counts as locked.
        std::string read = "sqlite3 '" + file.string() + "' 'SELECT count(*) FROM prefs' >/dev/null 2>&1";
        return std::system(read.c_str()) != 0;
    };
    {
        SqliteKeyValueStore first(file);
        first.SetInt("MONEY", 3);
        // POSIX file locks belong to the process and are lost when it closes any descriptor of the
        // file. A refused second open that opened and closed the file could thus unlock the first
        // store.
        EXPECT_EQ(openFails(), inUse);
        // The refused attempt in this process must not have dropped the lock for the others.
        EXPECT_TRUE(lockedForAnotherProgram());
        first.SetInt("MONEY", 4);
        EXPECT_EQ(first.GetInt("MONEY"), 4);
    }

    // The child sends one byte through this pipe once its store is open and written to, so the
    // parent doesn't test the lock too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            SqliteKeyValueStore store(file);
            store.SetInt("MONEY", 5);
            (void)!write(ready[1], "x", 1);
            // Keeps the store open, and with it the lock, until the parent kills the child.
            pause();
        } catch (...) {
        }
        _exit(3);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(openFails(), inUse);
    EXPECT_TRUE(lockedForAnotherProgram());
    kill(child, SIGKILL);
    // Waits until the child is really gone; its locks are released when the process ends, not when
    // the signal is sent.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(lockedForAnotherProgram());
    // The child had written 5 before it sent its byte, so the value outlives the kill.
    EXPECT_EQ(SqliteKeyValueStore(file).GetInt("MONEY"), 5);
}

TEST(SqliteKeyValueStoreTest, SharesTheFileFormatWithTheSqliteTool) {
    // The tool serves as an independent reader and writer of the same file; without it there is
    // nothing to compare with.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 tool";
    TempDir dir;
    const fs::path file = dir / "save.db";
    std::string create = "sqlite3 '" + file.string() +
                         "' \"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES"
                         "('MONEY',77),('RATIO',0.5),('NAME','tube'),('BIG',5000000000),('RAW',x'00'),"
                         "('SMALL',-5000000000),('TEXT','7'),('TEXTBIG','-99999999999999999999'),('TEXTNOT','7x');\"";
    ASSERT_EQ(std::system(create.c_str()), 0);
    {
        Warnings warnings;
        auto store = SqliteKeyValueStore::Open(file, warnings.Callback());
        EXPECT_TRUE(warnings.lines.empty());
        EXPECT_EQ(store->GetInt("MONEY"), 77);
        // MONEY is stored as an integer, and an integer is not converted for a float read, so the
        // default comes back.
        EXPECT_EQ(store->GetFloat("MONEY", -1), -1);
        EXPECT_EQ(store->GetFloat("RATIO"), 0.5f);
        EXPECT_EQ(store->GetString("NAME"), "tube");
        // A number beyond an int is held to the range, and a whole number written as text reads as
        // one; what is neither reads as the default.
        const std::pair<const char*, int> ints[] = {{"BIG", 2147483647}, {"SMALL", -2147483647 - 1},
                                                    {"TEXT", 7},         {"TEXTBIG", -2147483647 - 1},
                                                    {"TEXTNOT", -1},     {"RAW", -1}};
        // 5000000000 is held to 2147483647 and -5000000000 to -2147483648. The long text of nines
        // doesn't even fit 64 bits and still ends at the lower limit. '7x' has something after its
        // digits and the blob is no number, so both give -1.
        for (const auto& [key, value] : ints) {
            EXPECT_TRUE(store->HasKey(key));
            EXPECT_EQ(store->GetInt(key, -1), value) << key;
        }
        EXPECT_EQ(store->GetString("RAW", "d"), "d");
        store->SetInt("LEVELINDEX", 3);
        store->SetFloat("VOLUME", 0.25f);
        // Replaces the integer 77 with a text; the query below must then report the type text for
        // MONEY.
        store->SetString("MONEY", "changed");
    }
    // The store is closed by now, so the tool can read the file. typeof shows how SQLite stored a
    // value, and ORDER BY fixes the order of the lines to compare.
    std::string query = "sqlite3 '" + file.string() +
                        "' \"SELECT key || ':' || typeof(value) || ':' || value FROM prefs "
                        "WHERE key IN ('LEVELINDEX','VOLUME','MONEY') ORDER BY key\"";
    // pclose runs when the pointer goes, even if an assertion leaves the test early, and is not
    // called when popen returned null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(query.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    // 0.25 has an exact binary form, so it prints the same after being widened from float to the
    // double SQLite stores.
    EXPECT_EQ(output, "LEVELINDEX:integer:3\nMONEY:text:changed\nVOLUME:real:0.25\n");
}

TEST(SqliteKeyValueStoreTest, AFileThatCannotBeCreatedThrowsNamingIt) {
    TempDir dir;
    WriteBytes(dir / "plain-file", "x");
    // No folder can be created under a plain file, so this path fails whatever the user's
    // permissions are.
    const fs::path file = dir / "plain-file" / "save.db";  // its folder is a file
    try {
        SqliteKeyValueStore store(file);
        FAIL() << "expected DataError";
    } catch (const DataError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // The failed attempt must not replace or empty the file that stood in the way.
    EXPECT_EQ(ReadBytes(dir / "plain-file"), "x");
}

// An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is ignored and the path goes to
// .local/share under HOME.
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
    // Copies the value, because a later setenv may invalidate the pointer getenv returned. nullopt
    // means the variable was not set, which differs from being set to an empty string.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Sets or unsets a variable; the loop uses it to prepare a row as well as to put the old
    // values back at the end.
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    // The environment belongs to the whole process, so later tests would see the changed values if
    // these weren't kept and put back.
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", std::string(c.home));
        // An EXPECT and not an ASSERT: a failing row must not leave the test before the variables
        // are restored.
        EXPECT_EQ(SqliteKeyValueStore::DefaultSavePath(), fs::path(c.expected));
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
