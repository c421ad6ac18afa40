#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Autoplay.h"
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
#include "platform/render/RenderSettings.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

int ShippedLevelCount() {
    std::ifstream in(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    return static_cast<int>(nlohmann::json::parse(in).at("_levels").size());
}

// What happened on one stage while the tube ran it (its transition out not counted).
struct StageLog {
    std::string name;
    LevelStageType type;
    float seconds = 0;
    int shots = 0;
    float expectedShots = 0;  // the sum of frame time / Rate while the gun could fire
    int framesWithoutLabel = 0;
    int teethCleaned = 0;
    int teeth = 0;
};

std::string Describe(const std::vector<StageLog>& log) {
    std::ostringstream out;
    for (auto& s : log)
        out << "\n  " << s.name << " (" << ToString(s.type) << "): " << s.seconds << " s, " << s.shots << " shots (rate says "
            << s.expectedShots << "), label missing " << s.framesWithoutLabel << " frames, teeth cleaned " << s.teethCleaned
            << "/" << s.teeth;
    return out.str();
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

}  // namespace

// Every shipped level, from a fresh save at that level, played by the bot to its end: each stage
// runs its own activity and nothing else (no shots in collect and clean stages, shots in shoot
// stages at the pace Rate sets, the paste label over the tube through collect stages, teeth
// cleaned in every clean stage), the level lasts as long as a level should, and the effects that
// hits leave behind end by themselves.
TEST_P(ShippedLevel, TheBotPlaysItThroughAndEveryStageRunsItsOwnActivity) {
    const int index = GetParam();
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", index);
    Testing::HeadlessWorld world(&store);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    auto& stages = world.Resolve<LevelStagesTransitionService>();
    auto& upgrades = world.Resolve<GameUpgradeValuesService>();
    Character& character = *world.Resolve<CharacterContainerService>().Character();
    auto* label = character.GetGameObject().GetComponentInChildren<ToothPasteCapacityLabel>(true);
    ASSERT_NE(label, nullptr);
    Engine::GameObject& level = world.Resolve<LevelService>().Current()->GetGameObject();
    const auto stageList = world.Resolve<LevelService>().Current()->StagesContainer()->Stages();

    int shotsThisFrame = 0, mostShotsInAFrame = 0;
    auto counting = world.Resolve<ToothPasteShootService>().ShootTimeFactor.Subscribe([&](float factor) {
        if (factor >= 1.0f) ++shotsThisFrame;
    });

    App::Autoplay bot(world.Session(), world.input);
    auto splashesOnLevel = [&level] {
        int count = 0;
        for (auto* system : level.GetComponentsInChildren<Engine::ParticleSystem>(true))
            if (system->GetGameObject().Name() == "ToothPasteSplash") ++count;
        return count;
    };
    int splashesSeen = 0;  // so that "none left" below says something
    std::vector<StageLog> log;
    std::map<const LevelStage*, size_t> logOf;
    const float frame = App::GameSession::FrameTime;
    float played = 0;
    // What the win screen says the level earned, against what the wallet got from the start of
    // the run to the reward taken.
    WinEarningsUI* earnings = nullptr;
    for (auto& root : world.Session().GetRuntime().GetScene().Roots())
        if (!earnings) earnings = root->GetComponentInChildren<WinEarningsUI>(true);
    ASSERT_NE(earnings, nullptr);
    auto& wallet = world.Resolve<Wallet>();
    int moneyAtStart = -1, shownTotal = -1;
    while (world.Session().LevelsCompleted() == 0 && played < 120) {
        bot.Frame();
        shotsThisFrame = 0;
        world.Step();
        if (machine.CurrentState() == State::Game && moneyAtStart < 0) moneyAtStart = wallet.Money().Value();
        if (earnings->GetGameObject().ActiveInHierarchy()) shownTotal = earnings->Total();
        mostShotsInAFrame = std::max(mostShotsInAFrame, shotsThisFrame);
        if (world.Session().Frames() % 30 == 0) splashesSeen = std::max(splashesSeen, splashesOnLevel());
        if (machine.CurrentState() != State::Game) continue;
        played += frame;
        LevelStage* stage = stages.CurrentStage();
        // The stage runs until its end marker is passed; after that the transition carries the
        // tube on, with CurrentStage still naming the stage left.
        auto* end = stage->GetGameObject().GetComponentInChildren<LevelStageTransitionTrigger>(true);
        if (end && !end->GetGameObject().ActiveSelf()) continue;
        if (!logOf.count(stage)) {
            logOf[stage] = log.size();
            log.push_back({stage->GetGameObject().Name(), stage->Type()});
        }
        StageLog& s = log[logOf[stage]];
        s.seconds += frame;
        s.shots += shotsThisFrame;
        s.expectedShots += frame / upgrades.Rate();
        bool labelShown = label->GetGameObject().ActiveInHierarchy() && label->GetTransform().LocalScale().x > 0.99f;
        if (!labelShown) ++s.framesWithoutLabel;
    }
    for (auto& [stage, i] : logOf)
        for (auto* tooth : stage->GetGameObject().GetComponentsInChildren<MouthToothProps>(true)) {
            ++log[i].teeth;
            if (tooth->Data().IsClear()) ++log[i].teethCleaned;
        }

    ASSERT_EQ(world.Session().LevelsCompleted(), 1) << "not completed after " << played << " s" << Describe(log);
    EXPECT_EQ(log.size(), stageList.size()) << Describe(log);
    EXPECT_GE(played, 25.0f) << Describe(log);
    EXPECT_LE(played, 60.0f) << Describe(log);
    EXPECT_LE(mostShotsInAFrame, 1) << "more than one firing clock ran";
    for (auto& s : log) {
        switch (s.type) {
            case LevelStageType::Collect:
                EXPECT_EQ(s.shots, 0) << s.name << Describe(log);
                EXPECT_EQ(s.framesWithoutLabel, 0) << s.name << Describe(log);
                break;
            case LevelStageType::Clean:
                EXPECT_EQ(s.shots, 0) << s.name << Describe(log);
                EXPECT_GT(s.teethCleaned, 0) << s.name << Describe(log);
                break;
            case LevelStageType::Shoot:
            case LevelStageType::FinalShoot:
                EXPECT_NEAR(s.shots, s.expectedShots, 1.0f + 0.1f * s.expectedShots) << s.name << Describe(log);
                break;
        }
    }
    // A splash lasts as long as its particles: none is left from the hits of the level.
    EXPECT_GT(splashesSeen, 0) << "no hit left a splash";
    world.RunFor(1.0f);
    EXPECT_EQ(splashesOnLevel(), 0);

    // On to the win screen, and the reward taken (the level is gone after it).
    for (int i = 0; i < 600 && machine.CurrentState() != State::MainMenu; ++i) {
        bot.Frame();
        world.Step();
        if (earnings->GetGameObject().ActiveInHierarchy()) shownTotal = earnings->Total();
    }
    EXPECT_EQ(machine.CurrentState(), State::MainMenu);
    EXPECT_EQ(wallet.Money().Value() - moneyAtStart, shownTotal) << "the win screen's total is not what the wallet got";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, ::testing::Range(0, ShippedLevelCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });

// Every shipped level is drawn in the environment its file names (the first one when it names
// none): its sky, fog and light reach the renderer, and its tracks and their borders take the
// environment's colours. The list of levels and the environments are read from the data.
TEST(ShippedLevels, EachIsDressedInTheEnvironmentItsFileNames) {
    std::ifstream listFile(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    const auto levelFiles = nlohmann::json::parse(listFile).at("_levels");
    std::ifstream environmentsFile(VARNIK_SOURCE_DIR "/data/config/environments.json");
    const auto environments = nlohmann::json::parse(environmentsFile).at("_environments");
    auto color = [](const nlohmann::json& c) { return Engine::Vector3(c[0].get<float>(), c[1].get<float>(), c[2].get<float>()); };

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
