/*
 * Checks that a level or character description the tube could not play through is refused while it
 * is loaded, and that the error says why. Small functions put together a good level as JSON, each
 * case damages a fresh copy, and Load runs it through the prefab library and hands back the error
 * text. The fixture registers the game's components and assets first and keeps the asset library
 * current, since the levels draw on the game's own data. One test also builds the level in a scene
 * to measure where its stages land.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/installers/FrameworkComponents.h"
#include "game/flow/GameTypes.h"
#include "platform/analytics/Recorder.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Current.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"

using nlohmann::json;

namespace {

// A level the check lets through: collect, clean, final shoot, each with its track and its end,
// each stage starting where the track before it ends.
json Stage(const std::string& name, const std::string& kind, json props) {
    // The mouth track is shorter than the ordinary one, 18 units against 40, and the positions
    // expected below rest on both lengths.
    json track = kind == "Clean" ? json{{"prefab", "prefabs/track/mouth_track.json"}}
                                 : json{{"prefab", "prefabs/track/track.json"}};
    // The track goes in first, so it is child 0 of every stage and the props follow in the order
    // given; the cases below pick children by these indexes.
    props.insert(props.begin(), track);
    return {{"name", name}, {"components", {{{"type", "LevelStage"}, {"_stageType", kind}}}}, {"children", props}};
}
// A negative distance counts back from the end of the track: -1.5 on the 40-unit track stands at
// 38.5.
json Placed(const std::string& prefab, double distance, double offset = 0) {
    return {{"prefab", prefab},
            {"components", {{{"type", "TrackPlacement"}, {"_distance", distance}, {"_offset", offset}}}}};
}
json End() { return Placed("prefabs/props/stage_end.json", -1.5); }
json Finish() { return Placed("prefabs/props/finish.json", -2); }

// End to end the tracks run from z 0 to 40, on to 58 and then to 98. The collect stage's children
// are track, strip and end, the clean stage's track, head and end, the last one's track and
// finish.
json GoodLevel() {
    return {{"name", "Level T"},
            {"components", {{{"type", "Level"}}, {{"type", "LevelStagesContainer"}}}},
            {"children",
             {Stage("Collect", "Collect", {Placed("prefabs/props/paste_strip.json", 10), End()}),
              Stage("Clean", "Clean", {Placed("prefabs/cleaning/head.json", 9), End()}),
              Stage("FinalShoot", "FinalShoot", {Finish()})}}};
}

struct LevelCheck : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::AssetRegistry assetTypes;
    // Destroyed from the bottom up: the scope lets go of the asset library before that is
    // destroyed, and the asset library goes before the prefab library it points to.
    std::unique_ptr<Engine::PrefabLibrary> prefabs;
    std::unique_ptr<Engine::AssetLibrary> assets;
    std::unique_ptr<Engine::Current<Engine::AssetLibrary>::Scope> assetsScope;

    LevelCheck() {
        Oskel::RegisterFrameworkComponents(runtime.Components());
        Varnik::RegisterGameComponents(runtime.Components());
        Varnik::RegisterGameAssets(assetTypes);
        // The game's own data, for what a level names in it (its environment).
        prefabs = std::make_unique<Engine::PrefabLibrary>(VARNIK_SOURCE_DIR "/data", runtime.Components());
        assets = std::make_unique<Engine::AssetLibrary>(VARNIK_SOURCE_DIR "/data", assetTypes, prefabs.get());
        assetsScope = std::make_unique<Engine::Current<Engine::AssetLibrary>::Scope>(assets.get());
    }

    // The load error, or empty when the level loads.
    std::string Load(const json& level, const std::string& file = "levels/t.json") {
        // A library of its own for each call, hiding the member of the same name, so nothing
        // loaded for one level carries over to the next.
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

// The ground for the refusals below: as the undamaged level loads, an error there comes from the
// damage done to it.
TEST_F(LevelCheck, ALevelTheTubeCanFinishLoads) { EXPECT_EQ(Load(GoodLevel()), ""); }

// A stage without a position starts where the track before it ends, heading the way it ends and
// turned by its own rotation on top; a stage with one stays where it is written.
TEST_F(LevelCheck, StagesWithoutAPositionStartWhereTheTrackBeforeThemEnds) {
    json level = GoodLevel();
    // The first track bends right and ends heading 45 degrees right of +z.
    StageAt(level, 0)["children"][0]["overrides"] = {
        {"Spline", {{"curve", "Linear"}, {"points", {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}}}}}};
    StageAt(level, 1)["rotation"] = {0, -45, 0};  // the mouth turns back to +z
    Engine::PrefabLibrary prefabs(VARNIK_SOURCE_DIR "/data", runtime.Components());
    Engine::GameObject* built = Engine::InstantiateIn(runtime.GetScene(), *prefabs.FromJson(level, "levels/t.json"));
    auto stage = [&](size_t i) -> Engine::Transform& { return built->GetTransform().GetChild(i)->GetTransform(); };
    auto near = [](Engine::Vector3 a, Engine::Vector3 b) { return glm::length(a - b) < 1e-3f; };
    auto text = [](Engine::Vector3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); };
    // The first track ends at x 10, z 30. The mouth track then runs 18 units along +z, so the last
    // stage starts at z 48.
    EXPECT_TRUE(near(stage(1).Position(), {10, 0, 30})) << text(stage(1).Position());
    EXPECT_TRUE(near(stage(1).Forward(), {0, 0, 1})) << text(stage(1).Forward());
    EXPECT_TRUE(near(stage(2).Position(), {10, 0, 48})) << text(stage(2).Position());

    // Written where it would have gone anyway, the last stage loads the same.
    StageAt(level, 2)["position"] = {10, 0, 48};
    // A written position must meet the end of the track before it; the gap case below misses by 8
    // units and is refused.
    EXPECT_EQ(Load(level), "");
}

// Chains no transition can serve and pieces whose absence would crash the run or never end it:
// each is refused at load with one line naming the file, the object and what is wrong.
TEST_F(LevelCheck, RefusesChainsAndPiecesThatWouldNotPlay) {
    struct Case {
        const char* label;
        std::function<void(json&)> breakLevel;
        // Only a part of the message, so a row can leave out the file name in front or a length at
        // the end.
        const char* expected;
    } cases[] = {
        {"collect after collect",
         [](json& l) { l["children"].insert(l["children"].begin() + 1, Stage("Collect2", "Collect", {End()})); },
         "levels/t.json: Level T: stage \"Collect\" (Collect) is followed by stage \"Collect2\" (Collect): a collect "
         "stage "
         "cannot follow another collect stage"},
        {"clean after clean",
         [](json& l) {
             l["children"].insert(l["children"].begin() + 2,
                                  Stage("Clean2", "Clean", {Placed("prefabs/cleaning/head.json", 9), End()}));
         },
         "stage \"Clean\" (Clean) is followed by stage \"Clean2\" (Clean): a clean stage can only follow a collect "
         "stage"},
        {"clean after shoot",
         [](json& l) {
             // The shoot stage takes the clean stage's place and a clean stage comes in behind it,
             // so the wrong pair is the second one.
             StageAt(l, 1) = Stage("Shoot", "Shoot", {End()});
             l["children"].insert(l["children"].begin() + 2,
                                  Stage("Clean", "Clean", {Placed("prefabs/cleaning/head.json", 9), End()}));
         },
         "stage \"Shoot\" (Shoot) is followed by stage \"Clean\" (Clean): a clean stage can only follow a collect "
         "stage"},
        {"paste never spent", [](json& l) { l["children"].erase(l["children"].begin() + 1); },
         "stage \"Collect\" (Collect) gathers paste that no clean stage after it spends"},
        {"a last clean stage", [](json& l) { l["children"].erase(l["children"].begin() + 2); },
         "the level ends on stage \"Clean\" (Clean): its paste spending would run on into the next level"},
        {"a stage without a track", [](json& l) { StageAt(l, 2)["children"].erase(StageAt(l, 2)["children"].begin()); },
         "stage \"FinalShoot\" (FinalShoot) has no track"},
        {"a track without a spline",
         [](json& l) {
             // An object with a LevelTrack but no Spline, unlike the case above, where the track
             // object itself is gone.
             StageAt(l, 2)["children"][0] = {{"name", "Track"}, {"components", {{{"type", "LevelTrack"}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot)'s track has no Spline"},
        {"a point that is not finite",
         [](json& l) {
             // 1e39 is a finite double but above the largest float, about 3.4e38, so it turns
             // infinite when the point is read as floats.
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 1e39}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track is not a finite position"},
        {"a point on top of the last",
         [](json& l) {
             StageAt(l,
                     2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 20}, {0, 0, 20}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 2 of the track does not move on from point 1"},
        {"two stage kinds on one stage",
         [](json& l) {
             StageAt(l, 2)["components"].push_back({{"type", "LevelStage"}, {"_stageType", "Shoot"}});
         },
         "object \"FinalShoot\" has more than one LevelStage"},
        {"a level inside the level",
         [](json& l) {
             StageAt(l, 2)["children"].push_back({{"name", "Inner"}, {"components", {{{"type", "Level"}}}}});
         },
         "another level is nested inside it at \"Level T/FinalShoot/Inner\""},
        {"a finish out of reach above the track",
         [](json& l) { StageAt(l, 2)["children"][1]["components"][0]["_height"] = 12; },
         "the last stage \"FinalShoot\" (FinalShoot) has no finish that the tube can run through from its track"},
        {"an environment the game does not know", [](json& l) { l["components"][0]["_environment"] = "Moon"; },
         "levels/t.json: Level T: unknown environment \"Moon\" (known: "},
        {"a strip past the end of its track",
         [](json& l) { StageAt(l, 0)["children"][1]["components"][0]["_distance"] = 80; },
         "levels/t.json: Level T: object \"Level T/Collect/PasteStrip\": _distance 80 is past the end of its track, "
         "which is 40.00 units long"},
        {"a finish counted back past the start",
         [](json& l) { StageAt(l, 2)["children"][1]["components"][0]["_distance"] = -60; },
         "object \"Level T/FinalShoot/Finish\": _distance -60 is past the end of its track, which is 40.00 units long"},
        {"a saw beyond the edge",
         [](json& l) { StageAt(l, 2)["children"].push_back(Placed("prefabs/gates/saw.json", 20, 4)); },
         "object \"Level T/FinalShoot/Saw\": _offset 4 is beyond the edge of its track, which is 2.5 units either "
         "side of its centre"},
        {"a gap between two stages",
         [](json& l) {
             // The clean stage's track ends at 40 + 18 = 58, so a start at 66 leaves 8 units with
             // no track under the tube.
             StageAt(l, 2)["position"] = {0, 0, 66};
         },
         "the track of stage \"Clean\" ends at [0.00, 0.00, 58.00] but the track of stage \"FinalShoot\" starts at "
         "[0.00, 0.00, 66.00], 8.00 units away"},
        // Far out, a float no longer takes the tube's steps (at 2^31 the walk along the track
        // never ended, at 1e26 the spline's table overflowed).
        {"a point far out",
         [](json& l) {
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 1e26}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track lies at (0, 0, 1e+26), beyond 1000000 from the "
         "origin on an axis"},
        {"a point at 2^31",
         [](json& l) {
             // The message gives world positions: the stage starts at z 58, so the point's own 5
             // becomes 63. It is y that passes the limit of 1000000.
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 2147483648.0, 5}}}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): point 1 of the track lies at (0, 2147483600, 63)"},
        {"a stage moved far out",
         [](json& l) {
             StageAt(l, 2)["position"] = {0, 0, 3e6};
         },
         "stage \"FinalShoot\" (FinalShoot): point 0 of the track lies at (0, 0, 3000000)"},
        {"a track far too long",
         [](json& l) {
             json points = json::array();
             // Each coordinate stays inside the limit, 900000 across and about 120000 along, so it
             // is the length that is refused: 300 crossings of at least 900000 units make about
             // 270 million.
             for (int i = 0; i <= 300; ++i) points.push_back({(i % 2) * 9e5, 0, i * 400.0});
             StageAt(l, 2)["children"][0]["overrides"] = {{"Spline", {{"points", points}}}};
         },
         "stage \"FinalShoot\" (FinalShoot): the track is "},
        // Any stage end the tube meets moves it on: these levels never reached their end.
        {"a track turned back over itself",
         [](json& l) {
             // The first track doubles back at x 3 and ends at z 30 heading towards -z. The clean
             // stage goes on from there, so its end comes to stand near z 13.5, only 3 units
             // beside the first leg.
             StageAt(l, 0)["children"][0]["overrides"] = {
                 {"Spline", {{"points", {{0, 0, 0}, {0, 0, 40}, {1.5, 0, 44}, {3, 0, 40}, {3, 0, 30}}}}}};
         },
         "the stage end \"StageEnd\" of stage \"Clean\" (Clean) is met on the track of stage \"Collect\" (Collect), "
         "before its own stage"},
        {"a last track turned back over the stages before",
         [](json& l) {
             // From z 58 the track goes to 68 and back to 3. The finish, 2 units before its end,
             // stands at z 5, inside the first stage's 0 to 40.
             StageAt(l,
                     2)["children"][0]["overrides"] = {{"Spline", {{"points", {{0, 0, 0}, {0, 0, 10}, {0, 0, -55}}}}}};
         },
         "the finish \"Trigger\" is met on the track of stage \"Collect\" (Collect), before the last stage"},
        {"stage ends that lost their placement",
         [](json& l) {
             // Without its TrackPlacement an end stays at the stage's own origin, where the track
             // begins. Both ends are damaged, and the error names the first.
             for (size_t i : {0, 1}) StageAt(l, i)["children"].back().erase("components");
         },
         "stage \"Collect\" (Collect)'s stage end \"StageEnd\" is where the tube starts the stage: it would end at "
         "once"},
        {"a stage without its end",
         [](json& l) { StageAt(l, 0)["children"].erase(StageAt(l, 0)["children"].begin() + 2); },
         "stage \"Collect\" (Collect) has no stage end that the tube can run through from its track"},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, as breakLevel changes it in place.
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
    // -0.0 < 0 is false, so counting from the end here rests on the sign itself. Taken as 0 from
    // the start, the end would stand where the tube starts the stage, which the table above shows
    // refused.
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
        // The child and the components all stay in place; a case removes only the Character's
        // reference to one of them, so it is the missing field that is refused.
        character["components"][0].erase(field);
        try {
            prefabs.FromJson(character, "prefabs/track/character.json");
            ADD_FAILURE() << "loaded a character without " << field;
        } catch (const Engine::DataError& e) {
            // Compared whole, unlike the table above, so the file and object named in front are
            // checked too.
            EXPECT_EQ(std::string(e.what()), std::string("prefabs/track/character.json: Character: ") + expected);
        }
    }
}
