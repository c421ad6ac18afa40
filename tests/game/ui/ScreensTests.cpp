#include <gtest/gtest.h>

#include <algorithm>

#include "ScreensWorld.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/hud/GameStatsMoneyLabelUI.h"
#include "game/hud/MoneyPayout.h"
#include "game/ui/WinEarningsUI.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/async/Async.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace ScreensTest;
using Varnik::GameStatsLabelsUI;
using Varnik::UpgradeType;
using Varnik::WinscreenUI;

namespace {

// The object must carry a Text component itself; the pointer is not checked.
std::string TextOf(Engine::GameObject& o) { return o.GetComponent<Engine::UI::Text>()->text; }

// The texts of the money labels on screen (active, not shrunk away) that `keep` takes.
template <typename Keep>
std::vector<std::string> MoneyLabelTexts(GameStatsLabelsUI& labels, Keep keep) {
    std::vector<std::string> texts;
    Engine::GameObject& host = labels.GetGameObject();
    for (size_t i = 0; i < host.ChildCount(); ++i) {
        Engine::GameObject* child = host.GetChild(i);
        auto* label = child->GetComponent<Varnik::GameStatsMoneyLabelUI>();
        if (label && child->ActiveInHierarchy() && child->GetTransform().LocalScale().x > 0.0f && keep(*child))
            texts.push_back(label->_valueText->text);
    }
    return texts;
}

}  // namespace

TEST_F(ScreensWorld, CanvasInstallerBindsTheThreeScreensOfTheCanvas) {
    Start();
    // Addresses are compared, so a second instance of the same type made by the container would
    // fail.
    EXPECT_EQ(&Resolve<GameStatsLabelsUI>(), Object("HUD/GameStatsLabels").GetComponent<GameStatsLabelsUI>());
    EXPECT_EQ(&Resolve<Varnik::UpgradeScreenUI>(), Object("UpgradeScreen").GetComponent<Varnik::UpgradeScreenUI>());
    EXPECT_EQ(&Resolve<WinscreenUI>(), Object("Winscreen").GetComponent<WinscreenUI>());
    EXPECT_FALSE(Object("Winscreen").ActiveSelf());
}

TEST_F(ScreensWorld, MoneyAndLevelLabelsFollowTheStorage) {
    // Written before Start, because Start loads the storage from the store. The stored level index
    // counts from zero, so 4 is shown as level 5.
    store.SetInt("MONEY", 100);
    store.SetInt("LEVELINDEX", 4);
    Start();
    Engine::GameObject& money = Object("HUD/Money/Text");
    EXPECT_EQ(TextOf(money), "100");
    EXPECT_EQ(TextOf(Object("HUD/LevelLabel")), "Level 5");

    Seconds(0.3f);  // mid-punch
    EXPECT_NE(money.GetTransform().LocalScale(), Engine::Vector3(1.0f));
    // The text and the scale are checked with no frame in between, so both must change within the
    // call to Add itself.
    wallet->Add(12);
    EXPECT_EQ(TextOf(money), "112");
    EXPECT_EQ(money.GetTransform().LocalScale(), Engine::Vector3(1.0f));  // the old punch was completed
    Seconds(0.3f);
    EXPECT_NE(money.GetTransform().LocalScale(), Engine::Vector3(1.0f));  // a new one runs
    Seconds(1.0f);
    EXPECT_EQ(money.GetTransform().LocalScale(), Engine::Vector3(1.0f));

    storage->LevelIndex.SetValue(0);
    EXPECT_EQ(TextOf(Object("HUD/LevelLabel")), "Level 1");
}

TEST_F(ScreensWorld, UpgradeLabelShowsSignAndNameInItsColourAndIsGoneAfterItsDrift) {
    Start();
    auto& labels = Resolve<GameStatsLabelsUI>();
    Engine::GameObject& host = labels.GetGameObject();
    // The host may have children of its own, so the new labels are found by position after them:
    // the first at `before`, the second at `before + 1`.
    const size_t before = host.ChildCount();
    labels.ShowUpgrades(UpgradeType::Rate, false);
    labels.ShowUpgrades(UpgradeType::Power, true);
    ASSERT_EQ(host.ChildCount(), before + 2);
    auto* minus = host.GetChild(before)->GetComponent<Engine::UI::Text>();
    auto* plus = host.GetChild(before + 1)->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(minus->text, "-RATE");
    EXPECT_EQ(minus->color, labels._upgradeColorNegative);
    EXPECT_EQ(plus->text, "+POWER");
    EXPECT_EQ(plus->color, labels._upgradeColorPositive);
    EXPECT_TRUE(minus->GetGameObject().ActiveInHierarchy());
    // The start is read from the scene object, so moving that point in the prefab does not break
    // the test.
    const Engine::Vector3 start = labels._startPoint->Position();
    EXPECT_NEAR(minus->GetTransform().Position().y, start.y, 1e-3f);

    Seconds(1.0f);
    EXPECT_GT(minus->GetTransform().Position().y, start.y);  // drifting towards the finish point
    EXPECT_LT(minus->color.a, 1.0f);
    // 60 frames and 33 more make 1.55 seconds, by which time both labels have left the host.
    // `minus` and `plus` must not be used below this line.
    Seconds(0.55f);
    EXPECT_EQ(host.ChildCount(), before);
}

TEST_F(ScreensWorld, MoneyLabelShowsTheSignedAmountAndItsFlightIsAwaitable) {
    Start();
    auto& labels = Resolve<GameStatsLabelsUI>();
    // A fixed projection in place of a camera: whatever the world point, the label starts at y =
    // 500, the height checked below.
    labels.SetWorldToScreenPoint([](const Engine::Vector3&) { return Engine::Vector3(360, 500, 0); });
    struct Case {
        int value;
        // Zero carries no sign, a gain gets a plus, and a loss keeps its own minus.
        const char* text;
    } cases[] = {{0, "0"}, {12, "+12"}, {-25, "-25"}};
    for (auto c : cases) {
        Engine::GameObject& host = labels.GetGameObject();
        auto sequence = labels.ShowMoneyLabel(c.value, Engine::Vector3(0, 0, 5));
        // The label just shown is the last child of the host.
        Engine::GameObject* label = host.GetChild(host.ChildCount() - 1);
        EXPECT_EQ(TextOf(*label->Find("Text")), c.text);
        EXPECT_TRUE(label->ActiveSelf());
        EXPECT_NEAR(label->GetTransform().Position().y, 500, 1e-3f);

        bool paid = false;
        // Waits for the sequence as game code would and then raises the flag. The lambda captures
        // nothing on purpose: its closure dies at the end of this statement while the coroutine is
        // still suspended, whereas parameters are kept in the coroutine's own frame.
        Engine::Async::Forget([](Engine::Tweens::SequencePtr s, bool* done) -> Engine::Async::Task<> {
            co_await s;
            *done = true;
        }(sequence, &paid));
        // 84 frames bring the label to its target with the sequence still running; 9 more, 1.55
        // seconds in all, must finish it. The await may not resume at arrival.
        Seconds(1.4f);
        EXPECT_FALSE(paid) << c.value;
        const Engine::Vector3 target = labels._moneyLabelTargetPoint->Position();
        EXPECT_NEAR(label->GetTransform().Position().x, target.x, 1e-2f);  // arrived, now popping
        Seconds(0.15f);
        EXPECT_TRUE(paid) << c.value;
        EXPECT_TRUE(sequence->IsComplete());
        Frames(1);
    }
}

// Labels that reach the money display together hand their numbers to one label there, which grows
// with each arrival; each still pays its own amount when its own flight ends.
TEST_F(ScreensWorld, MoneyLabelsLandingTogetherMergeIntoOneGrowingNumberAndPayTheirSum) {
    store.SetInt("MONEY", 5);
    Start();
    auto& labels = Resolve<GameStatsLabelsUI>();
    float x = 100, y = 500;
    labels.SetWorldToScreenPoint([&x, &y](const Engine::Vector3&) { return Engine::Vector3(x += 90, y, 0); });
    auto shownAtDisplay = [&] {
        // At the counter or beside it, where the landed number stands.
        return MoneyLabelTexts(labels, [&](Engine::GameObject& label) {
            return glm::distance(label.GetTransform().Position(), labels._moneyLabelTargetPoint->Position()) < 250.0f;
        });
    };
    for (int value : {10, 10, 25})
        Engine::Async::Forget(Varnik::PayWhenLabelLands(labels, *wallet, value, {}, Varnik::EarningSource::ShotTooth));
    Seconds(0.2f);
    y = 100;  // well away from the others: it flies on its own
    Engine::Async::Forget(Varnik::PayWhenLabelLands(labels, *wallet, 7, {}, Varnik::EarningSource::ShotTooth));
    Seconds(0.85f);  // the first three have arrived, the fourth is on its way
    EXPECT_EQ(shownAtDisplay(), std::vector<std::string>{"+45"});
    Seconds(0.2f);
    EXPECT_EQ(shownAtDisplay(), std::vector<std::string>{"+52"});
    EXPECT_EQ(wallet->Money().Value(), 5);  // nothing paid before the flights end
    Seconds(1.0f);
    EXPECT_EQ(wallet->Money().Value(), 5 + 52);
    EXPECT_TRUE(shownAtDisplay().empty());
    EXPECT_EQ(labels.LandingValue(), 0);

    // A later label lands on its own.
    Engine::Async::Forget(Varnik::PayWhenLabelLands(labels, *wallet, 3, {}, Varnik::EarningSource::ShotTooth));
    Seconds(1.1f);
    EXPECT_EQ(shownAtDisplay(), std::vector<std::string>{"+3"});
    Seconds(0.5f);
    EXPECT_EQ(wallet->Money().Value(), 60);
}

// Labels that start together close by fly as one number, their sum; apart in place or in time
// they fly on their own. Either way each pays its own amount when its own flight ends.
TEST_F(ScreensWorld, MoneyLabelsStartingTogetherFlyAsOneNumber) {
    struct Case {
        const char* name;
        Engine::Vector3 second;  // where the second label starts; the first starts at (300, 500)
        float after;             // and how long after the first
        std::vector<std::string> flying;
    } cases[] = {
        {"side by side", {390, 500, 0}, 0.0f, {"+30"}},
        {"a moment later, just above", {300, 540, 0}, 0.1f, {"+30"}},
        {"across the screen", {620, 500, 0}, 0.0f, {"+10", "+20"}},
        {"under it, as it ends its rise", {300, 500, 0}, 0.4f, {"+30"}},
        {"the same spot, once it has risen", {300, 500, 0}, 0.5f, {"+10", "+20"}},
    };
    store.SetInt("MONEY", 0);
    Start();
    auto& labels = Resolve<GameStatsLabelsUI>();
    auto flying = [&] {
        std::vector<std::string> texts =
            MoneyLabelTexts(labels, [](Engine::GameObject& label) { return label.Name() != "LandingMoneyLabel"; });
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Vector3 at(300, 500, 0);
        labels.SetWorldToScreenPoint([&at](const Engine::Vector3&) { return at; });
        Engine::Async::Forget(Varnik::PayWhenLabelLands(labels, *wallet, 10, {}, Varnik::EarningSource::ShotTooth));
        Seconds(c.after);
        at = c.second;
        Engine::Async::Forget(Varnik::PayWhenLabelLands(labels, *wallet, 20, {}, Varnik::EarningSource::ShotTooth));
        Seconds(0.05f);  // both on their way
        EXPECT_EQ(flying(), c.flying);
        Seconds(1.4f - c.after);
        EXPECT_EQ(wallet->Money().Value(), paid);  // nothing before the flights end
        Seconds(c.after + 0.15f);
        EXPECT_EQ(wallet->Money().Value(), paid += 30);
        Seconds(1.0f);
        EXPECT_TRUE(flying().empty());
    }
}

namespace {
// Adds a callback counter and a one-entry reward table to the canvas world. `screen` stays null
// until StartWithReward has run.
struct WinscreenTest : ScreensWorld {
    WinscreenUI* screen = nullptr;
    int calls = 0;
    void StartWithReward(int reward) {
        // Start puts in 100 only when the list is empty, so a reward of 0 given here is kept.
        rewards._rewards = {reward};
        Start();
        screen = &Resolve<WinscreenUI>();
    }
    Engine::GameObject& Continue() { return Object("Winscreen/Continue"); }
};
}  // namespace

TEST_F(WinscreenTest, ShowsTheRewardAndItsButtonWorksOnlyAfterTheEntry) {
    struct Case {
        int reward;
        const char* text;
    } cases[] = {{120, "+120"}, {0, "+0"}};
    for (auto c : cases) {
        rewards._rewards = {c.reward};
        // The world starts on the first pass only. The second pass changes the table under the
        // running service and expects the new reward on the next Show.
        if (!screen) StartWithReward(c.reward);
        auto* black = Object("Winscreen/Black").GetComponent<Engine::UI::Image>();
        black->color = Engine::UI::Color(1, 0, 0, 0.6f);  // whatever colour it had, it ends black
        screen->Show([this] { ++calls; });
        EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
        EXPECT_EQ(TextOf(Object("Winscreen/Reward/Text")), c.text);
        EXPECT_EQ(black->color, Engine::UI::Color(0, 0, 0, 0));

        // 30 frames, 2 from the tap and 36 more make about 1.13 seconds. The first tap falls
        // inside the entry and the second after it.
        Seconds(0.5f);
        Tap(Continue());  // mid-entry: no effect
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(screen->GetGameObject().ActiveSelf());

        Seconds(0.6f);
        EXPECT_EQ(black->color, Engine::UI::Color(0, 0, 0, 0.6f));
        EXPECT_NEAR(Object("Winscreen/Title").GetRectTransform()->anchoredPosition.y, 0.0f, 1e-3f);
        EXPECT_EQ(Continue().GetTransform().LocalScale(), Engine::Vector3(1.0f));
        Tap(Continue());
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
        Tap(Continue());  // hidden: nothing more
        EXPECT_EQ(calls, 1);
        // Both cases share the counter, so it goes back to zero for the next one.
        calls = 0;
    }
}

// No frame passes between the two calls, so the second Show arrives while the entry of the first
// is just starting. One tap must then run only the newer callback.
TEST_F(WinscreenTest, ASecondShowReplacesTheCallback) {
    StartWithReward(50);
    int first = 0, second = 0;
    screen->Show([&] { ++first; });
    screen->Show([&] { ++second; });
    Seconds(1.1f);
    Tap(Continue());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The win screen lists what the run earned on the track by what paid it, then the total with
// the level's reward, each counting up from zero; the next run starts its own list. Its
// confetti falls in a layer behind the screen's texts and its button.
TEST_F(WinscreenTest, ListsWhatTheRunEarnedCountsItUpAndKeepsTheConfettiBehind) {
    StartWithReward(60);
    wallet->BeginRun();
    for (int i = 0; i < 3; ++i) wallet->AddForRun(wallet->CurrentRun(), 10, Varnik::EarningSource::CleanedTooth);
    wallet->AddForRun(wallet->CurrentRun(), 12, Varnik::EarningSource::ShotTooth);
    wallet->AddForRun(wallet->CurrentRun(), 50, Varnik::EarningSource::FinalTooth);
    wallet->AddForRun(wallet->CurrentRun() - 1, 7,
                      Varnik::EarningSource::ShotTooth);  // an earlier run's, not this one's
    screen->Show([] {});
    Frames(1);
    auto* earnings = Object("Winscreen/Earnings").GetComponent<Varnik::WinEarningsUI>();
    ASSERT_NE(earnings, nullptr);
    auto lines = [&] {
        std::vector<std::string> out;
        for (const auto& row : earnings->Rows())
            out.push_back(row.title + " " + std::to_string(row.count) + " " + std::to_string(row.coins));
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"TEETH CLEANED 3 30", "TEETH SHOT 1 12", "FINAL TOOTH 0 50"}));
    EXPECT_EQ(earnings->Total(), 152);
    EXPECT_EQ(TextOf(Object("Winscreen/Total")), "TOTAL +0");
    Seconds(0.4f);
    EXPECT_FALSE(earnings->Counted());
    Seconds(1.0f);
    EXPECT_TRUE(earnings->Counted());
    EXPECT_EQ(TextOf(Object("Winscreen/Total")), "TOTAL +152");
    std::vector<std::string> values;
    for (size_t i = 0; i < Object("Winscreen/Earnings").ChildCount(); ++i)
        values.push_back(TextOf(*Object("Winscreen/Earnings").GetChild(i)->Find("Value")));
    EXPECT_EQ(values, (std::vector<std::string>{"+30", "+12", "+50"}));

    // Every piece of confetti is in the layer drawn right after the backdrop.
    Engine::GameObject& winscreen = Object("Winscreen");
    EXPECT_EQ(winscreen.GetChild(1), &Object("Winscreen/Confetti"));
    EXPECT_EQ(winscreen.GetChild(0), &Object("Winscreen/Black"));
    int pieces = 0;
    for (auto& root : runtime.GetScene().Roots())
        for (auto* t : root->GetComponentsInChildren<Engine::Transform>())
            if (t->GetGameObject().Name() == "Confetti" && &t->GetGameObject() != &Object("Winscreen/Confetti")) {
                ++pieces;
                EXPECT_EQ(t->Parent(), &Object("Winscreen/Confetti").GetTransform());
            }
    EXPECT_GT(pieces, 0);

    Tap(Continue());
    wallet->BeginRun();
    screen->Show([] {});
    Frames(1);
    EXPECT_TRUE(earnings->Rows().empty());
    EXPECT_EQ(earnings->Total(), 60);
}
