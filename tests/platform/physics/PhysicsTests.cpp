#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/Scene.h"

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

// Logs "<own name> <phase> <other collider's object name>".
struct Probe : Component {
    std::function<void(Collider&)> onEnter;
    void Log(const char* phase, Collider& other) {
        if (g_log) g_log->push_back(GetGameObject().Name() + " " + phase + " " + other.GetGameObject().Name());
    }
    void OnTriggerEnter(Collider& other) override {
        Log("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Log("Stay", other); }
    void OnTriggerExit(Collider& other) override { Log("Exit", other); }
};

// Every case runs on each backend the build has: they must route contacts the same way.
class PhysicsTest : public ::testing::TestWithParam<PhysicsWorld::Backend> {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    std::vector<std::string> StepLog() {
        log.clear();
        physics.Step();
        return log;
    }

    template <class C>
    C* Volume(const std::string& name, const Vector3& position, bool trigger = true) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<Probe>();
        C* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }

    // A moving sphere with a body, like the character or a bullet.
    SphereCollider* Mover(const std::string& name, const Vector3& position, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<Probe>();
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }

    std::vector<std::string> log;
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    PhysicsWorld physics{GetParam()};
    Current<PhysicsWorld>::Scope physicsScope{&physics};
};

using Log = std::vector<std::string>;

std::vector<PhysicsWorld::Backend> Backends() {
    std::vector<PhysicsWorld::Backend> all;
    for (auto b : {PhysicsWorld::Backend::Bullet, PhysicsWorld::Backend::Triggers})
        if (PhysicsWorld::Has(b)) all.push_back(b);
    return all;
}

}  // namespace

namespace Engine {
void PrintTo(PhysicsWorld::Backend b, std::ostream* os) {
    *os << (b == PhysicsWorld::Backend::Bullet ? "Bullet" : "Triggers");
}
}  // namespace Engine

INSTANTIATE_TEST_SUITE_P(Backends, PhysicsTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(BoundsTest, QueriesIncludeTheSurface) {
    Bounds b({1, 0, 0}, {2, 4, 6});  // x 0..2, y -2..2, z -3..3
    EXPECT_EQ(b.Min(), Vector3(0, -2, -3));
    EXPECT_EQ(b.Max(), Vector3(2, 2, 3));
    EXPECT_EQ(b.Extents(), Vector3(1, 2, 3));

    struct Case {
        Vector3 p;
        bool inside;
        Vector3 closest;
    };
    for (const Case& c : std::vector<Case>{
             {{1, 0, 0}, true, {1, 0, 0}},
             {{2, 2, 3}, true, {2, 2, 3}},      // a corner
             {{5, 0, 0}, false, {2, 0, 0}},     // beside a face
             {{-1, 9, -9}, false, {0, 2, -3}},  // beyond a corner
         }) {
        EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(b.ClosestPoint(c.p), c.closest);
    }

    EXPECT_TRUE(b.Intersects(Bounds({3, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({3.1f, 0, 0}, {2, 2, 2})));
    Bounds grown = b;
    grown.Encapsulate(Vector3(-4, 0, 0));
    grown.Encapsulate(Bounds({0, 5, 0}, {2, 2, 2}));
    EXPECT_EQ(grown.Min(), Vector3(-4, -2, -3));
    EXPECT_EQ(grown.Max(), Vector3(2, 6, 3));
}

TEST_P(PhysicsTest, ColliderBoundsAndClosestPointFollowTheTransform) {
    // Sphere: radius 1 scaled by the largest axis (3), centre offset in local space.
    auto* sphere = Volume<SphereCollider>("S", {10, 0, 0});
    sphere->radius = 1;
    sphere->center = {0, 1, 0};
    sphere->GetTransform().SetLocalScale({1, 3, 2});
    EXPECT_FLOAT_EQ(sphere->WorldRadius(), 3);
    EXPECT_EQ(sphere->GetBounds(), Bounds({10, 3, 0}, {6, 6, 6}));

    // Box 2 x 2 x 4 turned 90 degrees about y: its long side lies along x.
    auto* box = Volume<BoxCollider>("B", {0, 0, 0});
    box->size = {2, 2, 4};
    box->GetTransform().SetEulerAngles({0, 90, 0});
    Bounds bb = box->GetBounds();
    EXPECT_NEAR(bb.Extents().x, 2, 1e-5);
    EXPECT_NEAR(bb.Extents().z, 1, 1e-5);

    struct Case {
        Collider* c;
        Vector3 p;
        Vector3 expected;
    };
    for (const Case& c : std::vector<Case>{
             {sphere, {10, 4, 0}, {10, 4, 0}},   // inside: the point itself
             {sphere, {10, 10, 0}, {10, 6, 0}},  // above: on the surface
             {box, {1.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}},
             {box, {5, 0, 0}, {2, 0, 0}},  // along the turned long side
             {box, {0, 0, 5}, {0, 0, 1}},
             {box, {5, 5, 5}, {2, 1, 1}},
         }) {
        Vector3 got = c.c->ClosestPoint(c.p);
        EXPECT_NEAR(glm::distance(got, c.expected), 0, 1e-5) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST_P(PhysicsTest, MovingSphereEntersStaysAndExitsBoxesAndSpheres) {
    // The mover (radius 0.5) steps 0.25 along z each step from z = -3.
    // Box of depth 2 at z = 0: overlaps while |z| <= 1.5. Sphere of radius 1 at z = 0: |z| <= 1.5.
    struct Case {
        const char* name;
        bool box;
    };
    for (const Case& c : {Case{"Box", true}, Case{"Ball", false}}) {
        SCOPED_TRACE(c.name);
        Collider* target;
        if (c.box) {
            auto* b = Volume<BoxCollider>(c.name, {0, 0, 0});
            b->size = {2, 2, 2};
            target = b;
        } else {
            auto* s = Volume<SphereCollider>(c.name, {0, 0, 0});
            s->radius = 1;
            target = s;
        }
        SphereCollider* mover = Mover("M", {0, 0, -3});
        Rigidbody* body = mover->AttachedRigidbody();
        ASSERT_NE(body, nullptr);

        std::vector<int> enters, stays, exits;
        for (int step = 0; step <= 24; ++step) {
            float z = -3 + 0.25f * step;
            body->MovePosition({0, 0, z});
            for (const std::string& line : StepLog()) {
                std::string prefix = std::string("M ");
                if (line == prefix + "Enter " + c.name) enters.push_back(step);
                if (line == prefix + "Stay " + c.name) stays.push_back(step);
                if (line == prefix + "Exit " + c.name) exits.push_back(step);
            }
            if (step == 12) {
                // Both sides hear about it, in the same order every step.
                EXPECT_EQ(log, (Log{std::string(c.name) + " Stay M", "M Stay " + std::string(c.name)}));
            }
        }
        // z = -1.5 at step 6, +1.5 at step 18 (touching counts), gone at step 19.
        EXPECT_EQ(enters, std::vector<int>{6});
        ASSERT_EQ(stays.size(), 13u);
        EXPECT_EQ(stays.front(), 6);
        EXPECT_EQ(stays.back(), 18);
        EXPECT_EQ(exits, std::vector<int>{19});
        scene.DestroyImmediate(&target->GetGameObject());
        scene.DestroyImmediate(&mover->GetGameObject());
    }
}

TEST_P(PhysicsTest, RotatedBoxMatchesTheExactOverlap) {
    // A thin plank turned 45 degrees: its world bounding box is much larger than the plank, so
    // many of these spots overlap the bounds but not the plank.
    auto* plank = Volume<BoxCollider>("Plank", {0, 0, 0});
    plank->size = {6, 1, 0.5f};
    plank->GetTransform().SetEulerAngles({0, 45, 0});
    SphereCollider* mover = Mover("M", {0, 0, 0}, 0.3f);

    int overlaps = 0, misses = 0;
    for (float x = -3; x <= 3; x += 0.37f)
        for (float z = -3; z <= 3; z += 0.41f) {
            Vector3 p(x, 0.2f, z);
            float gap = glm::distance(plank->ClosestPoint(p), p) - 0.3f;
            if (std::fabs(gap) < 1e-3f) continue;  // too close to call either way
            mover->AttachedRigidbody()->MovePosition(p);
            physics.Step();
            bool expected = gap < 0;
            EXPECT_EQ(physics.OverlapCount() == 1, expected) << x << "," << z;
            (expected ? overlaps : misses)++;
        }
    EXPECT_GT(overlaps, 10);
    EXPECT_GT(misses, 10);
}

TEST_P(PhysicsTest, TurnedBoxesMeetOnlyWhereTheyReallyOverlap) {
    // A cube turned 45 degrees about z (edges along z) on a body, another turned 45 degrees about
    // x (edges along x) above it. Both reach 0.707 along y, so they part at a height of 1.414;
    // below 1.9 none of the six face normals separates them, only the crossing of the edges.
    // The pair leans 30 degrees, so that their world bounding boxes still meet when they part.
    struct Case {
        float height;
        float scale;
        bool touching;
    };
    for (const Case& c : std::vector<Case>{
             {1.35f, 1.0f, true},
             {1.5f, 1.0f, false},
             {1.5f, 1.2f, true},  // scaled up, it reaches 0.849
             {1.6f, 1.2f, false},
         }) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", scale " << c.scale);
        GameObject* pair = GameObject::Create("Pair");
        pair->GetTransform().SetEulerAngles({0, 0, 30});
        GameObject* mover = GameObject::Create("M", pair);
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        mover->AddComponent<BoxCollider>();
        mover->GetTransform().SetLocalEulerAngles({0, 0, 45});
        GameObject* lid = GameObject::Create("Lid", pair);
        lid->AddComponent<BoxCollider>()->isTrigger = true;
        lid->GetTransform().SetLocalPosition({0, c.height, 0});
        lid->GetTransform().SetLocalEulerAngles({45, 0, 0});
        lid->GetTransform().SetLocalScale(Vector3(c.scale));
        physics.Step();
        EXPECT_EQ(physics.OverlapCount(), c.touching ? 1u : 0u);
        scene.DestroyImmediate(pair);
    }
}

TEST_P(PhysicsTest, SphereInsideABoxStaysEveryStep) {
    auto* room = Volume<BoxCollider>("Room", {0, 0, 0});
    room->size = {10, 10, 10};
    Mover("M", {1, 1, 1});
    EXPECT_EQ(StepLog(), (Log{"Room Enter M", "M Enter Room", "Room Stay M", "M Stay Room"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StepLog(), (Log{"Room Stay M", "M Stay Room"}));
}

TEST_P(PhysicsTest, PairsNeedABodyAndATrigger) {
    // Overlapping triggers without bodies never pair; nor do two solid volumes with bodies.
    Volume<BoxCollider>("A", {0, 0, 0});
    Volume<SphereCollider>("B", {0, 0, 0});
    SphereCollider* solid = Mover("Solid", {5, 0, 0});
    SphereCollider* other = Mover("Other", {5, 0, 0.5f});
    EXPECT_TRUE(StepLog().empty());
    EXPECT_EQ(physics.OverlapCount(), 0u);

    // Made a trigger, the pair of bodies reports.
    other->isTrigger = true;
    EXPECT_EQ(StepLog(), (Log{"Solid Enter Other", "Other Enter Solid", "Solid Stay Other", "Other Stay Solid"}));
    (void)solid;
}

TEST_P(PhysicsTest, DisablingDeactivatingOrDestroyingMidOverlapExitsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Collider&)> leave;
        std::function<void(Collider&)> back;
    };
    std::vector<Case> cases{
        {"disable", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
        {"deactivate", [](Collider& c) { c.GetGameObject().SetActive(false); },
         [](Collider& c) { c.GetGameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gate = Volume<BoxCollider>("Gate", {0, 0, 0});
        SphereCollider* mover = Mover("M", {0, 0, 0});
        physics.Step();
        physics.Step();
        log.clear();
        c.leave(*gate);
        EXPECT_EQ(log, (Log{"Gate Exit M", "M Exit Gate"}));
        EXPECT_TRUE(StepLog().empty());
        c.back(*gate);
        // Back in the world it registers anew, after the mover.
        EXPECT_EQ(StepLog(), (Log{"M Enter Gate", "Gate Enter M", "M Stay Gate", "Gate Stay M"}));
        scene.DestroyImmediate(&gate->GetGameObject());
        scene.DestroyImmediate(&mover->GetGameObject());
    }

    // Destroy takes effect at the end of the frame: until then the pair still stays.
    auto* gate = Volume<BoxCollider>("Gate", {0, 0, 0});
    Mover("M", {0, 0, 0});
    physics.Step();
    Destroy(&gate->GetGameObject());
    EXPECT_EQ(StepLog(), (Log{"Gate Stay M", "M Stay Gate"}));
    log.clear();
    scene.FlushDestroyed();
    EXPECT_EQ(log, (Log{"Gate Exit M", "M Exit Gate"}));
    EXPECT_TRUE(StepLog().empty());
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_P(PhysicsTest, CallbacksMayDestroyTheOtherObjectAtOnce) {
    // A bullet enters two teeth in one step; the first tooth destroys it on the spot.
    auto* first = Volume<BoxCollider>("First", {0, 0, 0});
    Volume<BoxCollider>("Second", {0, 0, 0.5f});
    SphereCollider* bullet = Mover("Bullet", {0, 0, 0.25f});
    first->GetComponent<Probe>()->onEnter = [this](Collider& other) { scene.DestroyImmediate(&other.GetGameObject()); };
    // The bullet never heard Enter, so it hears no Exit; Second is never entered at all.
    EXPECT_EQ(StepLog(), (Log{"First Enter Bullet", "First Exit Bullet"}));
    EXPECT_EQ(physics.OverlapCount(), 0u);
    EXPECT_TRUE(StepLog().empty());
    (void)bullet;

    // Disabling a volume from inside its own Enter: the later Stay is skipped, Exit sent once.
    auto* third = Volume<BoxCollider>("Third", {0, 0, 10});
    third->GetComponent<Probe>()->onEnter = [third](Collider&) { third->SetEnabled(false); };
    Mover("M", {0, 0, 10});
    EXPECT_EQ(StepLog(), (Log{"Third Enter M", "Third Exit M"}));

    // The mover registered first this time: it enters, then the volume, which ends the pair.
    Mover("N", {0, 0, 20});
    auto* fourth = Volume<BoxCollider>("Fourth", {0, 0, 20});
    fourth->GetComponent<Probe>()->onEnter = [fourth](Collider&) { fourth->SetEnabled(false); };
    EXPECT_EQ(StepLog(), (Log{"N Enter Fourth", "Fourth Enter N", "N Exit Fourth", "Fourth Exit N"}));
}

TEST_P(PhysicsTest, BodiesMoveAtTheNextStepAndOwnTheirChildrensVolumes) {
    // A body on the parent, its sphere on a child: the body's object hears the contacts too.
    GameObject* character = GameObject::Create("Character");
    character->AddComponent<Probe>();
    auto* body = character->AddComponent<Rigidbody>();
    GameObject* child = GameObject::Create("Sphere", character);
    child->AddComponent<Probe>();
    auto* sphere = child->AddComponent<SphereCollider>();
    EXPECT_EQ(sphere->AttachedRigidbody(), body);
    Volume<BoxCollider>("Strip", {0, 0, 5});

    body->MovePosition({0, 0, 5});
    EXPECT_EQ(character->GetTransform().Position(), Vector3(0, 0, 0));  // not yet
    Log first = StepLog();
    EXPECT_EQ(character->GetTransform().Position(), Vector3(0, 0, 5));
    EXPECT_EQ(first, (Log{"Sphere Enter Strip", "Character Enter Strip", "Strip Enter Sphere", "Sphere Stay Strip",
                          "Character Stay Strip", "Strip Stay Sphere"}));

    // Without its body the sphere is just another volume: the contact ends at once.
    log.clear();
    body->SetEnabled(false);
    EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
    EXPECT_EQ(log, (Log{"Sphere Exit Strip", "Character Exit Strip", "Strip Exit Sphere"}));
    EXPECT_TRUE(StepLog().empty());
}

TEST_P(PhysicsTest, OnlyMovedVolumesAreSynced) {
    GameObject* row = GameObject::Create("Row");
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("V", row);
        go->GetTransform().SetLocalPosition({float(i) * 2, 0, 0});
        go->AddComponent<BoxCollider>()->isTrigger = true;
    }
    SphereCollider* mover = Mover("M", {0, 0, -5});
    physics.Step();
    mover->AttachedRigidbody()->MovePosition({0, 0, -4});
    physics.Step();
    EXPECT_EQ(physics.LastSyncCount(), 1u);
    physics.Step();
    EXPECT_EQ(physics.LastSyncCount(), 0u);

    // Moving the parent moves every volume under it, and they are found where they went.
    row->GetTransform().SetPosition({0, 0, -4});
    physics.Step();
    EXPECT_EQ(physics.LastSyncCount(), 50u);
    EXPECT_EQ(physics.OverlapCount(), 1u);

    // A size edit counts as a change too.
    mover->radius = 3;
    physics.Step();
    EXPECT_EQ(physics.LastSyncCount(), 1u);
    EXPECT_EQ(physics.OverlapCount(), 2u);
}

TEST_P(PhysicsTest, RestingVolumesFollowTheirAncestorsThroughReparentingAndDestruction) {
    GameObject* level = GameObject::Create("Level");
    std::vector<GameObject*> props;
    for (int i = 0; i < 4; ++i) {
        GameObject* prop = GameObject::Create("Prop", level);
        prop->GetTransform().SetLocalPosition({float(i) * 10, 0, 0});
        GameObject::Create("View", prop);  // moving views don't make volumes re-read
        prop->AddComponent<BoxCollider>()->isTrigger = true;
        props.push_back(prop);
    }
    GameObject* other = GameObject::Create("Other");
    Mover("M", {0, 0, 50});
    physics.Step();
    auto syncedAfterStep = [this] {
        physics.Step();
        return physics.LastSyncCount();
    };

    props[0]->GetChild(0)->GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(syncedAfterStep(), 0u);
    level->GetTransform().SetPosition({0, 0, 50});
    EXPECT_EQ(syncedAfterStep(), 4u);
    EXPECT_EQ(physics.OverlapCount(), 1u);

    // A volume moved to another parent follows that parent from then on, and not the old one.
    props[0]->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_EQ(syncedAfterStep(), 1u);
    EXPECT_EQ(physics.OverlapCount(), 0u);
    other->GetTransform().SetPosition({0, 0, 50});
    EXPECT_EQ(syncedAfterStep(), 1u);
    EXPECT_EQ(physics.OverlapCount(), 1u);

    // A destroyed volume leaves nothing behind; one moved and destroyed within a step is no harm.
    Destroy(props[1]);
    scene.FlushDestroyed();
    props[2]->GetTransform().SetLocalPosition({0, 5, 0});
    scene.DestroyImmediate(props[2]);
    level->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(syncedAfterStep(), 1u);

    // A later size edit of a resting volume is read once it is marked.
    auto* box = other->GetChild(0)->GetComponent<BoxCollider>();
    box->size = {1, 1, 30};
    box->MarkDirty();
    EXPECT_EQ(syncedAfterStep(), 1u);
}

TEST(PhysicsRegistryTest, RegistersTheDataNames) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    EXPECT_NE(dynamic_cast<SphereCollider*>(registry.Create("SphereCollider").get()), nullptr);
    EXPECT_NE(dynamic_cast<BoxCollider*>(registry.Create("BoxCollider").get()), nullptr);
    EXPECT_NE(dynamic_cast<Rigidbody*>(registry.Create("Rigidbody").get()), nullptr);
}
