/*
 * Checks upgrade numbers from bare tables up to the shipped config. A level picks a row in two
 * separate sheets, additions to a base value and prices; UpgradeValuesService reads that level
 * from storage and writes upgrades back, and GameUpgradeValuesService adds bonuses, scaled by a
 * factor per stat, until Clear(). Limits are applied when a value is read, so stored levels and
 * bonus sums may run past them. The last tests load JSON, both the shipped files and deliberately
 * broken ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/progress/StorageService.h"
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/Stats.h"
#include "game/upgrades/UpgradeValuesService.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "game/upgrades/UpgradesTypes.h"
#include "game/upgrades/UpgradesUtils.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/SpriteArt.h"

using namespace Varnik;

namespace {

FloatSheetConfig Sheet(std::vector<float> values) {
    FloatSheetConfig s;
    s._values = std::move(values);
    return s;
}

// Both lists are indexed by the level already owned: values[n] is added to the base at level n,
// and costs[n] is the price of going from n to n + 1.
UpgradeValuesConfig Config(float base, Engine::Vector2 minMax, std::vector<float> values, std::vector<float> costs) {
    UpgradeValuesConfig c;
    c._baseValue = base;
    c._minMaxValue = minMax;
    c._valuesSheet = Sheet(std::move(values));
    c._costSheet = Sheet(std::move(costs));
    return c;
}

// Storage on an in-memory store, and tables for Power and Rate only (Range left out on purpose).
struct UpgradesFixture : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    // Each scope points at the member declared just above it. Members are destroyed in reverse
    // order, so this order ends a scope before its object goes away.
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope{&store};
    Engine::Scene scene;
    Engine::Current<Engine::Scene>::Scope sceneScope{&scene};
    StorageService* storage = nullptr;
    UpgradesStorageConfig config;
    AdditionUpgradeValuesConverterConfig converter;

    void SetUp() override {
        storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
        config._configs[UpgradeType::Power] = Config(1, {0.5f, 10}, {0, 1, 2, 3}, {10, 20, 30});
        config._configs[UpgradeType::Rate] = Config(0.5f, {0.1f, 1}, {0, -0.05f, -0.1f}, {15, 25});
        converter._factors[UpgradeType::Power] = 0.5f;
        // Negative, because a larger Rate bonus must shorten the time between shots.
        converter._factors[UpgradeType::Rate] = -0.1f;
    }
};

}  // namespace

// A stored level has no upper cap, so an index past the column reads the last row, and a negative
// one the first. An empty sheet has no row to fall back on and throws.
TEST(UpgradeTables, SheetIndexIsClampedIntoTheColumn) {
    FloatSheetConfig sheet = Sheet({1, 2, 3});
    struct Case {
        int index;
        float value;
    } cases[] = {{-5, 1}, {-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {1000, 3}};
    for (auto c : cases) EXPECT_EQ(sheet.GetValue(c.index), c.value) << c.index;

    FloatSheetConfig empty;
    EXPECT_THROW(empty.GetValue(0), std::out_of_range);
    EXPECT_THROW(empty.GetValue(-1), std::out_of_range);
}

// The sheets differ in length: three additions, five prices. Level 4 gets the last addition, 30,
// yet still has its own price, 12.7 cut to 12. Level 9 runs past both. The record keeps the level
// as asked, 9 or -3, not the clamped row.
TEST(UpgradeTables, RecordClampsEachSheetOnItsOwnAndTruncatesThePrice) {
    UpgradeValuesConfig config = Config(2, {1, 9}, {10, 20, 30}, {5, 6.5f, 7, 8, 12.7f});
    struct Case {
        int level;
        float addition;
        int cost;
    } cases[] = {{0, 10, 5}, {1, 20, 6}, {4, 30, 12}, {9, 30, 12}, {-3, 10, 5}};
    for (auto c : cases) {
        UpgradeValueData d = config.GetData(UpgradeType::Range, c.level);
        EXPECT_EQ(d.Type, UpgradeType::Range);
        EXPECT_EQ(d.Level, c.level);
        EXPECT_EQ(d.AdditionValue, c.addition) << c.level;
        EXPECT_EQ(d.Cost, c.cost) << c.level;
        EXPECT_EQ(d.BaseValue, 2);
        EXPECT_EQ(d.MinMaxValue, Engine::Vector2(1, 9));
    }
    // The cut goes toward zero: -4.9 gives -4, where rounding down would give -5.
    EXPECT_EQ(Config(0, {0, 1}, {0}, {-4.9f}).GetData(UpgradeType::Power, 0).Cost, -4);
}

// Every case totals 1 + 5 = 6, and the bonus is added before clamping: 6 - 100 = -94 is held at 0.
// The reversed range {5, 2} pins the order of the checks: with bonus -3 the value 3 is below 5 and
// becomes 5, without then being cut to 2, while 6 passes the first check and is cut to 2.
// std::clamp is undefined for such a range.
TEST(UpgradeTables, TotalIsUnclampedWhileTheRunValueIsClampedMinimumFirst) {
    struct Case {
        const char* name;
        Engine::Vector2 minMax;
        float bonus;
        float value;
    } cases[] = {
        {"above the maximum", {0, 3}, 0, 3},
        {"inside", {0, 10}, 1.5f, 7.5f},
        {"far below the minimum", {0, 3}, -100, 0},
        {"range the wrong way, below x", {5, 2}, -3, 5},
        {"range the wrong way, above x", {5, 2}, 0, 2},
    };
    for (auto c : cases) {
        UpgradeValueData d;
        d.BaseValue = 1;
        d.AdditionValue = 5;
        d.MinMaxValue = c.minMax;
        EXPECT_EQ(d.TotalValue(), 6) << c.name;
        EXPECT_EQ(d.EvaluateValue(c.bonus), c.value) << c.name;
    }
}

// Every stat as the game shows and keeps it: its names, the key its level is saved under (saves
// of earlier versions must keep loading), its card, and the shop's order. What lies outside the
// enumeration has no names.
TEST(UpgradeTables, NamesOfTheStats) {
    struct Case {
        UpgradeType type;
        const char* name;
        const char* label;
        const char* shortName;
        const char* storageKey;
        const char* sprite;
    } cases[] = {{UpgradeType::Power, "Power", "POWER", "Power", "POWERLEVEL", "upgrade_power"},
                 {UpgradeType::Rate, "Rate", "RATE", "Rate", "RATELEVEL", "upgrade_rate"},
                 {UpgradeType::Range, "Range", "RANGE", "Range", "RANGELEVEL", "upgrade_range"},
                 {static_cast<UpgradeType>(99), "99", "", "", "", ""},
                 {static_cast<UpgradeType>(-1), "-1", "", "", "", ""}};
    Engine::ComponentRegistry components;
    RegisterUpgradesComponents(components);
    StorageService storage;
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToString(c.type), c.name);
        EXPECT_EQ(UpgradesUtils::GetUpgradeName(c.type), c.label);
        EXPECT_EQ(UpgradesUtils::GetUpgradeShortName(c.type), c.shortName);
        const StatRow* row = FindStat(c.type);
        // The checks below dereference the row, so a type without one stops here.
        if (!*c.storageKey) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        // row->level is a pointer to a member of StorageService, applied here to this instance; ->
        // binds tighter than .*.
        EXPECT_EQ(storage.KeyOf(storage.*row->level), c.storageKey);
        EXPECT_EQ(row->sprite, c.sprite);
        ASSERT_NE(Engine::UI::SpriteArt::Card(c.sprite), nullptr) << "the card goes in with the components";
        EXPECT_EQ(nlohmann::json(c.name).get<UpgradeType>(), c.type);
        EXPECT_EQ(nlohmann::json(c.type), c.name);
    }
    for (size_t i = 0; i < Stats().size(); ++i) EXPECT_EQ(Stats()[i].type, UpgradeType(i)) << "rows in enum order";
    // The shop has its own order, Rate first, and leaves Range out.
    EXPECT_EQ(ShopStats(), (std::vector<UpgradeType>{UpgradeType::Rate, UpgradeType::Power}));
    // Caught by hand because the text matters too: the error must list the names that would be
    // accepted.
    try {
        (void)nlohmann::json("Shine").get<UpgradeType>();
        ADD_FAILURE() << "an unknown stat loaded";
    } catch (const nlohmann::json::exception& e) {
        EXPECT_NE(std::string(e.what()).find("expected one of Power, Rate, Range"), std::string::npos) << e.what();
    }
}

// One Rate upgrade moves level 0 to 1, so the next read takes row 1 of both sheets: price 25,
// addition -0.05.
TEST_F(UpgradesFixture, UpgradeRaisesTheStoredLevelAndTheNextReadSeesIt) {
    UpgradeValuesService values(*storage, config);
    EXPECT_EQ(values.GetValue(UpgradeType::Rate).Cost, 15);
    values.Upgrade(UpgradeType::Rate, 1);
    EXPECT_EQ(store.GetInt("RATELEVEL"), 1);
    EXPECT_EQ(store.GetInt("POWERLEVEL"), 0);
    UpgradeValueData rate = values.GetValue(UpgradeType::Rate);
    EXPECT_EQ(rate.Level, 1);
    EXPECT_EQ(rate.Cost, 25);
    EXPECT_FLOAT_EQ(rate.AdditionValue, -0.05f);

    // No cap: levels run past the sheets, which keep their last entries.
    values.Upgrade(UpgradeType::Power, 7);
    EXPECT_EQ(storage->PowerLevel.Value(), 7);
    EXPECT_EQ(values.GetValue(UpgradeType::Power).AdditionValue, 3);

    try {
        values.GetValue(UpgradeType::Range);
        FAIL() << "a stat without tables must not read";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Can't find upgrade value config for Range");
    }
}

TEST_F(UpgradesFixture, RunBonusesAreScaledSummedUnclampedAndForgottenOnClear) {
    UpgradeValuesService values(*storage, config);
    GameUpgradeValuesService game(values, converter);
    EXPECT_FLOAT_EQ(game.Power(), 1);  // base 1 + level 0 bonus 0
    EXPECT_FLOAT_EQ(game.Rate(), 0.5f);

    game.AddValue(UpgradeType::Power, 4);
    game.AddValue(UpgradeType::Power, 2);
    EXPECT_FLOAT_EQ(game.Power(), 4);  // bonus 0.5 x (4 + 2) = 3

    // Rate starts at 0.5 with factor -0.1, so 2 adds -0.2. With 10 more the sum is 12, and 0.5 -
    // 1.2 = -0.7 is held at 0.1.
    game.AddValue(UpgradeType::Rate, 2);
    EXPECT_FLOAT_EQ(game.Rate(), 0.3f);
    game.AddValue(UpgradeType::Rate, 10);
    EXPECT_FLOAT_EQ(game.Rate(), 0.1f);  // held at the minimum...
    game.AddValue(UpgradeType::Rate, -9);
    EXPECT_FLOAT_EQ(game.Rate(), 0.2f);  // ...but the sum under it was kept: -0.3

    game.AddValue(UpgradeType::Power, 40);  // way past the maximum of 10
    // The sum drops from 46 to 40, still 1 + 20 = 21 before the clamp. Had the bonus been cut at
    // the maximum when it was added, this -6 would pull the value below 10.
    game.AddValue(UpgradeType::Power, -6);
    EXPECT_FLOAT_EQ(game.Power(), 10);

    // A purchase counts on the very next read.
    game.Clear();
    values.Upgrade(UpgradeType::Power, 1);
    // Base 1 plus the 1 of row 1; with the old bonus still in place this would read 10.
    EXPECT_FLOAT_EQ(game.Power(), 2);
    EXPECT_FLOAT_EQ(game.Rate(), 0.5f);
}

TEST_F(UpgradesFixture, MissingFactorThrowsAndChangesNothing) {
    UpgradeValuesService values(*storage, config);
    // Added after the service was built, and Range() below still reads it, so the service has to
    // refer to this config object, not to a copy made at construction.
    config._configs[UpgradeType::Range] = Config(10, {0, 50}, {0}, {1});
    GameUpgradeValuesService game(values, converter);
    game.AddValue(UpgradeType::Power, 2);
    try {
        game.AddValue(UpgradeType::Range, -3);
        FAIL() << "a stat without a factor must not take bonuses";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Can't find upgrade value factor for Range");
    }
    // Range shows its bare base, 10 + 0, and Power keeps the bonus given before the failure, 1 +
    // 0.5 x 2 = 2.
    EXPECT_FLOAT_EQ(game.Range(), 10);
    EXPECT_FLOAT_EQ(game.Power(), 2);
}

namespace {
struct ConfigFiles : ::testing::Test {
    Engine::AssetRegistry registry;
    // Must run before a library loads anything, since the "type" key of a file is looked up in
    // this registry.
    void SetUp() override { RegisterUpgradesAssets(registry); }
};
}  // namespace

TEST_F(ConfigFiles, ShippedTablesLoadAndTheFirstLevelsAreAffordable) {
    Engine::AssetLibrary assets(VARNIK_SOURCE_DIR "/data", registry);
    auto& tables = dynamic_cast<UpgradesStorageConfig&>(assets.Load("config/upgrades.json"));
    auto& factors = dynamic_cast<AdditionUpgradeValuesConverterConfig&>(assets.Load("config/upgrades_converter.json"));
    for (const StatRow& stat : Stats()) {
        const UpgradeType type = stat.type;
        UpgradeValueData first = tables.GetData(type, 0);
        // Level 0 adds nothing, so a new player starts at the base value alone.
        EXPECT_EQ(first.AdditionValue, 0) << ToString(type);
        // The first level pays 60, and its mouth up to 120 more: the screen must offer something
        // after it to a player who cleaned most of the teeth.
        EXPECT_GT(first.Cost, 0) << ToString(type);
        EXPECT_LE(first.Cost, 150) << ToString(type);
        EXPECT_GT(tables.GetData(type, 5).Cost, first.Cost) << ToString(type);
        EXPECT_GE(first.TotalValue(), first.MinMaxValue.x) << ToString(type);
        EXPECT_NO_THROW(factors.GetFactor(type));
    }
    // Shots come faster with every Rate level.
    EXPECT_LT(tables.GetData(UpgradeType::Rate, 3).TotalValue(), tables.GetData(UpgradeType::Rate, 0).TotalValue());
}

// The message must lead to the fault: the file, the path from /_configs down, and the offending
// field or the accepted names. The map comes in two layouts, keyData with valueData and an object
// keyed by stat, and an unknown stat is refused in both.
TEST_F(ConfigFiles, FaultInsideANestedSheetNamesTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* document;
        const char* expected;  // parts of the message
    } cases[] = {
        {"sheet values not a list",
         R"({"type": "UpgradesStorageConfig", "_configs": {"keyData": ["Power"], "valueData": [
              {"_baseValue": 1, "_minMaxValue": [0, 1], "_valuesSheet": {"_values": 3}, "_costSheet": {"_values": [1]}}]}})",
         "/_values"},
        {"unknown field in a stat",
         R"({"type": "UpgradesStorageConfig", "_configs": {"keyData": ["Power"], "valueData": [
              {"_baseValue": 1, "_maxValue": 4}]}})",
         "_maxValue"},
        {"unknown stat name",
         R"({"type": "UpgradesStorageConfig", "_configs": {"keyData": ["Shine"], "valueData": []}})",
         "Power, Rate, Range"},
        {"unknown stat name as a key", R"({"type": "UpgradesStorageConfig", "_configs": {"Shine": {}}})",
         "Power, Rate, Range"},
    };
    // Taken by reference: &c - cases below is an index only while c is the array element itself,
    // not a copy.
    for (auto& c : cases) {
        std::string dir = ::testing::TempDir() + "/upgrades_config_" + std::to_string(&c - cases);
        std::filesystem::create_directories(dir + "/config");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Load() reads it.
        std::ofstream(dir + "/config/bad.json") << c.document;
        Engine::AssetLibrary assets(dir, registry);
        try {
            assets.Load("config/bad.json");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Engine::DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("config/bad.json: /_configs"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
        }
    }
}
