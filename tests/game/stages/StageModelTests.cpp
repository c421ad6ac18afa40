/*
 * Checks the data model of a level: the order in which stages are walked, which track a stage
 * uses, how the table of stage settings is read, and a whole level built from JSON. Tests on
 * StageScene build objects in a scene of their own. The settings tests need no scene, as they read
 * JSON straight into a factory or load the shipped asset. Wrong use is checked by its exact
 * message, broken data by the place the error names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelStage.h"
#include "game/level/LevelStageConfigsFactory.h"
#include "game/level/LevelStagesContainer.h"
#include "game/level/StageModelRegistry.h"
#include "game/level/LevelTrack.h"
#include "game/track/PropsAgent.h"
#include "game/track/TrackComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"

using namespace Varnik;
using Engine::GameObject;

namespace {

// GameObject::Create is given no scene, so the scope makes this one current for the life of the
// fixture. It is declared after the scene it points to and is therefore destroyed first.
struct StageScene : ::testing::Test {
    Engine::Scene scene;
    Engine::Current<Engine::Scene>::Scope sceneScope{&scene};

    static LevelStage* AddStage(const char* name, GameObject* parent, LevelStageType type = LevelStageType::Collect) {
        auto* stage = GameObject::Create(name, parent)->AddComponent<LevelStage>();
        stage->_stageType = type;
        return stage;
    }
};

// Turns an expected failure into its message, so it can be compared in one line. Exceptions of
// other types pass through and fail the test, and "no failure" matches none of the expected texts.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Engine::InvalidOperationException& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

// The walk goes depth first: B, then its child Nested, then C. Hidden is inactive at the first
// read and is left out.
TEST_F(StageScene, StagesFollowTheHierarchyAreReadOnceAndStepOneByOne) {
    auto* level = GameObject::Create("Level");
    auto* container = level->AddComponent<LevelStagesContainer>();
    auto* a = AddStage("A", level);
    auto* b = AddStage("B", level);
    auto* nested = AddStage("Nested", &b->GetGameObject());  // a parent stage comes first
    auto* hidden = AddStage("Hidden", level);
    hidden->GetGameObject().SetActive(false);
    auto* c = AddStage("C", level);

    // This first read fixes the list, so the hierarchy has to be complete, and Hidden inactive,
    // before it.
    EXPECT_EQ(container->Stages(), (std::vector<LevelStage*>{a, b, nested, c}));
    EXPECT_EQ(container->FirstStage(), a);
    EXPECT_EQ(container->NextStage(a), b);
    EXPECT_EQ(container->NextStage(b), nested);
    EXPECT_EQ(container->NextStage(nested), c);
    EXPECT_EQ(FailureOf([&] { container->NextStage(c); }), "Can't find next stage for last stage");
    // Hidden is not in the list, which is a different error from asking for what follows the last
    // stage.
    EXPECT_EQ(FailureOf([&] { container->NextStage(hidden); }), "Can't find stage in level stages");

    // The layout is fixed at the first read.
    hidden->GetGameObject().SetActive(true);
    // Reading the hierarchy again would now give six stages, with Hidden and Late added; the count
    // of four shows that the first list is kept.
    AddStage("Late", level);
    EXPECT_EQ(container->Stages().size(), 4u);
}

// First lies one level deeper than Second but comes earlier in a depth-first walk, so a search
// through direct children before grandchildren would pick the wrong one.
TEST_F(StageScene, StageUsesItsFirstActiveTrackInHierarchyOrder) {
    auto* stage = AddStage("Stage", nullptr);
    auto* inactive = GameObject::Create("Inactive", &stage->GetGameObject());
    inactive->AddComponent<LevelTrack>();
    inactive->SetActive(false);
    auto* group = GameObject::Create("Group", &stage->GetGameObject());
    auto* first = GameObject::Create("First", group)->AddComponent<LevelTrack>();
    GameObject::Create("Second", &stage->GetGameObject())->AddComponent<LevelTrack>();

    EXPECT_EQ(stage->Track(), first);
    // The track is now active and stands ahead of First, yet the answer stays the same: the stage
    // keeps the track it found at the first call.
    inactive->SetActive(true);
    EXPECT_EQ(stage->Track(), first);
}

TEST(LevelStageConfigsFactory, ShippedTableHasEveryKindAndCollectRunsAboutTwentyFiveSecondsPer120Units) {
    Engine::AssetRegistry registry;
    RegisterStageModelAssets(registry);
    Engine::AssetLibrary assets(VARNIK_SOURCE_DIR "/data", registry);
    auto& factory = dynamic_cast<LevelStageConfigsFactory&>(assets.Load("config/stage_configs.json"));
    // GetConfig throws for a kind the table lacks, so a gap in the shipped file fails here too.
    for (auto type :
         {LevelStageType::Collect, LevelStageType::Clean, LevelStageType::Shoot, LevelStageType::FinalShoot}) {
        const auto& config = factory.GetConfig(type);
        EXPECT_GT(config.CharacterSpeed().x, 0) << ToString(type);
        EXPECT_GT(config.CharacterSpeed().y, 0) << ToString(type);
        EXPECT_GT(config.RecoverySpeedDuration(), 0) << ToString(type);
    }
    // The y part of the speed is the one along the track. A run of 23 to 27 seconds over 120 units
    // allows about 4.4 to 5.2 units per second.
    EXPECT_NEAR(120.0f / factory.GetConfig(LevelStageType::Collect).CharacterSpeed().y, 25.0f, 2.0f);
}

// In the stored form the two lists are paired by position, so the first key goes with the first
// value. Shoot gives just a speed, which shows that an entry may leave out its other fields.
TEST(LevelStageConfigsFactory, ReadsTheTableByKindAndNamesAMissingKind) {
    // The stored lists and the keyed form designers write read the same.
    for (const char* table : {R"({"_levelStageConfigs": {
            "keyData": ["Collect", "Shoot"],
            "valueData": [
                {"_cameraOffset": [0, 6, -7], "_cameraAngle": [30, 0, 0], "_characterSpeed": [2, 5],
                 "_rejectDistance": 4, "_recoverySpeedDuration": 1.5},
                {"_characterSpeed": [1, 3]}
            ]}})",
                              R"({"_levelStageConfigs": {
            "Collect": {"_cameraOffset": [0, 6, -7], "_cameraAngle": [30, 0, 0], "_characterSpeed": [2, 5],
                        "_rejectDistance": 4, "_recoverySpeedDuration": 1.5},
            "Shoot": {"_characterSpeed": [1, 3]}}})"}) {
        nlohmann::json doc = nlohmann::json::parse(table);
        LevelStageConfigsFactory factory;
        // The reader works on a pointer to doc, and the name given beside it is the one that load
        // errors show, as the next test checks.
        Engine::JsonFieldReader({{&doc, {"stages.json", ""}, nullptr}}).ReadInto(factory);

        const auto& collect = factory.GetConfig(LevelStageType::Collect);
        EXPECT_EQ(collect.CameraOffset(), Engine::Vector3(0, 6, -7));
        EXPECT_EQ(collect.CameraAngle(), Engine::Vector3(30, 0, 0));
        EXPECT_EQ(collect.CharacterSpeed(), Engine::Vector2(2, 5));
        EXPECT_FLOAT_EQ(collect.RejectDistance(), 4);
        EXPECT_FLOAT_EQ(collect.RecoverySpeedDuration(), 1.5f);
        EXPECT_EQ(factory.GetConfig(LevelStageType::Shoot).CharacterSpeed(), Engine::Vector2(1, 3));
        // Kinds absent from the table still load without complaint; the failure comes when one is
        // asked for, and its message names the kind.
        EXPECT_EQ(FailureOf([&] { factory.GetConfig(LevelStageType::Clean); }),
                  "Can't find level stage config for stage type: Clean");
        EXPECT_EQ(FailureOf([&] { factory.GetConfig(LevelStageType::FinalShoot); }),
                  "Can't find level stage config for stage type: FinalShoot");
    }
}

// Covers an unknown kind and an unknown field in both forms, a vector with two numbers instead of
// three, true in place of a number, the two forms mixed in one table, and a bare list.
TEST(LevelStageConfigsFactory, BadEntriesFailTheLoadAtTheTable) {
    const char* cases[] = {
        R"({"keyData": ["Cleen"], "valueData": [{}]})",
        R"({"keyData": ["Clean"], "valueData": [{"_speed": [1, 2]}]})",
        R"({"keyData": ["Clean"], "valueData": [{"_cameraOffset": [1, 2]}]})",
        R"({"keyData": ["Clean"], "valueData": [{"_rejectDistance": true}]})",
        R"({"Cleen": {}})",
        R"({"Clean": {"_speed": [1, 2]}})",
        R"({"keyData": ["Clean"], "Shoot": {}})",
        R"([{"_characterSpeed": [1, 3]}])",
    };
    for (const char* table : cases) {
        nlohmann::json doc = {{"_levelStageConfigs", nlohmann::json::parse(table)}};
        LevelStageConfigsFactory factory;
        try {
            Engine::JsonFieldReader({{&doc, {"stages.json", ""}, nullptr}}).ReadInto(factory);
            // Records the failure without leaving the test, so the remaining tables are still
            // tried.
            ADD_FAILURE() << "loaded " << table;
        } catch (const Engine::DataError& e) {
            // The error points at the whole table rather than at the entry inside it, so one
            // expected text serves for the eight cases.
            EXPECT_NE(std::string(e.what()).find("stages.json: /_levelStageConfigs: expected"), std::string::npos)
                << e.what();
        }
    }
}

// The types used in the JSON, splines and tracks included, are registered before the library reads
// it.
TEST_F(StageScene, LevelFileLaysOutStagesTracksAndProps) {
    Engine::ComponentRegistry registry;
    Engine::RegisterSplineComponents(registry);
    Engine::RegisterRenderComponents(registry);
    RegisterTrackComponents(registry);
    RegisterStageModelComponents(registry);
    Engine::PrefabLibrary prefabs(VARNIK_SOURCE_DIR "/data", registry);
    auto level = prefabs.FromJson(nlohmann::json::parse(R"({
      "name": "Level",
      "components": [{ "type": "LevelStagesContainer" }],
      "children": [
        { "name": "Collect", "components": [{ "type": "LevelStage", "_stageType": "Collect" }],
          "children": [
            { "name": "Track", "components": [
                { "type": "Spline", "points": [[0, 0, 0], [0, 0, 60], [0, 0, 120]] },
                { "type": "LevelTrack", "_width": 2.5 } ] },
            { "name": "Tooth", "position": [1, 0, 30], "components": [
                { "type": "PropsAgent", "_speed": 2, "_horizontalOffset": 1.5, "_horizontalSpeed": 1,
                  "_moveType": "OnHit" } ] } ] },
        { "name": "Shoot", "position": [0, 0, 140],
          "components": [{ "type": "LevelStage", "_stageType": "Shoot" }],
          "children": [
            { "name": "Track", "components": [
                { "type": "Spline", "points": [[0, 0, 0], [0, 0, 80]] },
                { "type": "LevelTrack", "_width": 3 } ] } ] }
      ]})"),
                                  "level.json");
    auto* root = Engine::Instantiate(level);
    auto& stages = root->GetComponent<LevelStagesContainer>()->Stages();
    // Stops the test on a wrong count, since the lines below index both stages.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0]->Type(), LevelStageType::Collect);
    EXPECT_EQ(stages[1]->Type(), LevelStageType::Shoot);
    EXPECT_FLOAT_EQ(stages[1]->Track()->Width(), 3.0f);
    // The spline's points are local. The first is at z 0, and the stage's own position moves it to
    // 140 in the world.
    EXPECT_NEAR(stages[1]->Track()->Spline()->EvaluatePosition(0).z, 140.0f, 1e-4f);

    auto* tooth = root->Find("Collect/Tooth")->GetComponent<PropsAgent>();
    // The tooth stands at z 30 on a 120-unit track, which is 0.25 of the way.
    EXPECT_NEAR(tooth->Percent(), 0.25, 1e-3);
    // This is the tooth's actual distance from the track, taken from its x of 1, and not the 1.5
    // that the file gives as _horizontalOffset.
    EXPECT_NEAR(tooth->HorizontalOffset(), 1.0f, 1e-3f);
}
