#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"
#include "support/LogDifference.h"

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

// The bot plays a shipped level from a fresh save for a fixed number of frames, on one backend.
Played Play(PhysicsWorld::Backend backend, int levelIndex, long frames) {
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
    world->Start();
    App::Autoplay bot(world->Session(), world->input);
    for (long i = 0; i < frames; ++i) {
        bot.Frame();
        world->Step();
    }
    physics.SetObserver({});
    run.levelsCompleted = world->Session().LevelsCompleted();
    return run;
}

struct LevelCase {
    int index;
    // What the run must touch for the log to say something: one pattern per kind of prop.
    std::vector<std::string> mustEnter;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level index " << c.index; }

class PhysicsParity : public ::testing::TestWithParam<LevelCase> {};

}  // namespace

// The trigger backend (the browser's) and Bullet (the desktop's) report the same contacts, in
// the same order, at the same frames, through a whole level of the real game.
TEST_P(PhysicsParity, ALevelPlayedOnEitherBackendGivesTheSameContactLog) {
    if (!PhysicsWorld::Has(PhysicsWorld::Backend::Bullet)) GTEST_SKIP() << "built without Bullet";
    const LevelCase& level = GetParam();
    const long frames = 60 * 60;  // the bot finishes every shipped level within this
    const Played bullet = Play(PhysicsWorld::Backend::Bullet, level.index, frames);
    const Played triggers = Play(PhysicsWorld::Backend::Triggers, level.index, frames);

    ASSERT_GE(bullet.levelsCompleted, 1) << "the log should cover the whole level";
    for (const std::string& pattern : level.mustEnter) {
        std::regex enter(" Enter .*(" + pattern + ")");
        EXPECT_TRUE(std::any_of(bullet.log.begin(), bullet.log.end(),
                                [&](const std::string& line) { return std::regex_search(line, enter); }))
            << "nothing entered " << pattern;
    }
    EXPECT_EQ(Varnik::Testing::FirstDifference(bullet.log, "Bullet", triggers.log, "Triggers"), "");
    EXPECT_EQ(triggers.levelsCompleted, bullet.levelsCompleted);
}

// The bot steers clear of saws, so they never touch the tube; their volumes still stand in the
// world through the run.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, PhysicsParity,
                         ::testing::Values(LevelCase{0, {"PasteStrip/", "StageEnd", "Tooth/", "Finish/", "ToothPasteBullet"}},
                                           LevelCase{19, {"PasteStrip/", "(Left|Right)/Trigger", "ToothBrush/",
                                                          "FinalTooth", "ToothPasteBullet"}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.index + 1); });
