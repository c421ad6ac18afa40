/*
 * Tests what happens when the tube meets teeth and heads: dirt goes down, a reward is paid, paste
 * drains, eyes follow and the stink stops. The fixture wires the services by hand around the
 * shipped tube. Most tests build their teeth or heads in code, place the tube directly and advance
 * the runtime, so that contacts reach the cleaner and the eyes through the trigger router. The
 * capacity has to be set before InitCleanState, which fixes the cleaning power for the frames that
 * follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/cleaning/CleaningComponents.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/cleaning/HeadEyesHandlerService.h"
#include "game/cleaning/HeadEyesProps.h"
#include "game/cleaning/HeadTeeth.h"
#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/teeth/MouthToothCaries.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/cleaning/ToothStinkyVFX.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackAgent.h"
#include "game/track/TrackComponents.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/hud/HudComponents.h"
#include "game/ui/ScreensTypes.h"
#include "platform/analytics/Recorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "tests/game/track/TrackTestWorld.h"

using namespace Varnik;
using Engine::Vector3;

namespace {

// The shipped tube, the router, a money label spawner and the cleaning services, in a running
// engine with one physics step per frame.
struct CleaningWorld : ::testing::Test {
    static constexpr float Step = 0.02f;

    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    // The raw pointers here refer to components on scene objects, which the scene owns; they are
    // no longer valid once it has been cleared. The services in unique_ptr belong to the fixture.
    CharacterContainerService* container = nullptr;
    std::unique_ptr<CharacterTriggerHandlerService> router;
    ToothPasteCapacity capacity;
    MouthTeethCleanerServiceConfig config;
    StorageService* storage = nullptr;
    std::unique_ptr<Wallet> wallet;
    GameStatsLabelsUI* labels = nullptr;
    std::unique_ptr<MouthTeethCleanerService> cleaner;
    std::unique_ptr<ToothPasteCleanSpender> spender;
    std::unique_ptr<HeadEyesHandlerService> eyes;

    // Returns the registry it was given, so the component types can be registered inside the
    // initializer of `prefabs`, before a prefab that uses them is loaded.
    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        RegisterTrackComponents(registry);
        RegisterToothPasteComponents(registry);
        RegisterHudComponents(registry);
        RegisterScreensComponents(registry);
        RegisterCleaningComponents(registry);
        return registry;
    }

    CleaningWorld() {
        // With this factor a capacity of 80 gives a power of 80 * 0.05 = 4 per step, the number
        // that the cleaning tests count with.
        config._cleanPowerFactor = 0.05f;
        config._toothPasteSpendFactor = 20.0f;
        container = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                        ->GetComponent<CharacterContainerService>();
        router = std::make_unique<CharacterTriggerHandlerService>(*container);
        storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
        wallet = std::make_unique<Wallet>(*storage);
        auto* hud = Engine::GameObject::CreateUI("Hud");
        labels = hud->AddComponent<GameStatsLabelsUI>();
        labels->_gameStatsMoney = prefabs.Load("prefabs/ui/money_label.json");
        // The target is a child of the HUD object, so the HUD has one child before a label
        // appears. The reward test counts from there.
        labels->_moneyLabelTargetPoint.Reset(Engine::GameObject::CreateUI("Money", hud)->GetRectTransform());
        cleaner = std::make_unique<MouthTeethCleanerService>(*router, capacity, *container, config, *labels, *wallet);
        spender = std::make_unique<ToothPasteCleanSpender>(capacity, *container, config);
        eyes = std::make_unique<HeadEyesHandlerService>(*router, *container);
        cleaner->Initialize();
        eyes->Initialize();
        router->Resetup();
    }
    // As the game tears down: the scene goes while the services its objects still reach on their
    // way out (the trigger router) exist; the services themselves are freed after it.
    ~CleaningWorld() override {
        cleaner->Dispose();
        eyes->Dispose();
        // Tweens are stopped while the objects they move still exist; only then is the scene
        // cleared.
        runtime.TweenManager().KillAll(false);
        runtime.GetScene().Clear();
    }

    Engine::Transform& Tube() { return container->Character()->GetTransform(); }

    // A 2 x 1 x 2 tooth (Radius 2) at `position`.
    MouthToothProps* Tooth(Vector3 position, int dirt, int caries, int reward, float startEffect = 0.5f) {
        auto* object = Engine::GameObject::Create("Tooth");
        object->GetTransform().SetPosition(position);
        auto* tooth = object->AddComponent<MouthToothProps>();
        // Reward, dirt and caries limits, the caries child and the trigger are all in place before
        // Setup() at the end, which makes the tooth ready from them. A value changed here after
        // that call might not take effect.
        tooth->_reward = reward;
        tooth->_data._maxDirtiness = dirt;
        tooth->_data._maxCariesness = caries;
        tooth->_data._startDirtinessEffect = startEffect;
        Engine::GameObject::Create("Caries", object)->AddComponent<MouthToothCaries>();
        auto* trigger = Engine::GameObject::Create("Trigger", object);
        auto* box = trigger->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 1, 2};
        trigger->AddComponent<MouthToothPropsTrigger>();
        tooth->Setup();
        return tooth;
    }

    void Frames(int n, float dt = Step) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
};

TEST_F(CleaningWorld, PowerFromPasteFallsWithHorizontalDistance) {
    struct Case {
        float x, height;
        float cleaned;
    };
    // Radius 2: over the centre 4 a step, half the radius 2, the full radius nothing. Height
    // does not count.
    const std::vector<Case> cases = {{0, 0, 4}, {0, 0.3f, 4}, {1, 0, 2}, {2, 0, 0}};
    // Teeth of earlier cases stay in the scene, so each new one is placed 10 units further along,
    // out of reach of the others.
    float z = 0;
    for (const auto& c : cases) {
        z += 10;
        MouthToothProps* tooth = Tooth({0, 0, z}, 100, 0, 0);
        // The power becomes 80 * 0.05 = 4. It falls in a line to nothing at the radius: at x = 1
        // the share left is 1 - 1 / 2, so 2 is cleaned, and at x = 2 it is 0.
        capacity.SetValue(80);
        cleaner->InitCleanState();
        capacity.SetValue(0);  // the power is fixed at the stage's start, not read per contact
        Tube().SetPosition({c.x, c.height, z});
        Frames(1);
        EXPECT_NEAR(100 - tooth->Data().CurrentDirtiness(), c.cleaned, 1e-4f) << "x " << c.x << " y " << c.height;
        // Parks the tube far away for one frame, so that the contact has ended before the next
        // case changes the power.
        Tube().SetPosition({50, 0, 0});
        Frames(1);
    }
}

TEST_F(CleaningWorld, ClearToothPaysItsRewardOnceAfterTheLabelLands) {
    MouthToothProps* tooth = Tooth({0, 0, 10}, 10, 0, 7);
    // Four units go per step, so the dirt runs 10, 6, 2 and the third frame clears the tooth,
    // although only 2 of its 4 units are needed.
    capacity.SetValue(80);
    cleaner->InitCleanState();
    Tube().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_FLOAT_EQ(tooth->Data().CurrentDirtiness(), 2);
    EXPECT_EQ(labels->GetGameObject().ChildCount(), 1u);  // only the money display target
    Frames(1);
    EXPECT_TRUE(tooth->Data().IsClear());
    EXPECT_EQ(labels->GetGameObject().ChildCount(), 2u);  // the label is flying
    Frames(10);                                           // staying on the clear tooth starts no second label
    EXPECT_EQ(labels->GetGameObject().ChildCount(), 2u);
    EXPECT_EQ(wallet->Money().Value(), 0);
    // 1.5 s is 75 steps of 0.02 s. The cast cuts off any fraction, and the two extra frames make
    // up for a rounding loss.
    Frames(int(1.5f / Step) + 2);
    EXPECT_EQ(wallet->Money().Value(), 7);
    // Another 30 frames on the same clear tooth must not pay a second time.
    Frames(30);
    EXPECT_EQ(wallet->Money().Value(), 7);
}

TEST_F(CleaningWorld, EmptyTubeCleansNothing) {
    MouthToothProps* tooth = Tooth({0, 0, 10}, 1, 0, 5);
    // The capacity has not been filled, so the power captured here is zero. With a single unit of
    // dirt on the tooth, even a little cleaning over the 20 frames would show.
    cleaner->InitCleanState();
    Tube().SetPosition({0, 0, 10});
    Frames(20);
    EXPECT_FLOAT_EQ(tooth->Data().CurrentDirtiness(), 1);
    EXPECT_EQ(wallet->Money().Value(), 0);
}

// `factor` is in units of paste per second, and `frames` are those run after the tube has jumped
// to the middle of the track.
struct SpendCase {
    float factor;
    int frames;
    float expected;
};

TEST_F(CleaningWorld, SpendingDrainsTowardTheWholeUnitTargetAtACappedRate) {
    auto* stage = Engine::GameObject::Create("Stage");
    LevelTrack* track = Testing::TrackWorld::MakeTrack(stage, {0, 0, 0}, 2.0f);
    TrackAgent& agent = *container->Character()->Agent();
    const float frame = 1.0f / 60.0f;
    // 57 at half the track aims at 28 (28.5 truncated).
    const std::vector<SpendCase> cases = {{20, 1, 57 - 20 * frame}, {20, 600, 28}, {1e6f, 1, 28}};
    // At 20 a second one frame takes 20 / 60, leaving about 56.67. In 600 frames 200 units could
    // go, but the drain stops at the target after 29. The huge factor could pass the target within
    // one frame and must land on 28 all the same.
    for (const auto& c : cases) {
        agent.SetTrack(*track);
        agent.ResetPosition();
        capacity.SetValue(57);
        // The config is changed after the spender was built, so this relies on the spender reading
        // the shared object and not a copy.
        config._toothPasteSpendFactor = c.factor;
        // Spending starts after the capacity is set and the agent is back at the start, since the
        // target is worked out from the starting amount and the way covered.
        spender->StartSpend();
        Frames(3, frame);  // at the track's start the target is the start amount
        EXPECT_FLOAT_EQ(capacity.Value().Value(), 57);
        agent.MoveVertical(Testing::TrackWorld::Length * 0.5f);
        ASSERT_NEAR(agent.Percent(), 0.5, 1e-6);
        Frames(c.frames, frame);
        EXPECT_NEAR(capacity.Value().Value(), c.expected, 1e-3f)
            << "factor " << c.factor << ", " << c.frames << " frames";
        spender->StopSpending();
        EXPECT_FLOAT_EQ(capacity.Value().Value(), 0);
    }
    // Stopped: nothing writes the capacity any more; stopping again only empties it.
    capacity.SetValue(40);
    // A value of 40 that survives five frames shows that the spender no longer writes; the stop
    // after it must still empty the tube.
    Frames(5, frame);
    EXPECT_FLOAT_EQ(capacity.Value().Value(), 40);
    spender->StopSpending();
    EXPECT_FLOAT_EQ(capacity.Value().Value(), 0);
    EXPECT_FALSE(spender->IsSpending());
}

// A head with one eye (pupil as its first child) and a watch zone of radius 3 at z = 10.
struct Head {
    HeadEyesProps* props;
    Engine::Transform* eye;
    Engine::Transform* pupil;
};
// The eye ends up at (0, 2, 10) in the world, above the centre of the zone. A tube on the ground
// at x = 2 is therefore inside the radius of 3, and the eye has to look down at it.
Head MakeHead() {
    auto* head = Engine::GameObject::Create("Head");
    head->GetTransform().SetPosition({0, 0, 10});
    auto* props = head->AddComponent<HeadEyesProps>();
    auto* eye = Engine::GameObject::Create("Eye", head);
    eye->GetTransform().SetLocalPosition({0, 2, 0});
    auto* pupil = Engine::GameObject::Create("Pupil", eye);
    props->_eyes = {Engine::Ref<Engine::Transform>(&eye->GetTransform())};
    props->_eyeRotationOffset = {0, 20, 0};
    props->_eyeFocusDuration = 0.5f;
    auto* zone = Engine::GameObject::Create("Zone", head);
    auto* sphere = zone->AddComponent<Engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 3;
    zone->AddComponent<HeadEyesPropsTrigger>();
    return {props, &eye->GetTransform(), &pupil->GetTransform()};
}

// q and -q are the same rotation, so the sign of w is dropped. For a unit quaternion w near 1
// means almost no turn; the tolerance lets through about 1.6 degrees.
bool IsIdentity(const Engine::Quaternion& q) { return std::abs(std::abs(q.w) - 1.0f) < 1e-4f; }

TEST_F(CleaningWorld, EyesFollowTheTubeInTheZoneAndReturnToRestAfter) {
    Head head = MakeHead();
    Tube().SetPosition({2, 0, 10});
    Frames(2);
    ASSERT_TRUE(head.props->IsWatching());
    // Entering again without leaving keeps a single follow.
    head.props->StartLookAt(Tube());
    // Thirty frames are 0.6 s, a little more than the focus duration of 0.5 s, so the turn is
    // complete when it is measured.
    Frames(30);
    const Vector3 toTube = glm::normalize(Tube().Position() - head.eye->Position());
    // Both vectors have length 1, so a dot product of 1 means that the eye points straight at the
    // tube.
    EXPECT_NEAR(glm::dot(head.eye->Forward(), toTube), 1.0f, 1e-3f);
    EXPECT_NEAR(head.pupil->LocalEulerAngles().y, 20.0f, 0.1f);

    Tube().SetPosition({20, 0, 10});  // out of the zone
    Frames(1);
    EXPECT_FALSE(head.props->IsWatching());
    Tube().SetPosition({25, 5, -10});  // a lingering follow would turn the eye again
    Frames(30);
    EXPECT_TRUE(IsIdentity(head.eye->Rotation()));
    EXPECT_TRUE(IsIdentity(head.pupil->LocalRotation()));
}

TEST_F(CleaningWorld, StinkPlaysOnlyOnVeryDirtyTeethUntilTheDirtIsLow) {
    struct Case {
        float startEffect;
        bool stinks;
    };
    const std::vector<Case> cases = {{0.9f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        // The tooth stands away from the tube, so its dirt changes only through the Clean calls
        // below.
        MouthToothProps* tooth = Tooth({40, 0, 0}, 10, 0, 0, c.startEffect);
        auto* vfxObject = Engine::GameObject::Create("Stink", &tooth->GetGameObject());
        auto* particles = vfxObject->AddComponent<Engine::ParticleSystem>();
        // The tooth is assigned before the first frame, so the effect has it by the time it looks
        // at the dirt.
        vfxObject->AddComponent<ToothStinkyVFX>()->_mouthTooth.Reset(tooth);
        Frames(1);
        EXPECT_FALSE(particles->IsPlaying());  // waits a frame for the teeth to be set up
        Frames(1);
        EXPECT_EQ(particles->IsPlaying(), c.stinks) << c.startEffect;
        EXPECT_EQ(vfxObject->ActiveSelf(), c.stinks) << c.startEffect;
        // Without stink the effect's object has been switched off, so there is nothing further to
        // follow in this case.
        if (!c.stinks) continue;
        tooth->Clean(9.8f);  // 0.2 left: still stinks
        Frames(1);
        EXPECT_TRUE(particles->IsPlaying());
        // Of 10 units, 0.2 is 2 percent and still stinks, while 0.1 is 1 percent and must stop it;
        // the limit lies between the two.
        tooth->Clean(0.1f);  // 0.1 left
        Frames(1);
        EXPECT_FALSE(particles->IsPlaying());
    }
}

}  // namespace

namespace {

TEST_F(CleaningWorld, ShippedHeadSetsUpItsTeethAndStinks) {
    auto* head =
        Engine::Instantiate(*prefabs.Load("prefabs/cleaning/head.json"), Vector3(0, 0, 60), Engine::Math::Identity());
    auto* teeth = head->GetComponent<HeadTeeth>();
    // The count is checked with ASSERT because the loop and the lookup of the first tooth further
    // down depend on the list being filled.
    ASSERT_EQ(teeth->_teeth.size(), size_t(HeadTeeth::TeethCount));
    for (auto& tooth : teeth->_teeth) {
        ASSERT_TRUE(tooth);
        EXPECT_FLOAT_EQ(tooth->Data().CurrentDirtiness(), 10);  // set up when the head was created
        EXPECT_TRUE(tooth->Caries()->GetGameObject().ActiveSelf());
    }
    // Two frames are needed because the effect lets one pass before it decides whether to play.
    Frames(2);
    auto* stink = teeth->_teeth[0]->GetGameObject().Find("Stink")->GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(stink->IsPlaying());
}

}  // namespace
