#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/LevelProver.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/level/Level.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/shooting/FinalToothVFX.h"
#include "game/shooting/ShatterVFX.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothProps.h"
#include "platform/render/Camera.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/level/LevelStagesContainer.h"
#include "game/level/LevelTrack.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/ui/WinEarningsUI.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SplineMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

std::vector<std::string> Listed() { return App::LevelProver::ListedLevels(VARNIK_SOURCE_DIR "/data"); }

class ShippedLevel : public ::testing::TestWithParam<int> {};

}  // namespace

// Every shipped level, from a fresh save, proven as the level tool proves it: played by the bot
// to its end and by the replays of careless players, it keeps every rule (each run ends, only
// shoot stages fire, every clean stage cleans, every stage and the level last as long as they
// should, there are coins to earn); and on the bot's run each stage runs its own activity and
// nothing else (shots in shoot stages at the pace Rate sets, the paste label over the tube
// through collect stages), one firing clock at a time, and the effects that hits leave behind end
// by themselves.
TEST_P(ShippedLevel, TheBotPlaysItThroughAndEveryStageRunsItsOwnActivity) {
    const std::string file = Listed().at(GetParam());
    App::LevelProver prover(VARNIK_SOURCE_DIR "/data");
    const App::LevelProver::Proof proof = prover.ProveFile(file, file);
    const std::string rows = "\n" + App::LevelProver::Rows(proof);
    EXPECT_TRUE(proof.broken.empty()) << rows;

    const App::LevelProver::RunFigures& bot = proof.runs.front();
    ASSERT_EQ(bot.input, "bot");
    ASSERT_TRUE(bot.completed) << rows;
    EXPECT_LE(bot.mostShotsInAFrame, 1) << "more than one firing clock ran";
    for (const auto& s : bot.stages) {
        EXPECT_GT(s.seconds, 0.0f) << s.name << " was never played" << rows;
        if (s.type == LevelStageType::Collect) {
            EXPECT_EQ(s.framesWithoutLabel, 0) << s.name << rows;
        }
        if (IsShooting(s.type)) {
            EXPECT_NEAR(s.shots, s.expectedShots, 1.0f + 0.1f * s.expectedShots) << s.name << rows;
        }
    }
    // A splash lasts as long as its particles: none is left from the hits of the level.
    EXPECT_GT(bot.splashesSeen, 0) << "no hit left a splash";
    EXPECT_EQ(bot.splashesLeft, 0);
    // On to the win screen and the reward taken: the win screen's total is what the wallet got
    // from the start of the run.
    EXPECT_TRUE(bot.rewardTaken) << "the bot never got back to the menu";
    EXPECT_EQ(bot.walletGain, bot.winScreenTotal) << "the win screen's total is not what the wallet got";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, ::testing::Range(0, static_cast<int>(Listed().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

// Every shipped level is drawn in the environment its file names (the first one when it names
// none): its sky, fog and light reach the renderer, and its tracks and their borders take the
// environment's colours. The list of levels and the environments are read from the data.
TEST(ShippedLevels, EachIsDressedInTheEnvironmentItsFileNames) {
    std::ifstream listFile(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    const auto levelFiles = nlohmann::json::parse(listFile).at("_levels");
    std::ifstream environmentsFile(VARNIK_SOURCE_DIR "/data/config/environments.json");
    const auto environments = nlohmann::json::parse(environmentsFile).at("_environments");
    auto color = [](const nlohmann::json& c) {
        return Engine::Vector3(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
    };

    Engine::MemoryKeyValueStore store;
    Testing::HeadlessWorld world(&store);
    world.Start();
    auto& storage = world.Resolve<StorageService>();
    auto& levels = world.Resolve<LevelService>();
    std::set<std::string> used;
    for (size_t i = 0; i < levelFiles.size(); ++i) {
        std::ifstream in(std::string(VARNIK_SOURCE_DIR "/data/") + levelFiles[i].get<std::string>());
        const auto root = nlohmann::json::parse(in).at("components").at(0);
        const std::string named = root.value("_environment", "");
        auto expected = environments.at(0);
        for (const auto& e : environments)
            if (e.at("_name") == named) expected = e;
        ASSERT_TRUE(named.empty() || expected.at("_name") == named) << levelFiles[i] << " names " << named;
        used.insert(expected.at("_name").get<std::string>());

        storage.LevelIndex.SetValue(int(i));
        levels.BuildLevel();
        world.Step(1);
        Engine::GameObject& level = levels.Current()->GetGameObject();
        auto* settings = level.GetComponent<Engine::RenderSettings>();
        ASSERT_NE(settings, nullptr) << levelFiles[i];
        EXPECT_TRUE(settings->environment.sky);
        EXPECT_EQ(settings->environment.skyTop, color(expected.at("_skyTop"))) << levelFiles[i];
        EXPECT_EQ(settings->environment.fogColor, color(expected.at("_fogColor"))) << levelFiles[i];
        EXPECT_EQ(settings->environment.lightColor, color(expected.at("_lightColor"))) << levelFiles[i];
        int tracks = 0;
        for (auto* renderer : level.GetComponentsInChildren<Engine::Renderer>(true)) {
            if (renderer->MaterialName() == "Track") {
                ++tracks;
                EXPECT_EQ(Engine::Vector3(renderer->SharedMaterial()->color), color(expected.at("_trackColor")));
            } else if (renderer->MaterialName() == "TrackEdge") {
                EXPECT_EQ(Engine::Vector3(renderer->SharedMaterial()->color), color(expected.at("_borderColor")));
            }
        }
        EXPECT_GT(tracks, 0) << levelFiles[i];
    }
    // The levels do not all look the same.
    EXPECT_GE(used.size(), std::min<size_t>(4, environments.size()));
}

// The first shipped level that ends at a final tooth, played by the bot with the gun at its
// strongest: the tooth cracks as its health goes (never closing a crack again), and the hit that
// cleans it bursts it into pieces with a camera shake, while its reward still flies in as a label.
TEST(ShippedLevels, TheFinalToothCracksAsItLosesHealthAndShattersWhenShotClean) {
    std::ifstream listFile(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    const auto levelFiles = nlohmann::json::parse(listFile).at("_levels");
    int index = -1;
    for (size_t i = 0; i < levelFiles.size() && index < 0; ++i) {
        std::ifstream in(std::string(VARNIK_SOURCE_DIR "/data/") + levelFiles[i].get<std::string>());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("final_tooth.json") != std::string::npos) index = int(i);
    }
    if (index < 0) GTEST_SKIP() << "no shipped level ends at a final tooth";

    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", index);
    for (const char* stat : {"POWERLEVEL", "RATELEVEL", "RANGELEVEL"}) store.SetInt(stat, 25);
    Testing::HeadlessWorld world(&store);
    world.Start();
    App::Autoplay bot(world.Session(), world.input);
    auto* tooth = world.Resolve<LevelService>().Current()->GetGameObject().GetComponentInChildren<FinalToothVFX>(true);
    ASSERT_NE(tooth, nullptr);
    auto& labels = world.Resolve<GameStatsLabelsUI>();
    std::vector<int> labelValues;
    labels.MoneyLabelShown.Subscribe([&](int v) { labelValues.push_back(v); });
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    int cracks = 0;
    long frame = 0;
    for (; frame < 6000 && !tooth->Shattered(); ++frame) {
        bot.Frame();
        world.Step();
        if (tooth->Shattered()) break;
        ASSERT_GE(tooth->CracksShown(), cracks) << "a crack closed again";
        cracks = tooth->CracksShown();
    }
    ASSERT_TRUE(tooth->Shattered()) << "the bot never shot the final tooth clean";
    EXPECT_GT(cracks, 0) << "it broke without cracking first";
    const Engine::Vector3 rest = camera->GetTransform().LocalPosition();
    world.Step(3);
    for (auto& part : tooth->_body) EXPECT_FALSE(part->ActiveSelf());
    auto* shatter = world.Resolve<LevelService>().Current()->GetGameObject().GetComponentInChildren<ShatterVFX>();
    ASSERT_NE(shatter, nullptr);
    EXPECT_GT(shatter->PiecesFlying(), 0);
    EXPECT_NE(camera->GetTransform().LocalPosition(), rest) << "no camera shake";
    auto* props = tooth->GetComponent<FinalToothProps>();
    EXPECT_NE(std::find(labelValues.begin(), labelValues.end(), props->Reward()), labelValues.end());
    world.RunFor(2.0f);
    EXPECT_EQ(world.Resolve<LevelService>().Current()->GetGameObject().GetComponentInChildren<ShatterVFX>(), nullptr)
        << "the pieces stay behind";
}

// The half-width of the border ribbon of `track` (the object with the spline), 0 when it has none.
float BorderHalfWidth(const Engine::GameObject& track) {
    const Engine::GameObject* edge = track.Find("Edge");
    const auto* mesh = edge ? edge->GetComponent<Engine::SplineMesh>() : nullptr;
    return mesh ? mesh->Width() / 2.0f : 0.0f;
}

// How far `point` lies across from `spline`, on the ground: the least distance to a fine sampling.
float DistanceAcross(Engine::Spline& spline, Engine::Vector3 point) {
    float best = 1e9f;
    for (int k = 0; k <= 2000; ++k) {
        Engine::Vector3 d = spline.EvaluatePosition(double(k) / 2000.0) - point;
        d.y = 0.0f;
        best = std::min(best, glm::length(d));
    }
    return best;
}

// No seams: in every shipped level, as built, each stage's track starts where the track of the
// stage before it ends, so no sky shows through between them; where a road goes on from another
// road, the border of the bit behind its start stays within the other's border (no step in it).
TEST(ShippedLevels, EachStagesTrackStartsWhereTheOneBeforeEnds) {
    const std::vector<std::string> files = Listed();
    Engine::MemoryKeyValueStore store;
    Testing::HeadlessWorld world(&store);
    world.Start();
    auto& storage = world.Resolve<StorageService>();
    auto& levels = world.Resolve<LevelService>();
    for (size_t i = 0; i < files.size(); ++i) {
        storage.LevelIndex.SetValue(int(i));
        levels.BuildLevel();
        const auto& stages = levels.Current()->StagesContainer()->Stages();
        ASSERT_FALSE(stages.empty()) << files[i];
        for (size_t s = 0; s + 1 < stages.size(); ++s) {
            const Engine::Vector3 end = stages[s]->Track()->Spline()->EvaluatePosition(1.0);
            const Engine::Vector3 start = stages[s + 1]->Track()->Spline()->EvaluatePosition(0.0);
            EXPECT_LE(glm::length(start - end), 0.05f) << files[i] << ": " << stages[s]->GetGameObject().Name()
                                                       << " to " << stages[s + 1]->GetGameObject().Name();

            const Engine::GameObject& before = stages[s]->Track()->GetGameObject();
            const Engine::GameObject* apron = stages[s + 1]->Track()->GetGameObject().Find("Apron");
            const float beforeHalf = BorderHalfWidth(before), apronHalf = apron ? BorderHalfWidth(*apron) : 0.0f;
            if (beforeHalf == 0.0f || apronHalf == 0.0f) continue;  // no road before, or none behind the start
            Engine::Spline* apronSpline = apron->GetComponent<Engine::Spline>();
            float worst = 0.0f;
            for (int k = 0; k <= 8; ++k)
                for (float side : {-1.0f, 1.0f}) {
                    const Engine::SplineSample at = apronSpline->Evaluate(double(k) / 8.0);
                    const Engine::Vector3 corner = at.position + at.right * (side * apronHalf);
                    worst = std::max(worst, DistanceAcross(*stages[s]->Track()->Spline(), corner) - beforeHalf);
                }
            EXPECT_LE(worst, 0.02f) << files[i] << ": the border behind " << stages[s + 1]->GetGameObject().Name()
                                    << " pokes out of the one of " << stages[s]->GetGameObject().Name();
        }
    }
}
