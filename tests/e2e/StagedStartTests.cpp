#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

// Every object of the scene by its path, in hierarchy order, with its active flag.
std::vector<std::string> Outline(const Engine::GameObject& root) {
    std::vector<std::string> lines;
    std::function<void(const Engine::GameObject&)> walk = [&](const Engine::GameObject& o) {
        lines.push_back(o.Path() + (o.ActiveSelf() ? "" : " (inactive)"));
        for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.GetChild(i));
    };
    walk(root);
    return lines;
}

// What a session shows after its start, and after the bot has played the first level on it.
struct Played {
    std::vector<std::string> outline;
    std::string started, ended;
    int shares = 0;
};

Played Play(bool inShares) {
    Testing::HeadlessWorld world;
    App::GameSession& session = world.Session();
    Played out;
    if (inShares) {
        session.BeginStart();
        out.shares = 1;
        while (!session.StartSome()) ++out.shares;
        EXPECT_TRUE(session.StartSome()) << "a started session stays started";
    } else {
        session.Start();
    }
    out.outline = Outline(*session.SceneRoot());
    out.started = session.StatusJson();
    App::Autoplay bot(session, world.input);
    for (int frame = 0; frame < 60 * 60 && session.LevelsCompleted() == 0; ++frame) {
        bot.Frame();
        world.Step();
    }
    EXPECT_EQ(session.LevelsCompleted(), 1);
    out.ended = session.StatusJson();
    return out;
}

}  // namespace

// The browser starts the game in shares, one a display frame, so that a slow phone's page keeps
// answering: the scene, then each step of its composition. Started so, the game is the one a start
// in one go builds, and the bot plays the first level on it to the same result, frame for frame.
TEST(StagedStartTest, AStartInSharesBuildsAndPlaysTheSameGameAsAStartInOneGo) {
    const Played whole = Play(false), staged = Play(true);
    EXPECT_GT(staged.shares, 5) << "the start comes in a few shares, not one";
    EXPECT_EQ(staged.outline, whole.outline);
    EXPECT_EQ(staged.started, whole.started);
    EXPECT_EQ(staged.ended, whole.ended);
}
