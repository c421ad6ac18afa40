/*
 * Checks a memo of data folders: FolderKey turns a folder's files into a key, Remember stores keys
 * in a file, and Knows looks them up, also from a later memo on the same file. The tests work on
 * real files below a temporary folder, change them in small ways and see whether the key or the
 * memo's answer changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "platform/scene/CheckedDataMemo.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A folder with a random name, so that runs side by side stay apart. The destructor removes
// everything in it, even when a failed ASSERT leaves the test early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("varnik-memo-" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is closed at the end of this statement and the text can be
    // read back as soon as Write returns. An existing file is replaced.
    std::ofstream(file) << text;
}

// A small data folder: two levels and a prefab.
void MakeData(const fs::path& dir) {
    Write(dir / "levels" / "a.json", R"({"name": "A"})");
    Write(dir / "levels" / "b.json", R"({"name": "B"})");
    Write(dir / "prefabs" / "strip.json", R"({"name": "Strip", "components": []})");
}

}  // namespace

TEST(CheckedDataMemoTest, TheKeyFollowsEveryFileAndNotWhereTheFolderIs) {
    TempDir dir;
    MakeData(dir.path / "data");
    const std::string key = CheckedDataMemo::FolderKey(dir.path / "data");
    ASSERT_FALSE(key.empty());

    // A copy elsewhere is the same data.
    fs::copy(dir.path / "data", dir.path / "copy", fs::copy_options::recursive);
    // The key may depend on paths relative to the folder, but not on the folder's own location.
    EXPECT_EQ(CheckedDataMemo::FolderKey(dir.path / "copy"), key);

    struct Case {
        // Serves as the trace text and also as the name of the case's own copy of the folder, so
        // labels must be distinct and usable as file names.
        const char* label;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"one byte of a file", [](const fs::path& d) { Write(d / "levels" / "b.json", R"({"name": "C"})"); }},
        {"a file added", [](const fs::path& d) { Write(d / "levels" / "c.json", "{}"); }},
        {"a file removed", [](const fs::path& d) { fs::remove(d / "prefabs" / "strip.json"); }},
        {"a file renamed", [](const fs::path& d) { fs::rename(d / "levels" / "a.json", d / "levels" / "z.json"); }},
        {"two files swapping their bytes",
         [](const fs::path& d) {
             Write(d / "levels" / "a.json", R"({"name": "B"})");
             Write(d / "levels" / "b.json", R"({"name": "A"})");
         }},
    };
    // Each change starts from an untouched copy. The swap case keeps the same names and the same
    // contents overall, so a key built from names and contents separately would miss it; each name
    // has to be tied to its bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path changed = dir.path / c.label;
        fs::copy(dir.path / "data", changed, fs::copy_options::recursive);
        c.change(changed);
        EXPECT_NE(CheckedDataMemo::FolderKey(changed), key);
    }
    EXPECT_TRUE(CheckedDataMemo::FolderKey(dir.path / "no such folder").empty());
}

TEST(CheckedDataMemoTest, RemembersKeysAcrossProcessesAndKeepsOnlyTheRecentOnes) {
    TempDir dir;
    const fs::path file = dir.path / "cache" / "varnik" / "checked-data";
    {
        // The inner block ends this memo before the next one opens the file, so what the second
        // knows must have come from disk. The parent folders do not exist yet and have to be
        // created on the way.
        CheckedDataMemo memo(file);
        EXPECT_FALSE(memo.Knows("k0"));
        // Runs up to and including KeptKeys, one key more than fits, so exactly k0 is pushed out
        // and k1 onwards stay.
        for (size_t i = 0; i <= CheckedDataMemo::KeptKeys; ++i) memo.Remember("k" + std::to_string(i));
    }
    CheckedDataMemo again(file);
    EXPECT_FALSE(again.Knows("k0")) << "the oldest key makes room";
    for (size_t i = 1; i <= CheckedDataMemo::KeptKeys; ++i) EXPECT_TRUE(again.Knows("k" + std::to_string(i))) << i;
    EXPECT_FALSE(again.Knows(""));
}

TEST(CheckedDataMemoTest, AMemoThatCannotBeReadOrWrittenKnowsNothing) {
    TempDir dir;
    // Another program's file, or one of an older layout: not read as keys.
    Write(dir.path / "foreign", "k1\nk2\n");
    EXPECT_FALSE(CheckedDataMemo(dir.path / "foreign").Knows("k1"));

    // A folder in the way of the file: remembering fails quietly, and nothing is known later.
    fs::create_directories(dir.path / "blocked" / "checked-data");
    CheckedDataMemo(dir.path / "blocked" / "checked-data").Remember("k1");
    EXPECT_FALSE(CheckedDataMemo(dir.path / "blocked" / "checked-data").Knows("k1"));
    // The one entry expected is the blocking folder itself. A second would be a leftover from the
    // failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "blocked"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // Without a path there is no file to use, and the key is not held in memory either.
    CheckedDataMemo none{fs::path()};
    none.Remember("k1");
    EXPECT_FALSE(none.Knows("k1"));
}
