#include <gtest/gtest.h>

#include "../ui/ScreensWorld.h"
#include "game/upgrades/UpgradeScreenUI.h"

using namespace ScreensTest;
using Varnik::UpgradeButtonUI;
using Varnik::UpgradeScreenUI;
using Varnik::UpgradeType;

namespace {

// The canvas with Rate and Power offered, as the main menu shows them.
struct UpgradeScreenTest : ScreensWorld {
    UpgradeScreenUI* screen = nullptr;

    void Show(int money, std::vector<float> rateCosts, std::vector<float> powerCosts) {
        store.SetInt("MONEY", money);
        upgrades._configs[UpgradeType::Rate] = Stat(std::move(rateCosts));
        upgrades._configs[UpgradeType::Power] = Stat(std::move(powerCosts));
        Start();
        screen = &Resolve<UpgradeScreenUI>();
        screen->Show({UpgradeType::Rate, UpgradeType::Power});
        Frames(1);
    }
    UpgradeButtonUI& Button(size_t i) { return *screen->Buttons().at(i); }
    static std::string Level(UpgradeButtonUI& b) { return b._levelTextMesh->text; }
    static std::string Cost(UpgradeButtonUI& b) { return b._costTextMesh->text; }
    static bool Marked(UpgradeButtonUI& b) { return b._backgroundEffect->Enabled(); }
};

}  // namespace

TEST_F(UpgradeScreenTest, TapBuysALevelAtTheBottomOfThePressAndRefreshesEveryButton) {
    Show(100, {100, 150}, {100, 200});
    ASSERT_EQ(screen->Buttons().size(), 2u);
    UpgradeButtonUI& rate = Button(0);
    UpgradeButtonUI& power = Button(1);
    EXPECT_EQ(rate._titleTextMesh->text, "Rate");
    EXPECT_EQ(power._titleTextMesh->text, "Power");
    EXPECT_EQ(rate._background->sprite, "upgrade_rate");
    EXPECT_EQ(Level(rate), "1\nlvl");
    EXPECT_EQ(Cost(rate), "100");
    EXPECT_FALSE(Marked(rate));
    EXPECT_FALSE(Marked(power));

    Tap(rate.GetGameObject());
    EXPECT_FALSE(rate._button->interactable);  // pressed down: no second purchase possible
    EXPECT_EQ(store.GetInt("RATELEVEL"), 0);
    Seconds(0.25f);
    EXPECT_EQ(store.GetInt("RATELEVEL"), 1);
    EXPECT_EQ(store.GetInt("MONEY"), 0);
    EXPECT_EQ(Level(rate), "2\nlvl");
    EXPECT_EQ(Cost(rate), "150");
    EXPECT_TRUE(Marked(rate));
    EXPECT_TRUE(Marked(power));
    Seconds(0.3f);
    EXPECT_TRUE(rate._button->interactable);
    EXPECT_FLOAT_EQ(rate.GetTransform().LocalScale().x, 1.0f);
}

namespace {
struct RefusedTap {
    const char* name;
    int money;
    std::vector<size_t> taps;  // button indices, tapped one right after the other
    int rateLevel, powerLevel, moneyAfter;
};
// Printed by name, so the test's full name is the same in every build.
void PrintTo(const RefusedTap& c, std::ostream* os) { *os << c.name; }
struct RefusedTapTest : UpgradeScreenTest, ::testing::WithParamInterface<RefusedTap> {};
}  // namespace

TEST_P(RefusedTapTest, BuysNoMoreThanTheMoneyAndThePressAllow) {
    const RefusedTap& c = GetParam();
    Show(c.money, {100, 150}, {100, 200});
    for (size_t i : c.taps) Tap(Button(i).GetGameObject());
    if (c.money < 100) {
        EXPECT_TRUE(Marked(Button(0)));
        EXPECT_TRUE(Button(0)._button->interactable);
        EXPECT_FLOAT_EQ(Button(0).GetTransform().LocalScale().x, 1.0f);  // no press animation
    }
    Seconds(1);
    EXPECT_EQ(store.GetInt("RATELEVEL"), c.rateLevel);
    EXPECT_EQ(store.GetInt("POWERLEVEL"), c.powerLevel);
    EXPECT_EQ(storage->Money.Value(), c.moneyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTapTest,
    ::testing::Values(RefusedTap{"Unaffordable", 99, {0}, 0, 0, 99},
                      RefusedTap{"TwoQuickTapsOnOneButton", 1000, {0, 0}, 1, 0, 900},
                      // The Power button showed no marker when tapped; the purchase checks afresh.
                      RefusedTap{"SecondStatWhenMoneyCoversOne", 100, {0, 1}, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeScreenTest, MoneyWrittenWhileShownRefreshesAndHideEndsTheShowing) {
    Show(40, {50}, {0});
    EXPECT_TRUE(Marked(Button(0)));
    EXPECT_FALSE(Marked(Button(1)));  // a price of 0 is always affordable
    wallet->Add(10);
    EXPECT_FALSE(Marked(Button(0)));

    // Buying at price 0 still writes the money, so the screen refreshes with the new level.
    Tap(Button(1).GetGameObject());
    Seconds(0.3f);
    EXPECT_EQ(storage->PowerLevel.Value(), 1);
    EXPECT_EQ(Level(Button(1)), "2\nlvl");
    EXPECT_EQ(storage->Money.Value(), 50);

    Engine::GameObject& container = Object("UpgradeScreen/Container");
    EXPECT_EQ(container.ChildCount(), 2u);
    screen->Hide();
    Frames(1);
    EXPECT_EQ(container.ChildCount(), 0u);
    EXPECT_TRUE(screen->Buttons().empty());
    wallet->Add(5);  // nothing listens any more
    screen->Show({UpgradeType::Power});
    Frames(1);
    EXPECT_EQ(container.ChildCount(), 1u);
    EXPECT_EQ(Level(Button(0)), "2\nlvl");
}
