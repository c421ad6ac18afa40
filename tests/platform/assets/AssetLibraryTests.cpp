/*
 * Checks how configuration assets load from JSON: the "type" key picks a registered class, its
 * Fields() decides which keys are accepted, and prefab fields are resolved through a PrefabLibrary
 * on the same data folder. One test follows a good folder from files to lookup by type. The other
 * feeds in one faulty file at a time and expects the exact error and an empty library.
 */
#include <gtest/gtest.h>

#include "platform/scene/Fields.h"

#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/prefab/PrefabTestSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PrefabLibrary.h"

using namespace Engine;
using PrefabTests::TempDataDir;

namespace {

struct RewardsConfig : Asset {
    std::vector<int> _rewards;
    // A key left out of the file keeps the member's initial value, so this stays 1 unless it is
    // given.
    float _scale = 1.0f;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _rewards, _scale); }
};

// Files name prefabs by path; with no path given, _tutorial stays null.
struct LevelList : Asset {
    std::vector<PrefabPtr> _levels;
    PrefabPtr _tutorial;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _levels, _tutorial); }
};

struct Pointer : Asset {
    Ref<GameObject> _object;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _object); }
};

// Neither registered nor written to a file, so Find() gives null for it and Get() throws.
struct Unused : Asset {};

class AssetLibraryTest : public ::testing::Test {
protected:
    AssetLibraryTest() {
        assets.Register<RewardsConfig>();
        assets.Register<LevelList>();
        assets.Register<Pointer>();
        data.Write("levels/a.json", R"({"name": "A"})");
        data.Write("levels/b.json", R"({"name": "B"})");
    }

    TempDataDir data;
    ComponentRegistry components;
    AssetRegistry assets;
    // Built from data and components, so it must stay declared after them.
    PrefabLibrary prefabs{data.Path(), components};
};

// Three files make two assets, as the .txt file is skipped. An asset takes its "name" key, or else
// the file name without the extension.
TEST_F(AssetLibraryTest, LoadsAFolderAndFindsAssetsByType) {
    data.Write("config/rewards.json", R"({"type": "RewardsConfig", "_rewards": [10, 20, 30]})");
    data.Write("config/levels.json",
               R"({"type": "LevelList", "name": "Levels", "_levels": ["levels/a.json", "levels/b.json"]})");
    data.Write("config/notes.txt", "not a config");
    AssetLibrary library(data.Path(), assets, &prefabs);
    library.LoadFolder();

    ASSERT_EQ(library.All().size(), 2u);
    auto& rewards = library.Get<RewardsConfig>();
    EXPECT_EQ(rewards._rewards, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(rewards._scale, 1.0f);
    EXPECT_EQ(rewards.Name(), "rewards");

    auto& levels = library.Get<LevelList>();
    EXPECT_EQ(levels.Name(), "Levels");
    ASSERT_EQ(levels._levels.size(), 2u);
    // The list holds the same prefab the library hands out, not a second load of the file.
    EXPECT_EQ(levels._levels[1], prefabs.Load("levels/b.json"));
    EXPECT_EQ(levels._levels[1]->Name(), "B");
    EXPECT_EQ(levels._tutorial, nullptr);

    EXPECT_EQ(library.Find<Unused>(), nullptr);
    EXPECT_THROW(library.Get<Unused>(), InvalidOperationException);
    EXPECT_EQ(&library.Load("config/./rewards.json"), &rewards);  // a file is loaded once
}

TEST_F(AssetLibraryTest, BadFilesFailWithOneLineAndAddNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message gives the file, then the JSON path when the fault has one, then the reason. A bad
    // entry in _levels is named by its index, while a wrong element in _rewards is reported on the
    // whole list.
    const std::vector<Case> cases = {
        {R"({"type": "RewardsConfig", "_rewards": [1, "two"]})",
         R"(config/x.json: /_rewards: expected a number inside, got [1, "two"])"},
        {R"({"type": "RewardsConfig", "_scale": "big"})", R"(config/x.json: /_scale: expected a number, got "big")"},
        {R"({"type": "RewardsConfig", "_reward": []})",
         R"(config/x.json: /_reward: unknown field "_reward" (known fields: _rewards, _scale))"},
        {R"({"type": "Rewards"})", R"(config/x.json: /type: unknown asset type "Rewards")"},
        {R"({"_rewards": []})", R"(config/x.json: expected a "type" key naming the asset class)"},
        {R"([1, 2])", "config/x.json: expected an object, got [1, 2]"},
        {R"({"type": "LevelList", "_levels": ["levels/none.json"]})",
         R"(config/x.json: /_levels/0: expected an existing file, found no "levels/none.json" in the data folder)"},
        {R"({"type": "LevelList", "_tutorial": "../secret.json"})",
         R"(config/x.json: /_tutorial: expected a file path inside the data folder, got "../secret.json")"},
        {R"({"type": "Pointer", "_object": "Track"})",
         R"(config/x.json: /_object: expected no object reference: a configuration asset lives outside the scene, got "Track")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder per case, so that one case's faulty file can't affect the next.
        TempDataDir dir;
        dir.Write("config/a_good.json", R"({"type": "RewardsConfig"})");
        dir.Write("config/x.json", c.text);
        PrefabLibrary levels(dir.Path(), components);
        AssetLibrary library(dir.Path(), assets, &levels);
        try {
            library.LoadFolder();
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(library.All().empty());  // the good file before it is not kept either
    }
}

}  // namespace
