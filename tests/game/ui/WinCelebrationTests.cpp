// The win screen's party: confetti while it shows; when the reward is taken the wallet is paid at
// once, as before, while coins fly to the money display and it counts up to the paid amount.
#include <gtest/gtest.h>

#include "game/flow/GameStateMachine.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/StorageService.h"
#include "game/ui/WinCelebrationUI.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

TEST(WinCelebration, ConfettiWhileShownThenCoinsCountTheDisplayUpToThePaidMoney) {
    Testing::HeadlessWorld world;
    world.Start();
    world.input.Tap({360, 700});
    world.Step(3);
    auto* party = world.Session().SceneRoot()->Find("Canvas/Celebration")->GetComponent<WinCelebrationUI>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->ConfettiCount(), 0);

    auto& storage = world.Resolve<StorageService>();
    // The old amount and the reward are read before the level is committed, as the later checks
    // are built from these two numbers.
    const int before = storage.Money.Value();
    const int reward = world.Resolve<LevelResultService>().LevelReward();
    ASSERT_GT(reward, 0);
    world.Resolve<LevelResultService>().CommitLevelCompletion();
    // Long enough for the win screen to open and its entry to end; a tap during the entry would be
    // ignored and nothing would be paid.
    world.RunFor(3.5f);
    EXPECT_GT(party->ConfettiCount(), 0) << "no confetti on the win screen";

    auto& button = *world.Resolve<WinscreenUI>()._button;
    world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
    // Three frames after the press the stored money and the displayed text must differ: the store
    // has the full sum while the text still shows the old one.
    world.Step(3);
    EXPECT_EQ(storage.Money.Value(), before + reward) << "the reward is paid at the press, as always";
    EXPECT_EQ(party->ConfettiCount(), 0);
    EXPECT_GT(party->CoinsInFlight(), 0);
    EXPECT_EQ(party->_moneyText->text, std::to_string(before)) << "the display counts up from the old amount";
    // Stops the count part way. The text is a whole number, so a value strictly between the two
    // ends exists only for a reward of 2 or more.
    world.RunFor(0.9f);
    const int midway = std::stoi(party->_moneyText->text);
    EXPECT_GT(midway, before);
    EXPECT_LT(midway, before + reward);
    // About two seconds after the press the coins have landed and the text has caught up with the
    // store.
    world.RunFor(1.0f);
    EXPECT_EQ(party->CoinsInFlight(), 0);
    EXPECT_EQ(party->_moneyText->text, std::to_string(before + reward));
}

}  // namespace
