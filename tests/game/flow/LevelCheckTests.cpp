#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "framework/installers/FrameworkComponents.h"
#include "game/flow/GameTypes.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"

using nlohmann::json;

namespace {

// A level the check lets through: collect, clean, final shoot, each with its track and its end.
json Stage(const std::string& name, const std::string& kind, double z, json props) {
    json track = kind == "Clean" ? json{{"prefab", "prefabs/track/mouth_track.json"}}
                                 : json{{"prefab", "prefabs/track/track.json"}};
    props.insert(props.begin(), track);
    return {{"name", name},
            {"position", {0, 0, z}},
            {"components", {{{"type", "LevelStage"}, {"_stageType", kind}}}},
            {"children", props}};
}
json Placed(const std::string& prefab, double distance, double offset = 0) {
    return {{"prefab", prefab},
            {"components", {{{"type", "TrackPlacement"}, {"_distance", distance}, {"_offset", offset}}}}};
}
json End() { return Placed("prefabs/props/stage_end.json", -1.5); }
json Finish() { return Placed("prefabs/props/finish.json", -2); }

json GoodLevel() {
    return {{"name", "Level T"},
            {"components", {{{"type", "Level"}}, {{"type", "LevelStagesContainer"}}}},
            {"children",
             {Stage("Collect", "Collect", 0, {Placed("prefabs/props/paste_strip.json", 10), End()}),
              Stage("Clean", "Clean", 50, {Placed("prefabs/cleaning/head.json", 9), End()}),
              Stage("FinalShoot", "FinalShoot", 80, {Finish()})}}};
}

struct LevelCheck : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};

    LevelCheck() {
        Oskel::RegisterFrameworkComponents(runtime.Components());
        Varnik::RegisterGameComponents(runtime.Components());
    }

    // The load error, or empty when the level loads.
    std::string Load(const json& level, const std::string& file = "levels/t.json") {
        Engine::PrefabLibrary prefabs(VARNIK_SOURCE_DIR "/data", runtime.Components());
        try {
            prefabs.FromJson(level, file);
        } catch (const Engine::DataError& e) {
            return e.what();
        }
        return {};
    }
};

json& StageAt(json& level, size_t i) { return level["children"][i]; }

}  // namespace

TEST_F(LevelCheck, ALevelTheTubeCanFinishLoads) { EXPECT_EQ(Load(GoodLevel()), ""); }

// Chains no transition can serve and pieces whose absence would crash the run or never end it:
// each is refused at load with one line naming the file, the object and what is wrong.
TEST_F(LevelCheck, RefusesChainsAndPiecesThatWouldNotPlay) {
    struct Case {
        const char* label;
        std::function<void(json&)> breakLevel;
        const char* expected;
    } cases[] = {
        {"collect after collect",
         [](json& l) { l["children"].insert(l["children"].begin() + 1, Stage("Collect2", "Collect", 25, {End()})); },
         "levels/t.json: Level T: stage \"Collect\" (Collect) is followed by stage \"Collect2\" (Collect): a collect stage "
         "cannot follow another collect stage"},
        {"clean after clean",
         [](json& l) {
             l["children"].insert(l["children"].begin() + 2,
                                  Stage("Clean2", "Clean", 65, {Placed("prefabs/cleaning/head.json", 9), End()}));
         },
         "stage \"Clean\" (Clean) is followed by stage \"Clean2\" (Clean): a clean stage can only follow a collect stage"},
        {"clean after shoot",
         [](json& l) {
             StageAt(l, 1) = Stage("Shoot", "Shoot", 50, {End()});
             l["children"].insert(l["children"].begin() + 2,
                                  Stage("Clean", "Clean", 75, {Placed("prefabs/cleaning/head.json", 9), End()}));
         },
         "stage \"Shoot\" (Shoot) is followed by stage \"Clean\" (Clean): a clean stage can only follow a collect stage"},
        {"paste never spent", [](json& l) { l["children"].erase(l["children"].begin() + 1); },
         "stage \"Collect\" (Collect) gathers paste that no clean stage after it spends"},
        {"a last clean stage",
         [](json& l) { l["children"].erase(l["children"].begin() + 2); },
         "the level ends on stage \"Clean\" (Clean): its paste spending would run on into the next level"},
        {"a stage without a track",
         [](json& l) { StageAt(l, 2)["children"].erase(StageAt(l, 2)["children"].begin()); },
         "stage \"FinalShoot\" (FinalShoot) has no track"},
        {"a track without a spline",
         [](json& l) {
             StageAt(l, 2)["children"][0] = {{"name", "Track"}, {"components", {{{"type", "LevelTrack"}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot)'s track has no Spline"},
        {"a point that is not finite",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 1e39}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track is not a finite position"},
        {"a point on top of the last",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 20}, {0, 0, 20}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 2 of the track does not move on from point 1"},
        {"two stage kinds on one stage",
         [](json& l) { StageAt(l, 2)["components"].push_back({{"type", "LevelStage"}, {"_stageType", "Shoot"}}); },
         "object \"FinalShoot\" has more than one LevelStage"},
        {"a level inside the level",
         [](json& l) { StageAt(l, 2)["children"].push_back({{"name", "Inner"}, {"components", {{{"type", "Level"}}}}}); },
         "another level is nested inside it at \"Level T/FinalShoot/Inner\""},
        {"a finish off the track",
         [](json& l) { StageAt(l, 2)["children"][1]["components"][0]["_offset"] = 12; },
         "the last stage \"FinalShoot\" (FinalShoot) has no finish that the tube can run through from its track"},
        // Far out, a float no longer takes the tube's steps (at 2^31 the walk along the track
        // never ended, at 1e26 the spline's table overflowed).
        {"a point far out",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 1e26}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track lies at (0, 0, 1e+26), beyond 1000000 from the origin on an axis"},
        {"a point at 2^31",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 2147483648.0, 5}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track lies at (0, 2147483600, 85)"},
        {"a stage moved far out", [](json& l) { StageAt(l, 2)["position"] = {0, 0, 3e6}; },
         "stage \"FinalShoot\" (FinalShoot): point 0 of the track lies at (0, 0, 3000000)"},
        {"a track far too long",
         [](json& l) {
             json points = json::array();
             for (int i = 0; i <= 300; ++i) points.push_back({(i % 2) * 9e5, 0, i * 400.0});
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", points}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): the track is "},
        // Any stage end the tube meets moves it on: these levels never reached their end.
        {"a stage moved onto the one before", [](json& l) { StageAt(l, 1)["position"] = {0, 0, 0}; },
         "the stage end \"StageEnd\" of stage \"Clean\" (Clean) is met on the track of stage \"Collect\" (Collect), "
         "before its own stage"},
        {"a last track turned back over the stages before",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 10}, {0, 0, -75}}}}}};
         },
         "the finish \"Trigger\" is met on the track of stage \"Collect\" (Collect), before the last stage"},
        {"stage ends that lost their placement",
         [](json& l) {
             for (size_t i : {0, 1}) StageAt(l, i)["children"].back().erase("components");
         },
         "stage \"Collect\" (Collect)'s stage end \"StageEnd\" is where the tube starts the stage: it would end at once"},
        {"a stage without its end",
         [](json& l) { StageAt(l, 0)["children"].erase(StageAt(l, 0)["children"].begin() + 2); },
         "stage \"Collect\" (Collect) has no stage end that the tube can run through from its track"},
    };
    for (const Case& c : cases) {
        json level = GoodLevel();
        c.breakLevel(level);
        std::string error = Load(level);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.label << ": " << error;
    }
}

// -0 counts from the end, as every negative distance does: the stage end stands at the very end.
TEST_F(LevelCheck, AStageEndAtMinusZeroIsAtTheTracksEnd) {
    json level = GoodLevel();
    StageAt(level, 0)["children"].back()["components"][0]["_distance"] = -0.0;
    EXPECT_EQ(Load(level), "");
}

// Without its view, agent or collider the tube could not be posed, moved or met.
TEST_F(LevelCheck, ACharacterWithoutAPieceItNeedsIsRefused) {
    const char* cases[][2] = {
        {"_view", "the Character has no _view (the child that carries the visible tube)"},
        {"_trackAgent", "the Character has no _trackAgent (the TrackAgent that runs it along the track)"},
        {"_collider", "the Character has no _collider (the CharacterCollider that meets the props)"},
    };
    for (const auto& [field, expected] : cases) {
        SCOPED_TRACE(field);
        Engine::PrefabLibrary prefabs(VARNIK_SOURCE_DIR "/data", runtime.Components());
        json character = json::parse(R"({"name": "Character", "children": [{"name": "View"}], "components": [
            {"type": "Character", "_trackAgent": "", "_collider": "", "_view": "View"}, {"type": "TrackAgent"},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "CharacterCollider", "_collider": ""}]})");
        character["components"][0].erase(field);
        try {
            prefabs.FromJson(character, "prefabs/track/character.json");
            ADD_FAILURE() << "loaded a character without " << field;
        } catch (const Engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("prefabs/track/character.json: Character: ") + expected);
        }
    }
}
