/*
 * Runs a real Scene through object lifecycles, frame phases, hierarchy lookups and transforms, and
 * checks what comes out. Small components append a line to a shared log from their callbacks, and
 * tests compare the whole log, so a missing, extra or misplaced call fails alike. The fixture
 * points the global log pointer at its own vector for the length of a test and makes its scene
 * current, which is where created objects go. Destruction is completed by FlushDestroyed, so the
 * order of phase calls within a frame matters to the expected logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

using namespace Engine;

namespace {

// Set between SetUp and TearDown and null otherwise. Components reach the fixture's log through it
// because they hold no link to the fixture.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Log(const char* what) {
        // The fixture's scene is destroyed after TearDown has cleared the pointer, so a callback
        // arriving that late must find it null and write nothing.
        if (g_log) g_log->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    // The mask covers the per-frame calls. Awake, OnEnable, OnDisable and OnDestroy arrive without
    // being listed in it.
    uint8_t FrameCalls() const override { return StartCall | UpdateCall; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

struct Other : Component {};

// Each takes one frame phase and logs it; Quiet takes none.
struct UpdateOnly : Component {
    std::string tag;
    explicit UpdateOnly(std::string t) : tag(std::move(t)) {}
    // Writes without a null check, so frames may run only while a test has the log set.
    void Update() override { g_log->push_back(tag + ":U"); }
    uint8_t FrameCalls() const override { return UpdateCall; }
};
struct LateOnly : Component {
    void LateUpdate() override { g_log->push_back("late:L"); }
    uint8_t FrameCalls() const override { return LateUpdateCall; }
};
struct FixedOnly : Component {
    void FixedUpdate() override { g_log->push_back("fixed:F"); }
    uint8_t FrameCalls() const override { return FixedUpdateCall; }
};
struct Quiet : Component {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // The flush comes last, so an object destroyed earlier still gets this frame's Update.
    void Frame() {
        scene.RunUpdate();
        scene.FlushDestroyed();
    }
    std::vector<std::string> log;
    Scene scene;
    Current<Scene>::Scope scope{&scene};
};

}  // namespace

TEST_F(SceneTest, LifecycleRunsInOrderAndDestroyWaitsForEndOfFrame) {
    auto* go = GameObject::Create("A");
    // A Ref turns false once its component is destroyed; a raw pointer could not be asked.
    Ref<Probe> probe = go->AddComponent<Probe>("a");
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
    log.clear();

    Destroy(go);
    EXPECT_TRUE(probe);  // still there until the end of the frame
    // Runs the update without the flush, to show that the pending object is still updated and that
    // Start is not repeated.
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update"}));
    scene.FlushDestroyed();
    EXPECT_FALSE(probe);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, InactiveObjectsWaitForActivationAndDeferredAwakeWaitsForTheBatch) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent);
    // The child itself is active, but its inactive parent holds back both Awake and OnEnable.
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    log.clear();

    scene.BeginDeferAwake();
    auto* d = GameObject::Create("D");
    d->AddComponent<Probe>("d");
    EXPECT_TRUE(log.empty());
    // Deferral holds back Awake and OnEnable together, and the closing call delivers them in the
    // usual order.
    scene.EndDeferAwake();
    EXPECT_EQ(log, (std::vector<std::string>{"d:Awake", "d:OnEnable"}));
}

TEST_F(SceneTest, LookupsFollowHierarchyOrder) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* a1 = GameObject::Create("A1", a);
    auto* b = GameObject::Create("B", root);
    // Added in the order a1, b, a on purpose: the results below must come parent first, then its
    // children, then the next sibling, whatever the order of adding.
    auto* pa1 = a1->AddComponent<Probe>("a1");
    auto* pb = b->AddComponent<Probe>("b");
    auto* pa = a->AddComponent<Probe>("a");
    auto all = root->GetComponentsInChildren<Probe>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], pa);
    EXPECT_EQ(all[1], pa1);
    EXPECT_EQ(all[2], pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa);
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), pa1);
    EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
    a->SetActive(false);
    // Switching A off hides A1 beneath it as well, so B's component is the first one left. Passing
    // true brings the inactive ones back.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa);
    EXPECT_EQ(root->Find("A/A1"), a1);
    // Two steps up lead from A1 through A to Root, and from there down to B.
    EXPECT_EQ(a1->Find("../../B"), b);
}

TEST_F(SceneTest, WorldPoseFollowsParentAndReparentingKeepsIt) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Math::Euler(0, 90, 0));
    // A yaw of 90 degrees turns local +z into world +x, so the child lands at 10 + 1 = 11 on x and
    // 0 on z.
    child->GetTransform().SetLocalPosition({0, 0, 1});
    Vector3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    Vector3 f = child->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Detaching must rewrite the local pose to keep the world one: x stays 11 and the yaw stays
    // 90, now with no parent supplying them.
    child->GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().x, 11, 1e-5);
    EXPECT_NEAR(child->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

// The written-out local matrix and the affine chain product give exactly the numbers of the full
// matrix products (the picture is drawn from them).
TEST_F(SceneTest, LocalAndWorldMatricesAreTheFullProductsToTheBit) {
    struct Pose {
        Vector3 position, euler, scale;
    };
    const Pose poses[] = {{{10, -2, 3.5f}, {0, 90, 0}, {1, 1, 1}},
                          {{0.1f, 0.2f, -7}, {33, -71, 12.5f}, {2, 0.5f, 3}},
                          {{-4, 0, 1e4f}, {180, 45, -90}, {-1, 1, 0.25f}}};
    GameObject* parent = nullptr;
    for (const Pose& pose : poses) {
        auto* object = GameObject::Create("O", parent);
        Transform& t = object->GetTransform();
        t.SetLocalPosition(pose.position);
        t.SetLocalRotation(Math::Euler(pose.euler));
        t.SetLocalScale(pose.scale);
        // Uses the rotation stored in the transform, so both sides start from the same quaternion
        // and can be compared for exact equality.
        const Matrix4 full = glm::translate(Matrix4(1.0f), pose.position) * glm::mat4_cast(t.LocalRotation()) *
                             glm::scale(Matrix4(1.0f), pose.scale);
        EXPECT_EQ(t.LocalMatrix(), full);
        const Matrix4 world = parent ? parent->GetTransform().LocalToWorldMatrix() * full : full;
        EXPECT_EQ(t.LocalToWorldMatrix(), world);
        // The next object hangs under this one, so the last pose is checked through a chain of
        // three.
        parent = object;
    }
}

TEST_F(SceneTest, EachFramePhaseReachesOnlyItsUsersInRegistrationOrder) {
    // Plays one full frame and returns a copy of the log, since the next call clears it.
    auto frame = [this] {
        log.clear();
        scene.RunFixedUpdate();
        scene.RunUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
        return log;
    };
    using Log = std::vector<std::string>;
    auto* a = GameObject::Create("A")->AddComponent<UpdateOnly>("a");
    GameObject::Create("L")->AddComponent<LateOnly>();
    GameObject* c = GameObject::Create("C");
    c->AddComponent<UpdateOnly>("c");
    c->AddComponent<Quiet>();
    GameObject::Create("F")->AddComponent<FixedOnly>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), (Log{"fixed:F", "a:U", "c:U", "late:L"})) << i;

    // Re-enabled components join at the end, in the phases they take.
    a->SetEnabled(false);
    a->SetEnabled(true);
    c->AddComponent<UpdateOnly>("d");
    EXPECT_EQ(frame(), (Log{"fixed:F", "c:U", "a:U", "d:U", "late:L"}));
    Destroy(c);
    // The destroyed object's components c and d still run in this frame, because the flush is its
    // last step; they are gone from the next one.
    EXPECT_EQ(frame(), (Log{"fixed:F", "c:U", "a:U", "d:U", "late:L"}));
    EXPECT_EQ(frame(), (Log{"fixed:F", "a:U", "late:L"}));
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(frame(), (Log{"fixed:F", "a:U", "late:L"}));
}

TEST(MathTest, EulerRoundTripsAndReadsBackNormalised) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(-10, 350, 5), Vector3(80, 0, 0), Vector3(0, 720 + 45, 0)}) {
        Vector3 back = Math::ToEuler(Math::Euler(e));
        Quaternion a = Math::Euler(e), b = Math::Euler(back);
        // Different angles can describe one rotation, so rotations are compared instead. q and -q
        // are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is excluded: adding 360 to a tiny negative angle rounds to exactly 360 in
            // float.
            EXPECT_LT(back[i], 360.0f);
        }
    }
}
