/*
 * Checks properties that tie the fields of a storage class to entries of a key-value store. A
 * macro lists the properties of a class; scene data supplies their defaults, Load then gives each
 * one its key and its stored or default value, and from there on each SetValue notifies the
 * subscribers and saves. Every test in the fixture gets an empty in-memory store, which a scope
 * object makes the current one while the test runs.
 */
#include <gtest/gtest.h>

#include "platform/scene/Fields.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/storage/BaseStorageService.h"
#include "framework/storage/StorageProperties.h"
#include "platform/core/Current.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Oskel;

namespace {

// Gives the derived class an inherited property list, so that a test can show which list Load goes
// through.
class BaseProgress : public BaseStorageService {
    OSKEL_STORAGE_PROPERTIES((StoragePropertyInt, Inherited))
};

class Progress : public BaseProgress {
    // The last pair has a plain int as its type: the list accepts it, but it does not appear among
    // the fields that are written out.
    OSKEL_STORAGE_PROPERTIES((StoragePropertyInt, LevelIndex), (StoragePropertyBool, SoundOn),
                             (StoragePropertyFloat, Volume), (StoragePropertyString, PlayerName), (int, NotAProperty))

private:
    StoragePropertyInt Hidden;  // declared outside the list: never loaded
public:
    const StoragePropertyInt& HiddenProperty() const { return Hidden; }
};

struct StorageTest : ::testing::Test {
    // The store must exist before the scope that points to it, and the scope ends before the store
    // is destroyed; keep this order of members.
    Engine::MemoryKeyValueStore store;
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope{&store};
    Progress progress;

    // Plays the part of scene loading: it fills the serialized fields under their declared names
    // and does not call Load.
    void SetDefaults(nlohmann::json object) { Engine::ReadValueFields(progress, object); }
};

TEST_F(StorageTest, FreshStoreGivesTheSceneDefaultsAndWritesNothing) {
    SetDefaults({{"LevelIndex", {{"_value", 3}}},
                 {"SoundOn", {{"_value", true}}},
                 {"Volume", {{"_value", 0.5}}},
                 {"PlayerName", {{"_value", "Tube"}}}});
    std::vector<int> seen;
    auto sub = progress.LevelIndex.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(progress.LevelIndex.Value(), 0);  // the default of int until loaded

    progress.Load();

    // The default 3 was read from the scene data before subscribing, yet the replay gives 0. It
    // becomes the value, and is announced, only in Load.
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
    EXPECT_EQ(progress.LevelIndex.Value(), 3);
    EXPECT_TRUE(progress.SoundOn.Value());
    EXPECT_FLOAT_EQ(progress.Volume.Value(), 0.5f);
    EXPECT_EQ(progress.PlayerName.Value(), "Tube");
    // Falling back on a default does not create an entry, so the store stays empty until something
    // is set.
    for (const char* key : {"LEVELINDEX", "SOUNDON", "VOLUME", "PLAYERNAME"}) EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(StorageTest, LoadReadsStoredEntriesUnderUpperCasedFieldNames) {
    store.SetInt("LEVELINDEX", 12);
    store.SetInt("SOUNDON", 2);  // any non-zero integer is true
    store.SetFloat("VOLUME", 0.25f);
    store.SetString("PLAYERNAME", "Varnik");
    store.SetInt("INHERITED", 5);
    // This entry matches the name of the unlisted field, so a value or key showing up there would
    // mean that Load goes beyond the list.
    store.SetInt("HIDDEN", 6);

    progress.Load();

    EXPECT_EQ(progress.LevelIndex.Value(), 12);
    EXPECT_TRUE(progress.SoundOn.Value());
    EXPECT_FLOAT_EQ(progress.Volume.Value(), 0.25f);
    EXPECT_EQ(progress.PlayerName.Value(), "Varnik");
    EXPECT_EQ(progress.LevelIndex.PropertyName(), "LEVELINDEX");
    // Only the concrete class's own listed properties are loaded.
    EXPECT_EQ(progress.Inherited.Value(), 0);
    EXPECT_FALSE(progress.Inherited.PropertyName());
    EXPECT_FALSE(progress.HiddenProperty().PropertyName());
}

TEST_F(StorageTest, EveryWriteNotifiesThenSaves) {
    // Gives the property its key, which saving needs; the store is still empty, so nothing is
    // taken from it.
    progress.Load();
    // Each notification notes what the store holds at that moment: -1 on the replay, -1 during the
    // first write, 4 during the second and -1 again after the deletion.
    std::vector<int> seenInStore;
    auto sub =
        progress.LevelIndex.Subscribe([&](const int&) { seenInStore.push_back(store.GetInt("LEVELINDEX", -1)); });

    progress.LevelIndex.SetValue(4);
    progress.LevelIndex.SetValue(4);  // an equal value notifies and writes again
    store.DeleteKey("LEVELINDEX");
    progress.LevelIndex.SetValue(4);

    // Replay on subscribe, then each write: subscribers run before the store is written.
    EXPECT_EQ(seenInStore, (std::vector<int>{-1, -1, 4, -1}));
    EXPECT_EQ(store.GetInt("LEVELINDEX", -1), 4);

    progress.SoundOn.SetValue(true);
    // Booleans are saved as the integers 1 and 0. The fallback of -1 tells a missing entry from a
    // stored 0.
    EXPECT_EQ(store.GetInt("SOUNDON", -1), 1);
    progress.SoundOn.SetValue(false);
    EXPECT_EQ(store.GetInt("SOUNDON", -1), 0);
    progress.Volume.SetValue(0.75f);
    EXPECT_FLOAT_EQ(store.GetFloat("VOLUME", -1), 0.75f);
    progress.PlayerName.SetValue("Paste");
    EXPECT_EQ(store.GetString("PLAYERNAME"), "Paste");
}

TEST_F(StorageTest, DebugPropertiesNeverTouchTheStore) {
    SetDefaults({{"LevelIndex", {{"_value", 2}, {"_isDebug", true}}}});
    // This 9 must have no effect and must survive: loading takes the 2 from the scene data, and
    // setting 7 changes the property alone.
    store.SetInt("LEVELINDEX", 9);
    progress.Load();
    EXPECT_EQ(progress.LevelIndex.Value(), 2);

    int notified = 0;
    auto sub = progress.LevelIndex.Subscribe([&](const int&) { ++notified; });
    progress.LevelIndex.SetValue(7);
    EXPECT_EQ(progress.LevelIndex.Value(), 7);
    // One replay on subscribing and one call for the new value; debug mode silences the store, not
    // the subscribers.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(store.GetInt("LEVELINDEX"), 9);
}

TEST_F(StorageTest, SceneDataRoundTripsAndRejectsNonObjects) {
    SetDefaults({{"Volume", {{"_value", 0.5}}}});
    class Writer final : public Engine::FieldVisitor {
    public:
        nlohmann::json out = nlohmann::json::object();
        // Only plain values matter here, so the reference and prefab callbacks below do nothing.
        void Value(std::string_view name, std::function<void(const nlohmann::json&)>,
                   std::function<nlohmann::json()> write) override {
            out[std::string(name)] = write();
        }
        void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
        void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                           std::function<bool(Engine::GameObject&)>) override {}
        void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
        void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}
    } writer;
    progress.Fields(writer);
    // The debug flag is written even though the input did not name it. The value 0.5 is exact in
    // binary, so the float compares equal after its trip through JSON.
    EXPECT_EQ(writer.out["Volume"], (nlohmann::json{{"_value", 0.5}, {"_isDebug", false}}));
    EXPECT_FALSE(writer.out.contains("NotAProperty"));
    // A property reads its own fields from an object, so a bare number in its place raises an
    // exception of the JSON library.
    EXPECT_THROW(SetDefaults({{"Volume", 0.5}}), nlohmann::json::exception);
}

TEST(StorageKeys, UpperCaseIgnoresTheLocale) {
    EXPECT_EQ(BaseStorageService::KeyOf("PowerLevel"), "POWERLEVEL");
    // Letters are raised, while digits and underscores pass unchanged.
    EXPECT_EQ(BaseStorageService::KeyOf("item_2x"), "ITEM_2X");
}

}  // namespace
