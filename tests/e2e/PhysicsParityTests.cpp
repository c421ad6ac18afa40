#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"
#include "support/LogDifference.h"
#include "support/RunProgram.h"

using namespace Varnik;
using Engine::PhysicsWorld;

namespace {

// "Parent/Name": many props share child names ("Trigger", "Left").
std::string Label(Engine::Collider& c) {
    const Engine::GameObject& o = c.GetGameObject();
    return (o.Parent() ? o.Parent()->Name() + "/" : std::string()) + o.Name();
}

struct Played {
    std::vector<std::string> log;  // "<frame> <Enter|Stay|Exit> <side that hears> <other side>"
    int levelsCompleted = 0;
};

// The bot plays a shipped level (or a fixture level of the tests, when `fixture` names one) from a
// fresh save for a fixed number of frames, on one backend; with `handsOff` it only starts the run
// and lets the tube go straight on from there.
Played Play(PhysicsWorld::Backend backend, int levelIndex, const std::string& fixture, long frames, bool handsOff) {
    Played run;
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", levelIndex);
    struct DefaultBackend {  // the session's world is made with the default
        PhysicsWorld::Backend before = PhysicsWorld::DefaultBackend();
        explicit DefaultBackend(PhysicsWorld::Backend b) { PhysicsWorld::SetDefaultBackend(b); }
        ~DefaultBackend() { PhysicsWorld::SetDefaultBackend(before); }
    };
    auto world = [&] {
        DefaultBackend scope(backend);
        return std::make_unique<Testing::HeadlessWorld>(&store);
    }();
    PhysicsWorld& physics = world->Session().GetRuntime().Physics();
    EXPECT_EQ(physics.GetBackend(), backend);
    physics.SetObserver([&](PhysicsWorld::Message m, Engine::Collider& self, Engine::Collider& other) {
        static const char* const names[] = {"Enter", "Stay", "Exit"};
        run.log.push_back(std::to_string(world->Session().Frames()) + " " + names[int(m)] + " " + Label(self) + " " +
                          Label(other));
    });
    if (!fixture.empty()) {
        std::ifstream in(VARNIK_SOURCE_DIR "/tests/e2e/levels/" + fixture);
        world->Session().UseLevels({world->Session().Prefabs().FromJson(nlohmann::json::parse(in), fixture)});
    }
    world->Start();
    App::Autoplay bot(world->Session(), world->input);
    bool started = false;
    for (long i = 0; i < frames; ++i) {
        started = started || world->Resolve<GameStateMachine>().CurrentState() == GameStateMachine::State::Game;
        if (!handsOff || !started) bot.Frame();
        world->Step();
    }
    physics.SetObserver({});
    run.levelsCompleted = world->Session().LevelsCompleted();
    return run;
}

struct LevelCase {
    int index;
    std::string fixture;  // a level of the tests' own instead of a shipped one
    bool handsOff;
    // What the run must touch for the log to say something: one pattern per kind of prop.
    std::vector<std::string> mustEnter;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << (c.fixture.empty() ? "level index " + std::to_string(c.index) : c.fixture)
        << (c.handsOff ? ", hands off" : "");
}

int ShippedLevelCount() {
    std::ifstream in(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    return static_cast<int>(nlohmann::json::parse(in).at("_levels").size());
}

// Every shipped level steered by the bot, and a level of the tests' own that holds every kind of
// prop: steered, the tube meets each of them; left alone after the start, it runs into a saw.
std::vector<LevelCase> Cases() {
    std::vector<LevelCase> cases;
    for (int i = 0; i < ShippedLevelCount(); ++i)
        cases.push_back({i, "", false, {"PasteStrip/", "StageEnd", "ToothPasteBullet"}});
    const std::string everything = "every_prop.json";
    cases.push_back({0,
                     everything,
                     false,
                     {"PasteStrip/", "StageEnd", "Tooth/", "(Left|Right)/Trigger", "ToothBrush/", "FinalTooth",
                      "Finish/", "ToothPasteBullet"}});
    cases.push_back({0, everything, true, {"Saw/"}});
    return cases;
}

class PhysicsParity : public ::testing::TestWithParam<LevelCase> {};

}  // namespace

// The trigger backend (the browser's) and Bullet (the desktop's) report the same contacts, in
// the same order, at the same frames, through a whole level of the real game.
TEST_P(PhysicsParity, ALevelPlayedOnEitherBackendGivesTheSameContactLog) {
    if (!PhysicsWorld::Has(PhysicsWorld::Backend::Bullet)) GTEST_SKIP() << "built without Bullet";
    const LevelCase& level = GetParam();
    const long frames = 60 * 60;  // the bot finishes every shipped level within this
    const Played bullet = Play(PhysicsWorld::Backend::Bullet, level.index, level.fixture, frames, level.handsOff);
    const Played triggers = Play(PhysicsWorld::Backend::Triggers, level.index, level.fixture, frames, level.handsOff);

    // Steered, the log covers the whole level; left alone, the tube is stopped at a saw.
    if (!level.handsOff) {
        ASSERT_GE(bullet.levelsCompleted, 1) << "the log should cover the whole level";
    }
    for (const std::string& pattern : level.mustEnter) {
        std::regex enter(" Enter .*(" + pattern + ")");
        EXPECT_TRUE(std::any_of(bullet.log.begin(), bullet.log.end(),
                                [&](const std::string& line) { return std::regex_search(line, enter); }))
            << "nothing entered " << pattern;
    }
    EXPECT_EQ(Varnik::Testing::FirstDifference(bullet.log, "Bullet", triggers.log, "Triggers"), "");
    EXPECT_EQ(triggers.levelsCompleted, bullet.levelsCompleted);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PhysicsParity, ::testing::ValuesIn(Cases()), [](const auto& info) {
    const std::string name = info.param.fixture.empty() ? "Level" + std::to_string(info.param.index + 1) : "EveryProp";
    return name + (info.param.handsOff ? "HandsOff" : "");
});

// The program reads its backend from VARNIK_PHYSICS: an unknown name is one error line, and the
// bot's run ends the same way on either known one.
TEST(PhysicsBackendChoice, TheEnvironmentNamesTheBackendAndBothEndARunTheSame) {
    std::vector<std::string> names{"triggers"};
    if (PhysicsWorld::Has(PhysicsWorld::Backend::Bullet)) names.push_back("bullet");
    std::string firstStatus;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        VarnikTest::TempDir dir;
        auto run = VarnikTest::RunGame("--headless --autoplay --levels 3 --save " + (dir.path / "save.db").string(),
                                       dir.path, "VARNIK_PHYSICS=" + name + " ");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\"levels_completed\":3"), std::string::npos) << run.out;
        if (firstStatus.empty()) firstStatus = run.out;
        EXPECT_EQ(run.out, firstStatus);
    }

    VarnikTest::TempDir dir;
    auto bad = VarnikTest::RunGame("--headless --frames 1 --save " + (dir.path / "save.db").string(), dir.path,
                                   "VARNIK_PHYSICS=box2d ");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "varnik: VARNIK_PHYSICS=box2d: unknown physics backend (bullet or triggers)\n");
}
