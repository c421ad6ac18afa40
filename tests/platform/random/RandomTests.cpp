#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/random/Random.h"

using Engine::Random;
using Engine::Vector3;

namespace {

// Draws from every operation, so that any of them drifting from the seed shows.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(random.Value());
        out.push_back(random.Range(-3.0f, 8.0f));
        out.push_back(static_cast<float>(random.Range(-100, 100)));
        Vector3 in = random.InsideUnitSphere(), on = random.OnUnitSphere();
        out.insert(out.end(), {in.x, in.y, in.z, on.x, on.y, on.z});
    }
    return out;
}

}  // namespace

TEST(RandomTest, TheSameSeedRepeatsTheSameDraws) {
    Random a(1234), b(1234), other(1235);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(other));
    a.Seed(1234);
    EXPECT_EQ(Draws(a), first);
}

TEST(RandomTest, IntRangesStayInsideTheirBoundsAndReachEveryValue) {
    struct Case {
        int min, maxExclusive;
        std::set<int> expected;  // every value the range may give; empty: too many to list
    };
    const std::vector<Case> cases = {
        {0, 1, {0}},
        {5, 5, {5}},  // empty range gives min
        {3, 2, {3}},  // so does a reversed one
        {-2, 3, {-2, -1, 0, 1, 2}},
        {INT_MIN, INT_MAX, {}},  // the widest span must not overflow
    };
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.maxExclusive);
            if (c.expected.empty()) {
                EXPECT_TRUE(v >= c.min && v < c.maxExclusive) << v;
            } else {
                seen.insert(v);
            }
        }
        if (!c.expected.empty()) {
            EXPECT_EQ(seen, c.expected);
        }
    }
}

TEST(RandomTest, FloatsAndPointsStayInsideTheirShapes) {
    Random random(99);
    float lowest = 1, highest = 0;
    Vector3 sum(0);
    for (int i = 0; i < 20000; ++i) {
        float v = random.Value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        float r = random.Range(4.0f, -2.0f);  // reversed bounds are fine
        ASSERT_TRUE(r >= -2.0f && r <= 4.0f) << r;
        Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        Vector3 in = random.InsideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        sum += in;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_LT(glm::length(sum / 20000.0f), 0.02f);  // centred, not pushed to one side
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}
