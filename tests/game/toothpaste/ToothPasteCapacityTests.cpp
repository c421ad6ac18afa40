/*
 * Checks a clamped amount between 0 and 100 together with the values derived from it: a factor and
 * the full and empty flags. Writes go through SetValue, Add or Withdraw, and subscribers hear of a
 * change only when the value they follow really differs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/toothpaste/ToothPasteCapacity.h"

using Varnik::ToothPasteCapacity;

TEST(ToothPasteCapacity, StartsEmpty) {
    ToothPasteCapacity capacity;
    EXPECT_EQ(capacity.Max(), 100.0f);
    EXPECT_EQ(capacity.Value().Value(), 0.0f);
    EXPECT_EQ(capacity.Factor().Value(), 0.0f);
    EXPECT_TRUE(capacity.IsEmpty().Value());
    EXPECT_FALSE(capacity.IsFull().Value());
}

// Bounds apply to the result, not to the amount: 90 + 30 = 120 is cut to 100 and 5 - 10 = -5 to 0.
// Negative amounts work in reverse, so withdrawing -70 from 50 also ends at 100. The flags have no
// tolerance: 99.999 isn't full and 0.001 isn't empty.
TEST(ToothPasteCapacity, WritesAreClampedAndFlagsCompareExactly) {
    enum Op { Set, Add, Withdraw };
    struct Case {
        float start;
        Op op;
        float amount;
        float value;
        bool full;
        bool empty;
    } cases[] = {
        {90, Add, 30, 100, true, false},          {0, Set, -5, 0, false, true},
        {5, Withdraw, 10, 0, false, true},        {0, Set, 50, 50, false, false},
        {0, Set, 99.999f, 99.999f, false, false}, {0, Set, 0.001f, 0.001f, false, false},
        {50, Add, -20, 30, false, false},         {50, Withdraw, -70, 100, true, false},
    };
    for (const Case& c : cases) {
        ToothPasteCapacity capacity;
        capacity.SetValue(c.start);
        if (c.op == Set) capacity.SetValue(c.amount);
        if (c.op == Add) capacity.Add(c.amount);
        if (c.op == Withdraw) capacity.Withdraw(c.amount);
        SCOPED_TRACE(testing::Message() << "start " << c.start << " op " << c.op << " amount " << c.amount);
        EXPECT_EQ(capacity.Value().Value(), c.value);
        EXPECT_FLOAT_EQ(capacity.Factor().Value(), c.value / 100.0f);
        EXPECT_EQ(capacity.IsFull().Value(), c.full);
        EXPECT_EQ(capacity.IsEmpty().Value(), c.empty);
    }
}

TEST(ToothPasteCapacity, NotifiesOnlyOnChangeAndDerivedValuesAreCurrentForValueSubscribers) {
    ToothPasteCapacity capacity;
    capacity.SetValue(90);
    std::vector<bool> full;
    std::vector<float> values, factors;
    std::vector<bool> fullSeenByValue;
    // Subscribing calls the handler at once with the current value, which is why each list below
    // starts with the state at 90.
    auto a = capacity.IsFull().Subscribe([&](const bool& f) { full.push_back(f); });
    auto b = capacity.Value().Subscribe([&](const float& v) {
        values.push_back(v);
        // Reads the flag from inside the value's notification. The expected true at 100 holds only
        // if IsFull is updated before Value's subscribers are called.
        fullSeenByValue.push_back(capacity.IsFull().Value());
    });
    auto c = capacity.Factor().Subscribe([&](const float& f) { factors.push_back(f); });

    capacity.Add(30);  // reaches 100
    capacity.Add(1);   // already full: nothing changes
    capacity.SetValue(100);
    capacity.SetValue(95);
    capacity.SetValue(96);  // still not full: IsFull stays quiet

    EXPECT_EQ(full, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(values, (std::vector<float>{90, 100, 95, 96}));
    EXPECT_EQ(fullSeenByValue, (std::vector<bool>{false, true, false, false}));
    // An ASSERT, because the next line indexes the list and would read past its end if
    // notifications were missing.
    ASSERT_EQ(factors.size(), 4u);
    EXPECT_FLOAT_EQ(factors[1], 1.0f);
}
