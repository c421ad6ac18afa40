/*
 * Checks spline evaluation, distance travel, projection, coordinate spaces and loading from data
 * against values worked out by hand or by brute force. Percent is shared out equally among
 * segments whatever their length, whereas lengths and travel are measured in world units, and many
 * cases turn on that difference. Make builds a spline on a new object in the fixture's scene, so
 * one test can hold several. Edits to points or to a parent's transform must show up in the next
 * read without an explicit rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Scene.h"
#include "platform/render/RenderComponents.h"
#include "platform/spline/Spline.h"

using namespace Engine;
using json = nlohmann::json;

namespace {

// Compares by component, so a failure names the axis. The failure is reported at these lines,
// which is why looping tests add a trace of their case.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sets positions alone. Tests lean on the defaults for the rest: size 1, white colour and a normal
// along +y.
std::vector<SplinePoint> Points(std::initializer_list<Vector3> positions) {
    std::vector<SplinePoint> out;
    for (auto& p : positions) out.emplace_back(p);
    return out;
}

class SplineTest : public ::testing::Test {
protected:
    // The object belongs to the current scene, so the returned reference holds for the rest of the
    // test. Points are taken in local space, and with no parent the object becomes a root.
    Spline& Make(std::vector<SplinePoint> points, Spline::Type type = Spline::Type::Linear,
                 GameObject* parent = nullptr) {
        Spline* s = GameObject::Create("Track", parent)->AddComponent<Spline>();
        s->SetType(type);
        s->SetPoints(points, Space::Local);
        return *s;
    }

    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
};

// Segments of lengths 1 and 10: percent is split per segment, not by distance.
std::vector<SplinePoint> Uneven() { return Points({{0, 0, 0}, {0, 0, 1}, {0, 0, 11}}); }

// A bent, uneven path used wherever a real curve is needed.
std::vector<SplinePoint> Bent() { return Points({{0, 0, 0}, {0, 0, 6}, {4, 1, 9}, {9, 0, 8}, {11, 0, 2}}); }

}  // namespace

TEST_F(SplineTest, PercentIsUniformPerSegment) {
    Spline& s = Make(Uneven());
    struct Case {
        double percent;
        Vector3 position;
    };
    // With two segments, 0.75 is halfway through the second, at z = 1 + 0.5 * 10 = 6. By distance
    // it would have been 8.25. Percents outside 0 to 1 are clamped, and the sample reports the
    // clamped value.
    for (const Case& c : {Case{0.0, {0, 0, 0}}, Case{0.25, {0, 0, 0.5f}}, Case{0.5, {0, 0, 1}}, Case{0.75, {0, 0, 6}},
                          Case{1.0, {0, 0, 11}}, Case{-0.5, {0, 0, 0}}, Case{1.5, {0, 0, 11}}}) {
        SCOPED_TRACE(c.percent);
        SplineSample sample = s.Evaluate(c.percent);
        ExpectNear(sample.position, c.position);
        EXPECT_DOUBLE_EQ(sample.percent, std::clamp(c.percent, 0.0, 1.0));
    }
}

TEST_F(SplineTest, InterpolatingTypesPassThroughEveryPointAtItsPercent) {
    for (Spline::Type type : {Spline::Type::Linear, Spline::Type::CatmullRom, Spline::Type::Bezier}) {
        for (bool closed : {false, true}) {
            SCOPED_TRACE(int(type) * 10 + int(closed));
            Spline& s = Make(Bent(), type);
            s.SetClosed(closed);
            // Closing adds a segment from the last point back to the first, so point k moves from
            // k / 4 to k / 5 and percent 1 lands on point 0 again.
            const double segments = closed ? 5.0 : 4.0;
            for (size_t k = 0; k < 5; ++k) ExpectNear(s.Evaluate(double(k) / segments).position, Bent()[k].position);
            if (closed) ExpectNear(s.Evaluate(1.0).position, Bent()[0].position);
        }
    }
}

TEST_F(SplineTest, BezierFollowsItsHandles) {
    // Handles a third of the way along a straight line keep the parameter uniform in distance.
    std::vector<SplinePoint> points = Points({{0, 0, 0}, {0, 0, 9}});
    // Tangents are offsets from their point: tangent2 shapes the segment leaving it, tangent the
    // one arriving. Here the control points fall at z = 0, 3, 6 and 9, evenly spaced, so a third
    // of the percent is a third of the way.
    points[0].tangent2 = {0, 0, 3};
    points[1].tangent = {0, 0, -3};
    Spline& s = Make(points, Spline::Type::Bezier);
    ExpectNear(s.Evaluate(1.0 / 3.0).position, {0, 0, 3});
    // A sideways handle bows the curve towards it.
    points[0].tangent2 = {3, 0, 0};
    points[1].tangent = {3, 0, 0};
    s.SetPoints(points, Space::Local);
    // The control points have x = 0, 3, 3 and 0. At the middle the two inner ones weigh 3/8 each,
    // giving 2 * 3/8 * 3 = 2.25.
    EXPECT_NEAR(s.Evaluate(0.5).position.x, 2.25f, 1e-4f);
}

TEST_F(SplineTest, SampleFrameFacesAlongTheCurveWithThePointsUp) {
    Spline& s = Make(Bent(), Spline::Type::CatmullRom);
    for (double p : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(p);
        SplineSample a = s.Evaluate(p);
        // A short chord around p stands in for the true direction. Clamping both ends makes it
        // one-sided at 0 and 1, where half of it would fall off the curve.
        const Vector3 chord =
            s.Evaluate(std::min(p + 1e-4, 1.0)).position - s.Evaluate(std::max(p - 1e-4, 0.0)).position;
        EXPECT_GT(glm::dot(glm::normalize(chord), a.forward), 0.999f);
        ExpectNear(a.forward, a.rotation * Math::Forward(), 1e-5f);
        // The order of the cross product fixes the handedness: up +y and forward +z give right +x.
        ExpectNear(a.right, glm::cross(a.up, a.forward), 1e-5f);
        EXPECT_GT(a.up.y, 0.9f);  // normals are all +y; the path only bends gently out of plane
    }
    // Straight along +z with a normal tipped to +x: up is +x and right is -y.
    std::vector<SplinePoint> tipped = Points({{0, 0, 0}, {0, 0, 5}});
    for (auto& p : tipped) p.normal = {1, 0, 0};
    tipped[1].size = 3.0f;
    tipped[1].color = {0, 0, 0, 1};
    // Halfway, size is the mean of 1 and 3, and red the mean of 1 and 0.
    SplineSample t = Make(tipped).Evaluate(0.5);
    ExpectNear(t.up, {1, 0, 0});
    ExpectNear(t.right, {0, -1, 0});
    EXPECT_FLOAT_EQ(t.size, 2.0f);
    EXPECT_FLOAT_EQ(t.color.x, 0.5f);
}

TEST_F(SplineTest, TravelMovesByWorldDistanceAndClampsAtTheEnds) {
    Spline& s = Make(Uneven());
    EXPECT_NEAR(s.CalculateLength(), 11.0, 1e-6);
    EXPECT_NEAR(s.CalculateLength(0.5, 1.0), 10.0, 1e-6);
    using D = Spline::Direction;
    struct Case {
        double from;
        float distance;
        D direction;
        double expected;
    };
    // Starts are percents and moves are distances. From 0.75, at z = 6, going back 5.5 reaches z =
    // 0.5, half of the first segment and so percent 0.25. Moves past an end stop there.
    for (const Case& c :
         {Case{0.0, 1.0f, D::Forward, 0.5}, Case{0.5, 5.0f, D::Forward, 0.75}, Case{0.75, 5.5f, D::Backward, 0.25},
          Case{0.9, 100.0f, D::Forward, 1.0}, Case{0.1, 100.0f, D::Backward, 0.0}, Case{1.0, 3.0f, D::Forward, 1.0},
          Case{0.3, 0.0f, D::Backward, 0.3}}) {
        SCOPED_TRACE(c.from);
        EXPECT_NEAR(s.Travel(c.from, c.distance, c.direction), c.expected, 1e-6);
    }
}

// Points far beyond any level fill the distance table with inf or NaN: a search in it still ends
// inside the curve.
TEST_F(SplineTest, TravelOnASplineOfHugeCoordinatesStaysOnIt) {
    // Squared, 1e26 no longer fits a float. At 3e38 even the z difference between the last two
    // points, 6e38, overflows.
    for (float far : {1e26f, 3e38f}) {
        SCOPED_TRACE(far);
        Spline& s = Make(Points({{0, 0, 0}, {0, 0, far}, {0, far, far}, {far, far, -far}}));
        for (float distance : {0.5f, 1e10f, 1e30f}) {
            const double percent = s.Travel(0.0, distance);
            // Written as two comparisons joined by and, so NaN fails too: it compares false with
            // everything.
            EXPECT_TRUE(percent >= 0.0 && percent <= 1.0) << percent;
        }
    }
}

TEST_F(SplineTest, LengthsOnACurveMatchADensePolyline) {
    Spline& s = Make(Bent(), Spline::Type::CatmullRom);
    // Reference length as the sum of 20000 chords. A chord is no longer than its arc, so the sum
    // can fall a little short, within the tolerances used below.
    auto polyline = [&](double from, double to) {
        double length = 0.0;
        const int steps = 20000;
        for (int i = 0; i < steps; ++i)
            length += glm::length(s.Evaluate(from + (to - from) * (i + 1) / steps).position -
                                  s.Evaluate(from + (to - from) * i / steps).position);
        return length;
    };
    EXPECT_NEAR(s.CalculateLength(), polyline(0, 1), 1e-3);
    EXPECT_NEAR(s.CalculateLength(0.2, 0.65), polyline(0.2, 0.65), 1e-3);
    // Travelling a measured distance lands on the percent it was measured to, both ways.
    for (double p : {0.05, 0.3, 0.62, 0.99}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(s.Travel(0.0, float(polyline(0, p))), p, 1e-4);
        // Measured from p to the end and travelled back from 1, so the backward search is checked
        // against its own distance, not as the mirror of the forward one.
        EXPECT_NEAR(s.Travel(1.0, float(polyline(p, 1)), Spline::Direction::Backward), p, 1e-4);
    }
}

TEST_F(SplineTest, ProjectFindsTheNearestPointWithinTheRange) {
    Spline& corner = Make(Points({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}));
    struct Case {
        Vector3 point;
        double from, to;
        double percent;
        Vector3 position;
    };
    // The last two cases have their nearest point outside the range and must stop at its edge. At
    // 0.6 the second segment is a fifth done, hence x = 2.
    for (const Case& c : {Case{{-3, 0, 5}, 0, 1, 0.25, {0, 0, 5}}, Case{{5, 2, 13}, 0, 1, 0.75, {5, 0, 10}},
                          Case{{20, 0, 20}, 0, 1, 1.0, {10, 0, 10}}, Case{{0, 0, -4}, 0, 1, 0.0, {0, 0, 0}},
                          Case{{5, 0, 13}, 0, 0.5, 0.5, {0, 0, 10}}, Case{{-3, 0, 5}, 0.6, 1, 0.6, {2, 0, 10}}}) {
        SCOPED_TRACE(c.percent);
        SplineSample s = corner.Project(c.point, c.from, c.to);
        EXPECT_NEAR(s.percent, c.percent, 1e-5);
        ExpectNear(s.position, c.position);
    }

    // On a curve: never worse than a brute-force search over a dense sampling.
    Spline& curve = Make(Bent(), Spline::Type::CatmullRom);
    // A fixed seed keeps the points the same from run to run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 14.0f);
    for (int i = 0; i < 100; ++i) {
        const Vector3 point(coord(rng), coord(rng) * 0.3f, coord(rng));
        float brute = std::numeric_limits<float>::max();
        // The test is one-sided: the projection may beat the closest of these 3001 samples, as it
        // can land between them, but may not lose to it by more than the tolerance.
        for (int k = 0; k <= 3000; ++k)
            brute = std::min(brute, glm::length(curve.Evaluate(k / 3000.0).position - point));
        SplineSample s = curve.Project(point);
        EXPECT_LE(glm::length(s.position - point), brute + 1e-4f) << i;
        // The returned position and percent must describe the same place on the curve.
        ExpectNear(s.position, curve.Evaluate(s.percent).position, 1e-5f);
    }
}

TEST_F(SplineTest, EditsInWorldSpaceUnderAMovedRotatedScaledParent) {
    GameObject* parent = GameObject::Create("Stage");
    parent->GetTransform().SetPosition({5, 0, 0});
    parent->GetTransform().SetRotation(Math::Euler(0, 90, 0));  // local +z is world +x
    // The track has no offset of its own, so its world pose is the parent's: local (0, 0, 10)
    // comes out at x = 5 + 10 = 15.
    Spline& s = Make(Points({{0, 0, 0}, {0, 0, 10}}), Spline::Type::Linear, parent);

    ExpectNear(s.GetPoint(1).position, {15, 0, 0});
    ExpectNear(s.GetPoint(1, Space::Local).position, {0, 0, 10});
    SplineSample mid = s.Evaluate(0.5);
    ExpectNear(mid.position, {10, 0, 0});
    ExpectNear(mid.forward, {1, 0, 0});
    ExpectNear(s.Evaluate(0.5, Space::Local).position, {0, 0, 5});
    // The nearest point is at x = 12, which is 7 of 10 units along.
    EXPECT_NEAR(s.Project({12, 0, 3}).percent, 0.7, 1e-5);

    // Moving and scaling the parent carries the curve and its distances along, with no explicit rebuild.
    parent->GetTransform().SetPosition({5, 0, 7});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    ExpectNear(s.Evaluate(1.0).position, {25, 0, 7});
    // Distances are in world units, so the doubled scale turns 10 into 20, and travelling 5 covers
    // a quarter.
    EXPECT_NEAR(s.CalculateLength(), 20.0, 1e-4);
    EXPECT_NEAR(s.Travel(0.0, 5.0f), 0.25, 1e-5);
    EXPECT_NEAR(s.Project({15, 3, 0}).percent, 0.5, 1e-5);

    // Points given in world space are stored relative to the parent.
    const uint64_t version = s.Version();
    s.SetPoint(1, SplinePoint({5, 0, 47}), Space::World);
    // From the parent, the point is 40 away along world z. Undoing the yaw turns that into local
    // -x, and undoing the scale halves it, giving -20.
    ExpectNear(s.GetPoint(1, Space::Local).position, {-20, 0, 0});
    s.SetPoints(Points({{5, 0, 7}, {5, 0, 17}, {5, 10, 17}}), Space::World);
    s.RebuildImmediate();
    EXPECT_GT(s.Version(), version);
    ASSERT_EQ(s.PointCount(), 3u);
    ExpectNear(s.GetPoints(Space::Local)[2].position, {-5, 5, 0});
    EXPECT_NEAR(s.CalculateLength(), 20.0, 1e-4);
    // Two world legs of 10 each: 15 units end halfway through the second.
    EXPECT_NEAR(s.Travel(0.0, 15.0f), 0.75, 1e-5);

    // A world-space spline ignores its transform.
    s.SetSpace(Space::World);
    ExpectNear(s.Evaluate(1.0).position, {-5, 5, 0});  // the stored numbers, as they are
    // Three points are stored, so index 3 is the first one out of range. Reading and writing both
    // throw instead of clamping or appending.
    EXPECT_THROW(s.GetPoint(3), InvalidOperationException);
    EXPECT_THROW(s.SetPoint(3, SplinePoint()), InvalidOperationException);
}

TEST_F(SplineTest, EditsRebuildTheDistanceTable) {
    Spline& s = Make(Uneven());
    EXPECT_NEAR(s.CalculateLength(), 11.0, 1e-6);
    // GetPoint hands out a copy to edit; the change takes effect through SetPoint.
    SplinePoint end = s.GetPoint(2, Space::Local);
    end.position.z = 21;
    s.SetPoint(2, end, Space::Local);
    EXPECT_NEAR(s.CalculateLength(), 21.0, 1e-6);  // lazily on the next read
    end.size = 0;
    s.SetPoint(2, end, Space::Local);
    s.RebuildImmediate();
    // The second segment is now 20 long, so 11 units cover the first one and half of it. A table
    // kept from before the edits would end at 11 and answer 1.0.
    EXPECT_NEAR(s.Travel(0.0, 11.0f), 0.75, 1e-6);
    EXPECT_FLOAT_EQ(s.Evaluate(1.0).size, 0.0f);
}

TEST_F(SplineTest, DegenerateSplines) {
    // With no points there is no position to return, so Evaluate throws, whereas Travel hands back
    // its starting percent and the length is 0.
    Spline& empty = Make({});
    EXPECT_THROW(empty.Evaluate(0.5), InvalidOperationException);
    EXPECT_EQ(empty.Travel(0.4, 3.0f), 0.4);
    EXPECT_EQ(empty.CalculateLength(), 0.0);

    Spline& single = Make(Points({{1, 2, 3}}));
    // A single point answers for whatever percent is asked, and there is no length to travel
    // along.
    ExpectNear(single.Evaluate(0.7).position, {1, 2, 3});
    ExpectNear(single.Project({9, 9, 9}).position, {1, 2, 3});
    EXPECT_EQ(single.Travel(0.0, 3.0f), 0.0);

    // Repeated points have no derivative: the frame still faces along the path.
    Spline& repeated = Make(Points({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}), Spline::Type::CatmullRom);
    ExpectNear(repeated.Evaluate(0.0).forward, {1, 0, 0});
}

TEST_F(SplineTest, LoadsFromData) {
    ComponentRegistry registry;
    RegisterSplineComponents(registry);
    RegisterRenderComponents(registry);  // spline meshes draw, so they register with the renderers
    EXPECT_TRUE(registry.Has("SplineMesh"));
    auto component = registry.Create("Spline");
    // The registry hands back a base pointer, and the cast confirms which type the name produced.
    // The component stays owned by the smart pointer, so s must not outlive it.
    auto* s = dynamic_cast<Spline*>(component.get());
    ASSERT_NE(s, nullptr);

    // Points come in two forms, a bare position or an object with more fields. The first and last
    // use the short form and take the defaults for the rest.
    const json fields = json::parse(R"({
        "points": [[0, 0, 0], {"position": [0, 0, 5], "size": 0, "normal": [1, 0, 0], "color": [1, 0, 0, 1]}, [3, 0, 5]],
        "curve": "Linear", "closed": true, "space": "World"
    })");
    JsonFieldReader({JsonFieldLayer{&fields, DataSite{"level.json", "/components/0"}, nullptr}}).ReadInto(*s);
    ASSERT_EQ(s->PointCount(), 3u);
    EXPECT_EQ(s->GetType(), Spline::Type::Linear);
    EXPECT_TRUE(s->IsClosed());
    EXPECT_EQ(s->GetSpace(), Space::World);
    // Read in world space, which here equals the stored numbers because the spline itself was
    // loaded as a world-space one.
    const SplinePoint p = s->GetPoint(1);
    EXPECT_EQ(p.size, 0.0f);
    ExpectNear(p.normal, {1, 0, 0});
    EXPECT_EQ(s->GetPoint(0), SplinePoint({0, 0, 0}));
    // The closed loop counts its return leg too: 5, then 3, then from (3, 0, 5) back to the
    // origin, the root of 9 + 25.
    EXPECT_NEAR(s->CalculateLength(), 5 + 3 + std::sqrt(34.0), 1e-5);

    // An unknown curve name, a position with two numbers and a point object without its position
    // key: bad data must raise an error, not fall back to defaults.
    for (const char* bad :
         {R"({"curve": "Hermite"})", R"({"points": [[0, 0]]})", R"({"points": [{"pos": [0, 0, 0]}]})"}) {
        SCOPED_TRACE(bad);
        const json j = json::parse(bad);
        EXPECT_THROW(JsonFieldReader({JsonFieldLayer{&j, DataSite{"level.json", ""}, nullptr}}).ReadInto(*s),
                     DataError);
    }
}
