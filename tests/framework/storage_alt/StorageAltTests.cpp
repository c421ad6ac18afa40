/*
 * Checks storage properties whose scene default is their value from the start, even before
 * loading. Load gives each listed field its upper-cased key and takes over the stored entry if
 * there is one, without writing. After that SetValue saves each time but tells subscribers only
 * about a changed value, and a property in debug mode leaves the store alone. The fixture makes a
 * store that counts its writes the current one, so the tests can tell a repeated save from none.
 */
#include <gtest/gtest.h>

#include "platform/scene/Fields.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/storage_alt/BaseGameStorage.h"
#include "framework/storage_alt/StorageProperties.h"
#include "platform/core/Current.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Oskelstore;

namespace {

// Counts writes, so a test can tell "written again" from "left alone".
class CountingStore final : public Engine::MemoryKeyValueStore {
public:
    void SetInt(const std::string& key, int value) override {
        ++writes;
        MemoryKeyValueStore::SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        ++writes;
        MemoryKeyValueStore::SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        ++writes;
        MemoryKeyValueStore::SetString(key, value);
    }
    // Filling the store in a test goes through the same setters and is counted too, so a test sets
    // this back to 0 before the calls it measures.
    int writes = 0;
};

class BaseSettings : public BaseGameStorage {
    OSKELSTORE_PROPERTIES((StoragePropertyInt, Inherited))
};

class Settings : public BaseSettings {
    // The names mix a lower-case start, an underscore with a digit, and a capital start, and all
    // of them must end up as upper-case keys. The int entry is no property and is not written out
    // as a field.
    OSKELSTORE_PROPERTIES((StoragePropertyBool, isMusicOn), (StoragePropertyInt, level_2),
                          (StoragePropertyFloat, Volume), (StoragePropertyString, PlayerName), (int, NotAProperty))

private:
    StoragePropertyInt Hidden;  // outside the list: never loaded
public:
    const StoragePropertyInt& HiddenProperty() const { return Hidden; }
};

struct StorageAltTest : ::testing::Test {
    // Declared before the scope that points to it, so it is built first and destroyed last.
    CountingStore store;
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope{&store};
    Settings settings;
};

TEST_F(StorageAltTest, LoadKeysEachListedFieldByItsUpperCasedName) {
    store.SetInt("ISMUSICON", 1);
    store.SetInt("LEVEL_2", 7);
    store.SetFloat("VOLUME", 0.25f);
    store.SetString("PLAYERNAME", "ana");
    store.SetInt("INHERITED", 9);
    store.SetInt("HIDDEN", 9);
    // The six calls above were counted as well, so counting starts again here.
    store.writes = 0;

    settings.Load();

    // The key is recorded by Load and stays empty on a field that Load does not reach, as the
    // checks further down rely on.
    EXPECT_EQ(settings.isMusicOn.PropertyName, "ISMUSICON");
    EXPECT_EQ(settings.level_2.PropertyName, "LEVEL_2");
    EXPECT_TRUE(settings.isMusicOn.Value());
    EXPECT_EQ(settings.level_2.Value(), 7);
    EXPECT_FLOAT_EQ(settings.Volume.Value(), 0.25f);
    EXPECT_EQ(settings.PlayerName.Value(), "ana");
    // A base class's list and fields outside the macro are not this storage's properties.
    EXPECT_FALSE(settings.Inherited.PropertyName);
    EXPECT_EQ(settings.Inherited.Value(), 0);
    EXPECT_FALSE(settings.HiddenProperty().PropertyName);
    EXPECT_EQ(store.writes, 0);  // loading never writes
}

TEST_F(StorageAltTest, KeyRuleIgnoresTheLocale) {
    // Invariant rules: the dotless-i trap of some locales must not change a key.
    EXPECT_EQ(StoragePropertyInt::KeyOf("isMusicOn"), "ISMUSICON");
    EXPECT_EQ(StoragePropertyInt::KeyOf("_idx9"), "_IDX9");
    // Raising a name that is already upper-case changes nothing, so passing a finished key through
    // the rule again gives the same key.
    EXPECT_EQ(StoragePropertyInt::KeyOf("ALREADY"), "ALREADY");
}

TEST_F(StorageAltTest, SceneDefaultsHoldBeforeLoadAndWhenTheStoreIsEmpty) {
    // Sets only the two fields named here. The other properties keep the values they were
    // constructed with.
    Engine::ReadValueFields(settings,
                            nlohmann::json{{"level_2", {{"_property", 3}}}, {"PlayerName", {{"_property", "guest"}}}});
    EXPECT_EQ(settings.level_2.Value(), 3);  // before loading, too

    settings.Load();
    EXPECT_EQ(settings.level_2.Value(), 3);
    EXPECT_EQ(settings.PlayerName.Value(), "guest");
    // The default was kept, not saved: loading from an empty store leaves it empty.
    EXPECT_FALSE(store.HasKey("LEVEL_2"));
}

TEST_F(StorageAltTest, OnlyRealChangesAreAnnouncedButEveryWriteIsSaved) {
    std::vector<int> seen;
    auto subscription = settings.level_2.Subscribe([&](int v) { seen.push_back(v); });
    // Makes sure that an entry exists, so loading really takes over a stored value and still finds
    // no change to announce.
    store.SetInt("LEVEL_2", 0);  // equal to the default
    store.writes = 0;

    settings.Load();               // unchanged: silent
    settings.level_2.SetValue(0);  // unchanged: silent, still written
    EXPECT_EQ(store.writes, 1);
    settings.level_2.SetValue(4);
    settings.level_2.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int>{0, 4}));  // the replay on subscribing, then the one change
    // The three calls of SetValue, with 0, 4 and 4, each wrote once, although only one of them
    // changed the value.
    EXPECT_EQ(store.writes, 3);
    EXPECT_EQ(store.GetInt("LEVEL_2"), 4);
    // The property belongs to the fixture and outlives the local list that the subscriber
    // captures, so the subscription is ended before that list goes away.
    subscription->Dispose();
}

TEST_F(StorageAltTest, BoolEntriesCountOnlyWhenPositive) {
    struct Case {
        int stored;
        bool expected;
    };
    // The test is for greater than zero, not for non-zero: 2 counts as true and -1 as false.
    for (Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{-1, false}}) {
        // Starts as true, so a false result can come only from the stored entry.
        StoragePropertyBool flag(true);
        store.SetInt("FLAG", c.stored);
        // Load raises the name itself, so this reads the entry FLAG set on the line before.
        flag.Load("flag");
        EXPECT_EQ(flag.Value(), c.expected) << "stored " << c.stored;
    }
    StoragePropertyBool fresh(true);
    // Makes the missing entry explicit; the default must then survive the load.
    store.DeleteKey("FRESH");
    fresh.Load("fresh");
    EXPECT_TRUE(fresh.Value());  // a missing entry keeps the default
    fresh.SetValue(false);
    // The fallback 9 would show that no entry exists, so 0 proves that false was really saved.
    EXPECT_EQ(store.GetInt("FRESH", 9), 0);
    fresh.SetValue(true);
    EXPECT_EQ(store.GetInt("FRESH", 9), 1);
}

TEST_F(StorageAltTest, DebugModeOnlyRecordsTheKey) {
    Engine::ReadValueFields(settings, nlohmann::json{{"Volume", {{"_property", 0.5}, {"_debug", true}}}});
    // Differs from the scene value 0.5, so it would be noticed if loading read it. It must also
    // still be there at the end, after 0.1 has been set.
    store.SetFloat("VOLUME", 0.9f);
    store.writes = 0;
    std::vector<float> seen;
    auto subscription = settings.Volume.Subscribe([&](float v) { seen.push_back(v); });

    settings.Load();
    EXPECT_EQ(settings.Volume.PropertyName, "VOLUME");
    EXPECT_FLOAT_EQ(settings.Volume.Value(), 0.5f);
    // Subscribers hear of this change as usual; only the save is left out.
    settings.Volume.SetValue(0.1f);
    EXPECT_FLOAT_EQ(settings.Volume.Value(), 0.1f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.1f}));  // nothing announced by loading
    EXPECT_EQ(store.writes, 0);
    EXPECT_FLOAT_EQ(store.GetFloat("VOLUME"), 0.9f);
    subscription->Dispose();
}

TEST_F(StorageAltTest, SceneDataRoundTripsAndRejectsANonObject) {
    Engine::ReadValueFields(settings, nlohmann::json{{"isMusicOn", {{"_property", true}, {"_debug", true}}}});
    // Starts as JSON null and becomes an object with the first assignment by key.
    nlohmann::json written;
    struct Writer final : Engine::FieldVisitor {
        nlohmann::json* out;
        void Value(std::string_view name, std::function<void(const nlohmann::json&)>,
                   std::function<nlohmann::json()> write) override {
            (*out)[std::string(name)] = write();
        }
        void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
        void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                           std::function<bool(Engine::GameObject&)>) override {}
        void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
        void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}
    } writer;
    // The visitor writes through this pointer, which has no value until now, so it must be set
    // before Fields is called.
    writer.out = &written;
    settings.Fields(writer);
    EXPECT_EQ(written["isMusicOn"], (nlohmann::json{{"_debug", true}, {"_property", true}}));
    EXPECT_EQ(written.size(), 4u);  // the four listed properties only

    // Each property expects an object holding its own fields, so a bare number is refused.
    EXPECT_THROW(Engine::ReadValueFields(settings, nlohmann::json{{"Volume", 0.5}}), nlohmann::json::exception);
}

}  // namespace
