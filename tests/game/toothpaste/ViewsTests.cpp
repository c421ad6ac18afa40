/*
 * Exercises the toothpaste visuals without a real scene: the tube view, the hand view, the percent
 * label, the particle stream, the presenter that ties them together, and the squeezed ribbon. A
 * fixture owns a headless runtime, one shared capacity and a subject of shot times, and tests push
 * values into these, then read joint angles, blend-shape weights, text, scale and emission rates.
 * Capacity runs 0 to 100 while the views take a factor 0 to 1, so 40 shows as 0.4. Calls with
 * duration 0 take effect inside the call; the others need simulated time, which tests advance by
 * stepping the runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/toothpaste/SqueezeableToothPaste.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/toothpaste/ToothPasteCapacityPresenter.h"
#include "game/toothpaste/ToothPasteFlowVFX.h"
#include "game/toothpaste/ToothPasteView.h"
#include "game/toothpaste/ToothPasteWithHandView.h"
#include "game/track/Character.h"
#include "platform/analytics/Recorder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/rx/Subject.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Varnik;

namespace {

// Rotation about local z of a joint, in degrees 0..360.
float JointAngle(const Engine::Transform& t) { return Engine::Math::ToEuler(t.LocalRotation()).z; }

// Members are constructed in the order written and destroyed in reverse, so store and analytics
// must stay above runtime, which is built from them, and runtime above root, whose creation needs
// a running engine. The raw pointers don't own anything.
struct Views : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    ToothPasteCapacity capacity;
    Engine::Rx::Subject<float> shootTime;

    Engine::GameObject* root = Engine::GameObject::Create("Character");
    Engine::SkinnedMeshRenderer* mesh = nullptr;
    // Null until MakeView or BuildCharacter runs. Tests that call only MakeView leave the label,
    // stream and presenter null, so they must not touch those.
    ToothPasteView* view = nullptr;
    ToothPasteCapacityLabel* label = nullptr;
    ToothPasteFlowVFX* vfx = nullptr;
    Engine::ParticleSystem* stream = nullptr;
    ToothPasteCapacityPresenter* presenter = nullptr;

    // 4 joints rolled at 90 degrees, blend shapes a third of the range (m = 2).
    ToothPasteView* MakeView(Engine::GameObject* parent) {
        // The share 0.5 gives the blend shapes m = 2 parts beside the 4 joints, so a factor is
        // spread over 6 parts: 0.25 * 6 = 1.5 straightens joint 0 and half of joint 1. The call
        // also repoints the fixture's mesh at the new view's renderer.
        auto* v = parent->AddComponent<ToothPasteView>();
        mesh = parent->AddComponent<Engine::SkinnedMeshRenderer>();
        v->_meshRenderer = mesh;
        for (int i = 0; i < 4; ++i)
            v->_joints.push_back({&Engine::GameObject::Create("J" + std::to_string(i), parent)->GetTransform(), 90.0f});
        v->_blendShapePart = 0.5f;
        v->_bendDurationPercent = 0.25f;
        v->_bendFactor = 0.2f;
        return v;
    }

    void BuildCharacter() {
        view = MakeView(Engine::GameObject::Create("View", root));
        label = Engine::GameObject::Create("Label", root)->AddComponent<ToothPasteCapacityLabel>();
        label->Construct(capacity);
        // The label starts inactive, so a later active state can only come from a Show.
        label->GetGameObject().SetActive(false);
        auto* vfxObject = Engine::GameObject::Create("Stream", root);
        vfx = vfxObject->AddComponent<ToothPasteFlowVFX>();
        stream = vfxObject->AddComponent<Engine::ParticleSystem>();
        vfx->_main = stream;
        // The pair is the emission rate at factor 0 and at factor 1; values between are
        // interpolated, so 0.9 gives 10 + 20 * 0.9 = 28.
        vfx->_data = {{stream, {10, 30}}};
        // The presenter gets the label and the stream by field but is never passed the view, whose
        // joints still follow it in the shoot test. Keep the view under root and build it before
        // this point.
        presenter = root->AddComponent<ToothPasteCapacityPresenter>();
        presenter->_capacityLabel = label;
        presenter->_toothPasteFlowVFX = vfx;
        presenter->Construct(capacity, shootTime.AsObservable());
    }

    void Run(float seconds) {
        // Time advances in whole 0.05 s steps, so a duration is only met to within a step. Callers
        // leave slack for that, for example 0.6 s to outlast a 0.5 s hide.
        for (float t = 0; t < seconds; t += 0.05f) runtime.Step(0.05f);
    }
};

// Joints straighten one after another from index 0, and the blend shapes move only once all four
// are straight. With 6 parts, 0.5 gives 3 straight joints and no plumpness, and 1.0 fills the last
// two parts as well. The cases go up and down on one view, so a result must not depend on the
// previous factor.
TEST_F(Views, ToothPasteViewBendsJointsInOrderThenPlumps) {
    view = MakeView(root);
    struct Case {
        float factor;
        float straight[4];  // 1 straight, 0 rolled
        float plump;
    } cases[] = {
        {0.5f, {1, 1, 1, 0}, 0},
        {0.25f, {1, 0.5f, 0, 0}, 0},
        {1.0f, {1, 1, 1, 1}, 100},
        {0.0f, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        view->UpdateCapacity(c.factor);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(JointAngle(*view->_joints[i]._joint), 90.0f * (1 - c.straight[i]), 0.5f) << "joint " << i;
        EXPECT_NEAR(mesh->GetBlendShapeWeight(0), c.plump, 1e-3f);
        // The two shapes are complementary: weight 0 is the plump one, weight 1 the flat one, and
        // they add up to 100.
        EXPECT_NEAR(mesh->GetBlendShapeWeight(1), 100 - c.plump, 1e-3f);
    }
    // No blend-shape share still leaves them one part: 4 joints + 1, so 0.9 is half plump.
    view->_blendShapePart = 0;
    // With 5 parts, 0.9 * 5 = 4.5: the four joints take 4 and the remaining 0.5 is half of the
    // single blend-shape part, hence 50.
    view->UpdateCapacity(0.9f);
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 50.0f, 1e-3f);
}

TEST_F(Views, ShotCyclesRelaxThenSqueeze) {
    view = MakeView(root);
    auto* hand = Engine::GameObject::Create("Hand", root);
    auto* handView = hand->AddComponent<ToothPasteWithHandView>();
    auto* paste = hand->AddComponent<Engine::SkinnedMeshRenderer>();
    auto* handMesh = Engine::GameObject::Create("HandMesh", hand)->AddComponent<Engine::SkinnedMeshRenderer>();
    handView->_paste = paste;
    handView->_hand = handMesh;
    handView->_bendDurationPercent = 0.25f;

    struct Case {
        float s, tube, hand;
    } cases[] = {{0, 0.3f, 0}, {0.375f, 0.4f, 0.5f}, {0.75f, 0.5f, 1}, {1, 0.3f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_NEAR(view->ShootFill(c.s), c.tube, 1e-5f);
        EXPECT_NEAR(handView->ShootFill(c.s), c.hand, 1e-5f);
    }

    // The subscription drives both meshes until disposed.
    auto shooting = handView->StartShoot(shootTime.AsObservable());
    // The end of a cycle has fill 0, and both meshes carry weight 100 * (1 - fill), so the fully
    // squeezed pose reads 100.
    shootTime.OnNext(1.0f);
    EXPECT_FLOAT_EQ(paste->GetBlendShapeWeight(0), 100.0f);
    EXPECT_FLOAT_EQ(handMesh->GetBlendShapeWeight(0), 100.0f);
    shooting->Dispose();
    // A live subscription would put the weights at 0 here, since s = 0.75 has fill 1. Staying at
    // 100 proves the dispose took effect.
    shootTime.OnNext(0.75f);
    EXPECT_FLOAT_EQ(paste->GetBlendShapeWeight(0), 100.0f);
    // Setting the capacity directly still works after the subscription is gone.
    handView->UpdateCapacity(1);
    EXPECT_FLOAT_EQ(paste->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(handMesh->GetBlendShapeWeight(0), 0.0f);
}

// The factor is clamped to 0..1 before interpolating, so 1.5 gives the upper rates and -1 the
// lower ones. At 0.7 the first system gets 10 + 20 * 0.7 = 24 and the second 70.
TEST_F(Views, FlowVFXRatesFollowClampedFactor) {
    BuildCharacter();
    auto* second = Engine::GameObject::Create("Drops", &vfx->GetGameObject())->AddComponent<Engine::ParticleSystem>();
    vfx->_data.push_back({second, {0, 100}});
    struct Case {
        float factor, first, second;
    } cases[] = {{1.5f, 30, 100}, {-1, 10, 0}, {0.7f, 24, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Play returns the effect itself so that calls can be chained, and it may be called again
        // while playing to change the rates.
        EXPECT_EQ(&vfx->Play(c.factor), vfx);
        EXPECT_NEAR(stream->EmissionRate(), c.first, 1e-3f);
        EXPECT_NEAR(second->EmissionRate(), c.second, 1e-3f);
        EXPECT_TRUE(second->IsPlaying());
    }
    vfx->Stop();
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
}

// Both 12.5 and 37.5 are exact in binary, so they are true ties. Rounding halves up would turn
// 12.5 into 13, and rounding them down would turn 37.5 into 37; the pair rules out both.
TEST_F(Views, LabelRoundsHalvesToEven) {
    BuildCharacter();
    label->Show(0);
    struct Case {
        float value;
        const char* text;
    } cases[] = {{57, "57%"}, {12.5f, "12%"}, {37.5f, "38%"}, {100, "100%"}, {0, "0%"}};
    for (const Case& c : cases) {
        capacity.SetValue(c.value);
        EXPECT_EQ(label->Text(), c.text) << c.value;
    }
}

TEST_F(Views, LabelFacesCameraYawOnly) {
    BuildCharacter();
    auto* camera = Engine::GameObject::Create("Camera");
    camera->GetTransform().SetRotation(Engine::Math::Euler(30.0f, 120.0f, 10.0f));
    // A second Construct replaces the setup made by BuildCharacter, this time with a camera to
    // face.
    label->Construct(capacity, &camera->GetTransform());
    label->Show(0);
    runtime.Step(0.05f);
    auto angles = Engine::Math::ToEuler(label->GetTransform().Rotation());
    EXPECT_NEAR(angles.y, 120.0f, 0.1f);
    // Euler angles come back in 0..360, so a tiny negative tilt reads as almost 360. Shifting by
    // 180 around the fmod folds it back: 359.95 becomes -0.05.
    EXPECT_NEAR(std::fmod(angles.x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.1f);
    EXPECT_NEAR(std::fmod(angles.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.1f);
}

TEST_F(Views, ShowDuringHideKeepsLabelActiveAndGrowing) {
    BuildCharacter();
    label->Show(0);
    label->Hide();
    // Stops partway through the 0.5 s hide, so its shrink and its final deactivation are both
    // still pending when Show arrives.
    Run(0.2f);
    label->Show(1);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    // Growth restarts from zero scale, not from the size the interrupted hide had reached.
    EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.0f);
    // Passes the moment the hide would have ended as well as the end of the 1 s growth. A
    // surviving hide would have deactivated the label by now.
    Run(1.2f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // A hide left alone shrinks and deactivates.
    label->Hide();
    Run(0.7f);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(Views, CollectAtOnceShowsFillAndLabel) {
    BuildCharacter();
    capacity.SetValue(40);
    // With duration 0 there is no tween to return, and the mode is entered before the call comes
    // back.
    EXPECT_EQ(presenter->ObserveCapacity(true, 0), nullptr);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.4f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(label->Text(), "40%");
    // In collect mode the view follows the capacity live, with no further call to the presenter.
    capacity.SetValue(60);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.6f);
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(Views, CleanAnimatedStartsStreamOnlyAfterTween) {
    BuildCharacter();
    capacity.SetValue(40);
    presenter->ObserveCapacity(true, 0);
    // Following ends here but the shown fill stays, so the change to 70 isn't displayed and the
    // tween below starts from 0.4.
    presenter->StopAll();
    capacity.SetValue(70);
    auto tween = presenter->ObserveCapacity(false, 1);
    ASSERT_NE(tween, nullptr);
    Run(0.5f);
    float mid = presenter->CapacityFactor();
    EXPECT_GT(mid, 0.4f);
    EXPECT_LT(mid, 0.7f);
    EXPECT_FALSE(stream->IsPlaying());
    capacity.SetValue(90);  // not followed yet
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), mid);
    // Brings the total to about 1.2 s, past the 1 s tween, whose completion enters the clean mode
    // and starts the stream.
    Run(0.7f);
    EXPECT_TRUE(stream->IsPlaying());
    // Tween aimed at 0.7 (the factor at the call); going live shows the current one. Rate was set then.
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.9f);
    EXPECT_NEAR(stream->EmissionRate(), 10 + 20 * 0.9f, 1e-3f);
    capacity.SetValue(20);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.2f);
    // The fill keeps following the capacity but the emission rate does not: it stays at 10 + 20 *
    // 0.9 = 28 from the moment the stream started.
    EXPECT_NEAR(stream->EmissionRate(), 28.0f, 1e-3f);
    // Leaving the collect mode hid the label.
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    presenter->StopAll();
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(Views, ShootAfterCollectHidesLabelAndStopsFollowing) {
    BuildCharacter();
    capacity.SetValue(80);
    presenter->ObserveCapacity(true, 0);
    EXPECT_EQ(presenter->PlayShootAnimation(0), nullptr);
    // The shoot pose rests at 0.5 whatever the capacity, here 80.
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.5f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());  // shrinking out over 0.5 s
    Run(0.6f);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    capacity.SetValue(10);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.5f);
    // The tube now pulses with the shots: s = 0 shows 0.3.
    shootTime.OnNext(0);
    // A fill of 0.3 is 0.3 * 6 = 1.8 parts: joint 0 is straight, joint 1 mostly, joint 2 still
    // rolled, and the blend shapes haven't begun.
    EXPECT_NEAR(mesh->GetBlendShapeWeight(1), 100.0f, 1e-3f);
    EXPECT_NEAR(JointAngle(*view->_joints[0]._joint), 0.0f, 0.5f);
    EXPECT_NEAR(JointAngle(*view->_joints[2]._joint), 90.0f, 0.5f);
    presenter->StopAll();
    shootTime.OnNext(0.75f);  // 0.5 would straighten joint 2, but the cycle is no longer followed
    EXPECT_NEAR(JointAngle(*view->_joints[2]._joint), 90.0f, 0.5f);
}

// Killing a tween is not completing it: the fill freezes partway to 0.5, and the step that would
// subscribe to the shots doesn't run.
TEST_F(Views, KilledTweenNeverEntersMode) {
    BuildCharacter();
    capacity.SetValue(50);
    auto tween = presenter->PlayShootAnimation(1);
    Run(0.3f);
    tween->Kill();
    Run(1.0f);
    shootTime.OnNext(0);  // the shoot mode was never entered
    EXPECT_GT(presenter->CapacityFactor(), 0.0f);
    EXPECT_LT(presenter->CapacityFactor(), 0.5f);
}

TEST_F(Views, CharacterPosesSwitchThePresenter) {
    BuildCharacter();
    auto* character = root->AddComponent<Character>();
    character->_view = &view->GetTransform();
    character->_capacityPresenter = presenter;
    capacity.SetValue(30);
    character->ToCollectState({0, 0, 5}, 0);
    EXPECT_EQ(label->Text(), "30%");
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.3f);
    character->ToShootState({0, 0, 10}, 1);  // the factor tween runs inside the pose's sequence
    // Outlasts the pose's 1 s and the label's 0.5 s hide together.
    Run(1.2f);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.5f);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    character->ToCleanState({0, 0, 15}, 0);
    EXPECT_TRUE(stream->IsPlaying());
    // The initial shoot pose stops everything the presenter runs. The fill stays at the 0.3 last
    // shown by the clean pose, so the later change to 90 isn't displayed.
    character->ToInitShootState({0, 0, 0}, Engine::Math::Identity());
    EXPECT_FALSE(stream->IsPlaying());
    capacity.SetValue(90);
    EXPECT_FLOAT_EQ(presenter->CapacityFactor(), 0.3f);

    // Without a presenter the poses still work.
    character->_capacityPresenter = nullptr;
    character->ToCollectState({0, 0, 1}, 0);
    EXPECT_EQ(character->GetTransform().Position(), Engine::Vector3(0, 0, 1));
}

// The ribbon has two points in the air and four on the floor, spaced 0.5 apart along z once it
// reaches the plane. Sizes grow from 0.4 at the nozzle to the full point size on the floor.
TEST_F(Views, SqueezedRibbonLaysOutThenTrailsNozzle) {
    auto* nozzle = Engine::GameObject::Create("Nozzle", root);
    nozzle->GetTransform().SetPosition({1, 2, 3});
    auto* ribbon = Engine::GameObject::Create("Ribbon", root);
    auto* squeeze = ribbon->AddComponent<SqueezeableToothPaste>();
    auto* spline = ribbon->AddComponent<Engine::Spline>();
    squeeze->_spline = spline;
    squeeze->_startPoint = &nozzle->GetTransform();
    squeeze->_pointsSpace = 0.5f;
    squeeze->_pointsOnFloor = 4;
    squeeze->_planeY = 0;
    squeeze->_squeezeDuration = 0.5f;
    squeeze->_defaultPointSize = 1;
    squeeze->Play();

    // A reference to the live points, so the checks after each step see the moved ribbon without
    // fetching it again.
    const auto& p = squeeze->SplinePoints();
    ASSERT_EQ(p.size(), 6u);
    struct Expect {
        Engine::Vector3 position;
        float size;
    } layout[] = {{{1, 2, 3}, 0.4f}, {{1, 1, 2.9f}, 0.8f}, {{1, 0, 3.2f}, 1},
                  {{1, 0, 2.7f}, 1}, {{1, 0, 2.2f}, 1},    {{1, 0, 1.7f}, 1}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(glm::distance(p[i].position, layout[i].position), 0.0f, 1e-5f) << i;
        EXPECT_FLOAT_EQ(p[i].size, layout[i].size) << i;
    }
    // The same points must also have reached the spline component, not just the ribbon's own list.
    EXPECT_NEAR(glm::distance(spline->GetPoint(5).position, layout[5].position), 0.0f, 1e-4f);

    // Nozzle jumps sideways: the first link follows the new floor point, later ones where their
    // predecessor was before this frame.
    nozzle->GetTransform().SetPosition({3, 2, 3});
    runtime.Step(0.05f);
    EXPECT_NEAR(glm::distance(p[2].position, Engine::Vector3(3, 0, 2.8f)), 0.0f, 1e-5f);
    // Old point 3 at (1, 0, 2.7) is about 2 units from the new point 2, so it is drawn in until
    // the gap is the 0.5 spacing. Point 4 is measured against where point 3 was, exactly 0.5 away,
    // and stays.
    EXPECT_NEAR(glm::distance(p[3].position, Engine::Vector3(3, 0, 2.8f)), 0.5f, 1e-4f);  // pulled toward new point 2
    EXPECT_NEAR(glm::distance(p[4].position, Engine::Vector3(1, 0, 2.2f)), 0.0f, 1e-5f);  // already within
    EXPECT_NEAR(glm::distance(p[5].position, Engine::Vector3(1, 0, 1.7f)), 0.0f, 1e-5f);

    squeeze->Stop();
    // Runs longer than the 0.5 s squeeze duration before the nozzle moves again.
    Run(0.7f);
    nozzle->GetTransform().SetPosition({9, 2, 3});
    runtime.Step(0.05f);  // no longer updated
    EXPECT_NEAR(p[0].position.x, 3.0f, 1e-5f);
}

}  // namespace
