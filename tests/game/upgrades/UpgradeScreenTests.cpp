/*
 * Drives the upgrade screen through taps on the composed canvas and checks both what the cards
 * show and what reaches storage. Store entries and tables go in first, because Start() ends by
 * loading storage; the screen is then resolved, shown and given a frame. A purchase is not
 * instant: the tap locks the button and starts a press animation, level and money change partway
 * through, and the button unlocks later. Tests therefore step frames between a tap and its result.
 */
#include <gtest/gtest.h>

#include "../ui/ScreensWorld.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "game/upgrades/UpgradesUtils.h"

using namespace ScreensTest;
using Varnik::UpgradeButtonUI;
using Varnik::UpgradeScreenUI;
using Varnik::UpgradeType;

namespace {

// The canvas with Rate and Power offered, as the main menu shows them.
struct UpgradeScreenTest : ScreensWorld {
    // Null until Start() has composed the canvas and the screen is resolved, so Button() may be
    // called only after that.
    UpgradeScreenUI* screen = nullptr;

    // Prices are listed by stored level: {100, 150} means 100 to leave level 0 and 150 to leave
    // level 1. Rate is passed to the screen first, so Button(0) is Rate and Button(1) is Power.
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
    // The marker is lit when the card can't be bought, for lack of money or because the stat is at
    // the end of its table.
    static bool Marked(UpgradeButtonUI& b) { return b._backgroundEffect->Enabled(); }
};

}  // namespace

// Money 100 covers either first price, so neither card starts marked. Buying Rate leaves 0, below
// Rate's next price of 150 and Power's 100, so both markers must light. The two references are
// kept across the purchase, so a refresh has to update the existing cards, not replace them.
TEST_F(UpgradeScreenTest, TapBuysALevelAtTheBottomOfThePressAndRefreshesEveryButton) {
    Show(100, {100, 150}, {100, 200});
    ASSERT_EQ(screen->Buttons().size(), 2u);
    UpgradeButtonUI& rate = Button(0);
    UpgradeButtonUI& power = Button(1);
    EXPECT_EQ(rate._titleTextMesh->text, "Rate");
    EXPECT_EQ(power._titleTextMesh->text, "Power");
    EXPECT_EQ(rate._background->sprite, "upgrade_rate");
    EXPECT_EQ(Level(rate), "1 lvl");
    EXPECT_EQ(Cost(rate), "100");
    EXPECT_FALSE(Marked(rate));
    EXPECT_FALSE(Marked(power));

    // Tap() runs only two frames, so the checks after it fall inside the press animation, with the
    // button locked and the store still at level 0.
    Tap(rate.GetGameObject());
    EXPECT_FALSE(rate._button->interactable);  // pressed down: no second purchase possible
    EXPECT_EQ(store.GetInt("RATELEVEL"), 0);
    Seconds(0.25f);
    EXPECT_EQ(store.GetInt("RATELEVEL"), 1);
    EXPECT_EQ(store.GetInt("MONEY"), 0);
    EXPECT_EQ(Level(rate), "2 lvl");
    EXPECT_EQ(Cost(rate), "150");
    EXPECT_TRUE(Marked(rate));
    EXPECT_TRUE(Marked(power));
    Seconds(0.3f);
    EXPECT_TRUE(rate._button->interactable);
    EXPECT_FLOAT_EQ(rate.GetTransform().LocalScale().x, 1.0f);
}

namespace {
// One run of taps and the state it must leave. Both stats cost 100 at level 0, so moneyAfter is
// the starting money minus 100 for each purchase that goes through.
struct RefusedTap {
    const char* name;
    int money;
    std::vector<size_t> taps;  // button indices, tapped one right after the other
    int rateLevel, powerLevel, moneyAfter;
};
// Printed by name, so the test's full name is the same in every build.
void PrintTo(const RefusedTap& c, std::ostream* os) { *os << c.name; }
// WithParamInterface is used because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
struct RefusedTapTest : UpgradeScreenTest, ::testing::WithParamInterface<RefusedTap> {};
}  // namespace

TEST_P(RefusedTapTest, BuysNoMoreThanTheMoneyAndThePressAllow) {
    const RefusedTap& c = GetParam();
    Show(c.money, {100, 150}, {100, 200});
    for (size_t i : c.taps) Tap(Button(i).GetGameObject());
    // Applies to the case short of money. It is checked before the long wait, while a press
    // animation would still show in the scale and the locked button.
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

// With 1000, the second tap on Rate meets a locked button, so only 100 is spent. With 100, Power
// is tapped while the money is still there, but Rate's purchase takes it to 0 first and Power
// stays at level 0.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedTapTest,
                         ::testing::Values(RefusedTap{"Unaffordable", 99, {0}, 0, 0, 99},
                                           RefusedTap{"TwoQuickTapsOnOneButton", 1000, {0, 0}, 1, 0, 900},
                                           // The Power button showed no marker when tapped; the purchase checks afresh.
                                           RefusedTap{"SecondStatWhenMoneyCoversOne", 100, {0, 1}, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rate at 50 is out of reach with 40 and becomes affordable at exactly 50, so a price equal to the
// money must count as covered.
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
    EXPECT_EQ(Level(Button(1)), "2 lvl");
    EXPECT_EQ(storage->Money.Value(), 50);

    Engine::GameObject& container = Object("UpgradeScreen/Container");
    EXPECT_EQ(container.ChildCount(), 2u);
    screen->Hide();
    Frames(1);
    EXPECT_EQ(container.ChildCount(), 0u);
    EXPECT_TRUE(screen->Buttons().empty());
    wallet->Add(5);  // nothing listens any more
    // The new showing offers only Power, which therefore takes index 0; its level comes from
    // storage, since Hide() removed the old cards.
    screen->Show({UpgradeType::Power});
    Frames(1);
    EXPECT_EQ(container.ChildCount(), 1u);
    EXPECT_EQ(Level(Button(0)), "2 lvl");
}

namespace {
// A card at some stored level of a small table: what the stat does now and after the purchase.
struct CardCase {
    const char* name;
    UpgradeType type;
    float base;
    Engine::Vector2 minMax;
    std::vector<float> values;
    // Counted from 0 while the card counts from 1, so stored 1 reads "2 lvl". It may lie past the
    // last row of values.
    int storedLevel;
    const char* level;
    const char* value;
    bool forSale;
};
// Printed by name, so the test's full name is the same in every build.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
struct CardTextTest : UpgradeScreenTest, ::testing::WithParamInterface<CardCase> {};
}  // namespace

// Sets up its own table because Show() offers only Rate and Power with fixed values. Money 1000 is
// above every price in the sheet, so a lit marker can only mean the end of the table.
TEST_P(CardTextTest, ShowsTheStatNowAndAfterThePurchaseInThePlayersTerms) {
    const CardCase& c = GetParam();
    Varnik::UpgradeValuesConfig stat;
    stat._baseValue = c.base;
    stat._minMaxValue = c.minMax;
    stat._valuesSheet._values = c.values;
    stat._costSheet._values = {120, 140, 170};
    upgrades._configs[c.type] = stat;
    store.SetInt("MONEY", 1000);
    // The key is the upper-case stat name plus LEVEL, such as RATELEVEL, and must be written
    // before Start() loads storage.
    store.SetInt(Varnik::UpgradesUtils::GetUpgradeName(c.type) + "LEVEL", c.storedLevel);
    Start();
    screen = &Resolve<UpgradeScreenUI>();
    screen->Show({c.type});
    Frames(1);
    UpgradeButtonUI& card = Button(0);
    EXPECT_EQ(Level(card), c.level);
    EXPECT_EQ(card._valueTextMesh->text, c.value);
    EXPECT_EQ(card._costLayout->GetGameObject().ActiveSelf(), c.forSale) << "the price shows exactly while for sale";
    EXPECT_EQ(Marked(card), !c.forSale);
    if (c.forSale) {
        EXPECT_EQ(Cost(card).find('\n'), std::string::npos) << "the price is one line";
    }
}

// RateAtLevelZero shows 0.45 + 0 and 0.45 - 0.015 = 0.435, both with three decimals. PowerMidTable
// goes from 1 + 0.2 to 1 + 0.4. RateClampedAtItsFastest would reach 0.12 - 0.05 = 0.07, but its
// range stops it at 0.08. RangePastTheEnd stores level 7 against three rows, so it keeps the last
// one, 12 + 2.5 = 14.5, and shows no arrow because nothing is left to buy.
INSTANTIATE_TEST_SUITE_P(Cases, CardTextTest,
                         ::testing::Values(CardCase{"RateAtLevelZero",
                                                    UpgradeType::Rate,
                                                    0.45f,
                                                    {0.08f, 1.0f},
                                                    {0, -0.015f, -0.03f},
                                                    0,
                                                    "1 lvl",
                                                    "shot every\n0.450 s \u2192 0.435 s",
                                                    true},
                                           CardCase{"PowerMidTable",
                                                    UpgradeType::Power,
                                                    1.0f,
                                                    {0.5f, 12.0f},
                                                    {0, 0.2f, 0.4f, 0.6f},
                                                    1,
                                                    "2 lvl",
                                                    "damage\n1.2 \u2192 1.4",
                                                    true},
                                           // What the run will use: the next level is clamped by the stat's range.
                                           CardCase{"RateClampedAtItsFastest",
                                                    UpgradeType::Rate,
                                                    0.12f,
                                                    {0.08f, 1.0f},
                                                    {0, -0.05f, -0.1f},
                                                    0,
                                                    "1 lvl",
                                                    "shot every\n0.12 s \u2192 0.08 s",
                                                    true},
                                           CardCase{"RangeAtTheEndOfItsTable",
                                                    UpgradeType::Range,
                                                    12.0f,
                                                    {5.0f, 40.0f},
                                                    {0, 1, 2},
                                                    2,
                                                    "MAX",
                                                    "range\n14 units",
                                                    false},
                                           // Like with like: the shorter number gets the other's decimals.
                                           CardCase{"RangeHalfAUnitOn",
                                                    UpgradeType::Range,
                                                    12.0f,
                                                    {5.0f, 40.0f},
                                                    {0, 0.5f, 1.5f},
                                                    0,
                                                    "1 lvl",
                                                    "range\n12.0 \u2192 12.5 units",
                                                    true},
                                           CardCase{"RangePastTheEnd",
                                                    UpgradeType::Range,
                                                    12.0f,
                                                    {5.0f, 40.0f},
                                                    {0, 1, 2.5f},
                                                    7,
                                                    "MAX",
                                                    "range\n14.5 units",
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });
