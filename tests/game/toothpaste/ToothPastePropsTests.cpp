/*
 * Checks how a strip of paste is eaten, laid out and grown. ProcessPoints sets the size of spline
 * points within a sphere to zero and reports each through a callback, DetalizePoints replaces the
 * designed points with evenly spaced ones along the guide, and Animate moves the mesh's clip end
 * from 0 to 1 with a tween. The tests follow the paste spline and its mesh side by side, since a
 * change to the points must also reach the mesh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/toothpaste/ToothPasteProps.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"
#include "platform/tween/TweenManager.h"

using namespace Varnik;
using Engine::GameObject;
using Engine::Space;
using Engine::SplinePoint;
using Engine::Vector3;

namespace {

// A strip placed away from the origin, so that local and world points differ: a straight guide
// along +z, 10 units long, and a paste spline with a mesh.
struct StripScene : ::testing::Test {
    static constexpr Vector3 Origin{3, 0, 5};

    Engine::Scene scene;
    // Objects are created without naming a scene, so the scope has to be in place before the
    // constructor body runs. Each scope is declared after the object it points to and therefore
    // ends before that object is destroyed.
    Engine::Current<Engine::Scene>::Scope sceneScope{&scene};
    Engine::Tweens::TweenManager tweens;
    Engine::Current<Engine::Tweens::TweenManager>::Scope tweensScope{&tweens};
    ToothPasteProps* strip = nullptr;
    Engine::Spline* paste = nullptr;
    Engine::SplineMesh* mesh = nullptr;

    StripScene() {
        auto* root = GameObject::Create("Strip");
        root->GetTransform().SetPosition(Origin);
        strip = root->AddComponent<ToothPasteProps>();
        auto* border = GameObject::Create("Border", root)->AddComponent<Engine::Spline>();
        border->SetType(Engine::Spline::Type::Linear);
        border->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 10})}, Space::Local);
        auto* pasteObject = GameObject::Create("Paste", root);
        paste = pasteObject->AddComponent<Engine::Spline>();
        paste->SetType(Engine::Spline::Type::Linear);
        mesh = pasteObject->AddComponent<Engine::SplineMesh>();
        strip->_borderSpline = border;
        strip->_pasteSpline = paste;
        strip->_pasteSplineMesh = mesh;
    }

    // Paste points at these local z, on the strip's centre line.
    void Lay(std::vector<float> zs) {
        std::vector<SplinePoint> points;
        for (float z : zs) points.emplace_back(Vector3(0, 0, z));
        paste->SetPoints(points, Space::Local);
    }
    std::vector<float> Sizes() const {
        std::vector<float> out;
        for (auto& p : paste->GetPoints(Space::Local)) out.push_back(p.size);
        return out;
    }
    // Takes a centre in strip space and returns how often the callback ran. Adding Origin is
    // enough to get the world point because the strip is moved but neither turned nor scaled.
    int Process(Vector3 localCentre, float radius) {
        int eaten = 0;
        strip->ProcessPoints(Origin + localCentre, radius, [&] { ++eaten; });
        return eaten;
    }
};

}  // namespace

TEST_F(StripScene, EatsPointsInsideTheSphereOnceAndRebuildsOnlyWhenSomethingWasEaten) {
    Lay({0, 1, 2, 3, 4});
    // Starts from a built mesh, so that a later dirty flag or version step can come only from
    // ProcessPoints.
    mesh->Rebuild();
    // The rows share one strip and their order matters, as `sizes` carries over. In the last row
    // points 3 and 4 lie sqrt(0.3² + 0.5²) = 0.583 from the centre, just within the radius of 0.6.
    struct Case {
        Vector3 centre;
        float radius;
        int eaten;
        std::vector<float> sizes;
    } cases[] = {
        {{0, 0, -5}, 1.0f, 0, {1, 1, 1, 1, 1}},     // nothing in reach
        {{0, 0, 1}, 1.0f, 3, {0, 0, 0, 1, 1}},      // exactly the radius away counts
        {{0, 0, 1}, 1.0f, 0, {0, 0, 0, 1, 1}},      // eaten points never count again
        {{0, 0, 4.5f}, 0.49f, 0, {0, 0, 0, 1, 1}},  // a little further does not
        {{0, 0.3f, 3.5f}, 0.6f, 2, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const uint64_t builds = mesh->MeshVersion();
        SCOPED_TRACE(testing::Message() << "centre z " << c.centre.z << " radius " << c.radius);
        EXPECT_EQ(Process(c.centre, c.radius), c.eaten);
        EXPECT_EQ(Sizes(), c.sizes);
        // One rebuild per call, however many points went: the row that eats three still raises the
        // version by one.
        EXPECT_EQ(mesh->MeshVersion() - builds, c.eaten > 0 ? 1u : 0u);
        EXPECT_FALSE(mesh->IsDirty());  // a step that ate nothing touched nothing
    }
    // An eaten point keeps its place.
    EXPECT_EQ(paste->GetPoint(1, Space::Local).position, Vector3(0, 0, 1));
}

TEST_F(StripScene, DetalizeLaysPointsAlongTheGuideOnceFromItsStart) {
    Lay({0, 1});
    // Switched off first, so the check at the end shows that DetalizePoints turns the mesh object
    // on.
    mesh->GetGameObject().SetActive(false);
    strip->DetalizePoints(0.52f);
    auto points = paste->GetPoints(Space::World);
    // A share of 0.52 covers 5.2 of the guide's 10 units. Points 0.5 apart from z 0 to z 5 make
    // 11, and the next, at 5.5, would lie beyond the share.
    ASSERT_EQ(points.size(), 11u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].position.z, Origin.z + 0.5f * float(i), 1e-3f) << i;
        EXPECT_NEAR(points[i].position.x, Origin.x, 1e-4f);
        EXPECT_EQ(points[i].size, 1.0f);
    }
    EXPECT_TRUE(mesh->GetGameObject().ActiveSelf());
    EXPECT_FALSE(mesh->IsDirty());

    strip->DetalizePoints(1.0f);  // only the first call counts
    EXPECT_EQ(paste->PointCount(), 11u);
}

TEST_F(StripScene, DetalizeWithNoShareKeepsTheDesignedPointsForGood) {
    Lay({0, 1});
    // A zero share still uses up the one call that counts, so the 0.5 below changes nothing.
    strip->DetalizePoints(0.0f);
    strip->DetalizePoints(0.5f);
    EXPECT_EQ(paste->PointCount(), 2u);
    EXPECT_TRUE(strip->WasDetalized());
}

TEST_F(StripScene, AnimateGrowsTheMeshFromNothingToTheWholeStrip) {
    strip->Animate(1.0f);  // no points: nothing to grow
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    Lay({0, 1, 2});
    strip->Animate(1.0f);
    // The clip end drops to 0 within the call, before a tween update, so the full strip doesn't
    // show for a frame.
    EXPECT_EQ(mesh->ClipTo(), 0.0);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(mesh->ClipTo(), 0.5, 1e-4);  // linear
    EXPECT_FALSE(mesh->IsDirty());
    // 0.5 + 0.6 = 1.1 s overshoots the one-second tween; the clip must stop at exactly 1 and the
    // tween be gone.
    tweens.Update(0.6f, 0.6f);
    EXPECT_EQ(mesh->ClipTo(), 1.0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
