// Mouse clicks as SDL delivers them, through the window's event handling, into the real game:
// a click on an upgrade button buys it, a click outside the UI starts the run.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/flow/GameStateMachine.h"
#include "game/progress/StorageService.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/backend/sdl/GlTestContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

// A left click at a point in screen pixels (origin bottom-left), as SDL reports one: window
// units from the top-left, down in one batch of events and up in the next.
void PushClick(Engine::Vector2 at, int windowHeight, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = int(at.x);
    e.button.y = windowHeight - int(at.y);
    SDL_PushEvent(&e);
}

TEST(WindowPointerTest, AClickOnAnUpgradeBuysItAndAClickOutsideTheUIStartsTheRun) {
    auto window = VarnikTest::OpenGlTestWindow(720, 1280);
    ASSERT_TRUE(window);
    Engine::MemoryKeyValueStore store;
    store.SetInt("MONEY", 500);
    Testing::HeadlessWorld world(&store);
    auto& runtime = world.Session().GetRuntime();
    runtime.Input().SetHasTouchDevice(false);  // a desktop: the game steers by mouse
    window->PollEvents(runtime.Input(), runtime.GetScreen(), runtime.Loop());
    world.Start();
    world.Step(30);

    auto frame = [&] {
        ASSERT_TRUE(window->PollEvents(runtime.Input(), runtime.GetScreen(), runtime.Loop()));
        world.Step();
    };
    auto click = [&](Engine::Vector2 at) {
        PushClick(at, 1280, true);
        frame();
        PushClick(at, 1280, false);
        frame();
        world.Step(30);
    };

    auto& storage = world.Resolve<StorageService>();
    UpgradeButtonUI* first = world.Resolve<UpgradeScreenUI>().Buttons().at(0).Get();
    ASSERT_TRUE(first && first->_button);
    auto* canvas = Engine::UI::Canvas::RootOf(first->GetGameObject());
    canvas->UpdateLayout();
    const auto centre = Engine::UI::Canvas::WorldRectOf(*first->_button->GetGameObject().GetRectTransform()).Center();
    const int levels = storage.PowerLevel.Value() + storage.RateLevel.Value() + storage.RangeLevel.Value();
    click(centre);
    EXPECT_EQ(storage.PowerLevel.Value() + storage.RateLevel.Value() + storage.RangeLevel.Value(), levels + 1);
    EXPECT_LT(storage.Money.Value(), 500);
    EXPECT_EQ(world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::MainMenu);

    click({360, 700});
    EXPECT_EQ(world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::Game);
}

}  // namespace
