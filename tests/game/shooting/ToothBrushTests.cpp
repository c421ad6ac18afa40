/*
 * Runs toothbrushes through their whole life in a real scene: hits fill them, a filling hit or a
 * touch of the tube collects them, collected ones line up beside the next stage's track and are
 * then poured into paste strips. BrushWorld builds the level first and then the services on top of
 * it. Tests place brushes, send hits straight to the shoot handler service or move the tube, step
 * frames, and read the results from the brush and from the collector's count. Counts and
 * capacities change at once, while labels, fill and positions take frames to follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "game/props/GateShootHandler.h"
#include "game/shooting/ToothBrushComponents.h"
#include "game/shooting/ToothBrushHandlerService.h"
#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothBrushShootHandler.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStagesContainer.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/level/LevelTrack.h"
#include "game/track/TrackComponents.h"
#include "platform/core/Exceptions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"
#include "tests/game/track/TrackTestWorld.h"

using namespace Varnik;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// The level stays null until BrushWorld's constructor sets it, which it does before building the
// transition service that takes this provider.
struct OneLevel : ILevelProvider {
    Level* level = nullptr;
    Level* Current() const override { return level; }
};

// Finishes a transition as soon as it starts, so no time goes by in it. It covers the Shoot kind
// alone, which is the stage the level begins with.
struct StillTransitor : ILevelStageTransitor {
    LevelStageType StageType() const override { return LevelStageType::Shoot; }
    void Init(LevelStage&) override {}
    void Begin(LevelStage&) override {}
    Engine::Async::Task<> TransitTo(LevelStage&) override { co_return; }
};

// A level of a shoot stage (track z 0..40, half-width 2) followed by a collect stage (z 50..90)
// holding four strips made from brushes; the shipped tube; brushes handled by hits and by touch.
struct BrushWorld : ::testing::Test {
    // Sixty steps make one second, so frame counts in the tests read as time: 15 is a quarter
    // second, 31 just over half.
    static constexpr float Frame = 1.0f / 60.0f;
    // Declaration order matters here. The runtime is built from the store and the analytics, and
    // the prefab library from the runtime's components. Members are destroyed bottom up, so the
    // services go before the runtime that holds the scene.
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    Engine::DI::Container container;
    OneLevel levels;
    LevelStage* shoot = nullptr;
    LevelStage* collect = nullptr;
    std::vector<ToothPasteProps*> strips;
    CharacterContainerService* tube = nullptr;
    std::unique_ptr<CharacterTriggerHandlerService> router;
    std::unique_ptr<LevelTransitorFactory> transitors;
    std::unique_ptr<LevelStagesTransitionService> stages;
    std::unique_ptr<ToothPasteVolumesCollectorService> collector;
    std::unique_ptr<ToothBrushHandlerService> touches;
    std::unique_ptr<ToothPasteShootHandlerService> hits;
    GameObject* bulletObject = nullptr;

    // Called from the initializer of prefabs, so the game's component types are registered before
    // the library gets the registry. It returns the same registry it was given.
    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        RegisterTrackComponents(registry);
        RegisterToothPasteComponents(registry);
        RegisterToothBrushComponents(registry);
        return registry;
    }

    // The order follows the dependencies: the stages must exist before InitStage, the router
    // before the services that take it, and the collector must be bound in the container before
    // the hit handlers are built.
    BrushWorld() {
        auto* root = GameObject::Create("Level");
        levels.level = root->AddComponent<Level>();
        root->AddComponent<LevelStagesContainer>();
        shoot = MakeStage(root, LevelStageType::Shoot, 0);
        collect = MakeStage(root, LevelStageType::Collect, 50);
        for (int i = 0; i < 4; ++i)
            strips.push_back(Engine::Instantiate(*prefabs.Load("prefabs/props/paste_strip_spawn.json"),
                                                 Vector3(0, 0, 55.0f + 8.0f * float(i)), Engine::Math::Identity(),
                                                 &collect->GetGameObject())
                                 ->GetComponent<ToothPasteProps>());

        tube = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                   ->GetComponent<CharacterContainerService>();
        // Parked 50 units above the brushes, which stand at y 0, so a touch happens just where a
        // test moves the tube down.
        tube->Character()->GetTransform().SetPosition({0, 50, 0});
        router = std::make_unique<CharacterTriggerHandlerService>(*tube);
        LevelTransitorRegistry registry;
        registry.Add("StillTransitor", [](const Engine::DI::Container&) { return std::make_unique<StillTransitor>(); });
        transitors = std::make_unique<LevelTransitorFactory>(container, registry);
        stages = std::make_unique<LevelStagesTransitionService>(*router, *transitors, levels);
        stages->InitStage();
        collector = std::make_unique<ToothPasteVolumesCollectorService>(*stages);
        // ToothBrushShootHandler names the collector as its dependency, and the shoot service
        // built below gets it from this container.
        container.Bind(*collector);
        touches = std::make_unique<ToothBrushHandlerService>(*router, *collector);
        touches->Initialize();
        router->Resetup();

        ShootHandlerRegistry handlers;
        handlers.Add<ToothBrushShootHandler, ToothPasteVolumesCollectorService>();
        handlers.Add<GateShootHandler>();
        hits = std::make_unique<ToothPasteShootHandlerService>(container, handlers);
        bulletObject = GameObject::Create("Bullet");
        bulletObject->GetTransform().SetPosition({0, -50, 0});
    }
    // A destructor's body runs before the members are destroyed, so the touch service is disposed
    // while the router and the collector it was built on still exist.
    ~BrushWorld() override { touches->Dispose(); }

    // Lays a straight two-point track from z to z + 40, so z 50 gives 50..90. The spline is
    // Linear, which keeps positions along it easy to work out by hand.
    static LevelStage* MakeStage(GameObject* level, LevelStageType type, float z) {
        auto* stage = GameObject::Create(ToString(type), level)->AddComponent<LevelStage>();
        stage->_stageType = type;
        auto* object = GameObject::Create("Track", &stage->GetGameObject());
        auto* spline = object->AddComponent<Engine::Spline>();
        spline->SetType(Engine::Spline::Type::Linear);
        spline->SetPoints({Engine::SplinePoint(Vector3(0, 0, z)), Engine::SplinePoint(Vector3(0, 0, z + 40))});
        object->AddComponent<LevelTrack>()->_width = 2.0f;
        return stage;
    }

    // Awake is held back until both capacities are set; otherwise the brush would wake with the
    // prefab's own values, and its first label and fill would not match the arguments.
    ToothBrushProps* PlaceBrush(Vector3 at, float max, float start) {
        runtime.GetScene().BeginDeferAwake();
        auto* brush = Engine::Instantiate(*prefabs.Load("prefabs/brushes/toothbrush.json"), at,
                                          Engine::Math::Identity(), &shoot->GetGameObject())
                          ->GetComponent<ToothBrushProps>();
        brush->_maxCapacity = max;
        brush->_startCapacity = start;
        runtime.GetScene().EndDeferAwake();
        return brush;
    }

    // A bullet of `damage` hitting `brush`, as the shoot service hands it on.
    void Hit(ToothBrushProps& brush, float damage) {
        // No flight or collision is involved: the hit is handled inside this call, and a new
        // bullet component is added to the shared object for it.
        ToothPasteBullet* bullet = bulletObject->AddComponent<ToothPasteBullet>();
        bullet->BulletData.Damage = damage;
        hits->Handle({&brush, brush._shootCollider.Get(), bullet});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(Frame);
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace

// 0.625 separates the rounding rules: 62.5 goes to the even 62, where rounding halves up would
// give 63. The next case, 63.5, goes up to 64, which is even too.
TEST(ToothBrushLabel, PercentRoundsHalvesToEven) {
    struct Case {
        float factor;
        const char* text;
    } cases[] = {{0.2f, "20%"}, {0.625f, "62%"}, {0.635f, "64%"}, {0.0f, "0%"}, {1.0f, "100%"}, {0.004f, "0%"}};
    for (auto c : cases) EXPECT_EQ(ToothBrushProps::FormatPercent(c.factor), c.text) << c.factor;
}

// Capacity goes 2, 5, 8, then 11 cut to 10. Of these steps the last one alone collects the brush.
TEST_F(BrushWorld, HitsFillTheBrushOverHalfASecondAndTheFillingHitCollectsIt) {
    ToothBrushProps* brush = PlaceBrush({0, 0, 10}, 10, 2);
    EXPECT_EQ(brush->LabelText(), "20%");
    EXPECT_FLOAT_EQ(static_cast<float>(brush->_splineMesh->ClipTo()), 0.2f);

    // The label trails the capacity: after 15 frames it has not yet arrived, and after 31, about
    // 0.52 seconds, it shows the new share.
    for (const char* shown : {"50%", "80%"}) {
        Hit(*brush, 3);
        Frames(15);  // a quarter second: still on the way
        EXPECT_NE(brush->LabelText(), shown);
        Frames(16);
        EXPECT_EQ(brush->LabelText(), shown);
        EXPECT_EQ(collector->VolumesCount(), 0u);
    }
    Hit(*brush, 3);  // 11, held at 10
    EXPECT_FLOAT_EQ(brush->CurrentCapacity(), 10);
    EXPECT_TRUE(brush->IsFull());
    // No frame has run since the hit, so collection, the disabled collider and the switched-off
    // trigger are part of handling it. A collected brush can then take neither bullets nor
    // touches.
    EXPECT_EQ(collector->VolumesCount(), 1u);
    EXPECT_FALSE(brush->_shootCollider->Enabled());
    EXPECT_FALSE(brush->_trigger->GetGameObject().ActiveSelf());

    // A brush that starts full goes with its first hit.
    ToothBrushProps* full = PlaceBrush({1, 0, 20}, 5, 5);
    Hit(*full, 0.5f);
    EXPECT_EQ(collector->VolumesCount(), 2u);
}

// Places in the line follow the order of collection, not the position in the level: the brush from
// z 30 is collected second and stands ahead of the one from z 20.
TEST_F(BrushWorld, CollectedBrushesLineUpBesideTheNextTrackFourUnitsApart) {
    ToothBrushProps* brushes[] = {PlaceBrush({1, 0, 10}, 10, 10), PlaceBrush({-1, 0, 30}, 10, 0),
                                  PlaceBrush({0, 0, 20}, 4, 1)};
    Hit(*brushes[0], 1);
    // The tube runs into an empty brush: collected all the same.
    tube->Character()->GetTransform().SetPosition(brushes[1]->GetTransform().Position());
    // Gives the touch time to be noticed before the tube goes back up, out of reach of the
    // remaining brush.
    Frames(2);
    tube->Character()->GetTransform().SetPosition({0, 50, 0});
    EXPECT_EQ(collector->VolumesCount(), 2u);
    // Capacity 1 plus 3 reaches the maximum of 4, so this one hit is enough.
    Hit(*brushes[2], 3);
    EXPECT_EQ(collector->VolumesCount(), 3u);

    Frames(60);  // the jump to the side of the shoot track
    // The first leg is purely sideways: x has reached -3.25 while z is still 20, and the label has
    // shrunk away. The move along to the next track comes after it.
    ExpectNear(brushes[2]->GetTransform().Position(), {-3.25f, 0, 20});
    EXPECT_LT(brushes[2]->_textMesh->LocalScale().x, 1e-4f);
    Frames(100);
    // -1.25 beyond the half-width of 2, on the side opposite the track's right (+x).
    for (int i = 0; i < 3; ++i) ExpectNear(brushes[i]->GetTransform().Position(), {-3.25f, 0, 50.0f + 4.0f * float(i)});
}

TEST_F(BrushWorld, PouringFillsOneStripPerBrushOrFailsWhenStripsAreShort) {
    ToothBrushProps* half = PlaceBrush({0, 0, 10}, 10, 5);
    ToothBrushProps* empty = PlaceBrush({0, 0, 20}, 10, 0);
    collector->Collect(*half);
    collector->Collect(*empty);
    // As many frames as the line-up test gives its last brush, so both brushes stand in line
    // before the pour.
    Frames(160);
    collector->SpawnToothPaste(1);
    // The collector lets go of the brushes at the pour itself; their look needs the second stepped
    // below to run empty.
    EXPECT_EQ(collector->VolumesCount(), 0u);
    EXPECT_TRUE(strips[0]->WasDetalized());
    EXPECT_GT(strips[0]->PasteSpline()->PointCount(), 3u);  // half of a 6-unit guide
    EXPECT_TRUE(strips[1]->WasDetalized());
    EXPECT_EQ(strips[1]->PasteSpline()->PointCount(), 0u);  // an empty brush pours an empty strip
    EXPECT_FALSE(strips[2]->WasDetalized());
    EXPECT_FALSE(strips[3]->WasDetalized());
    Frames(61);
    EXPECT_EQ(half->PresenterFactor(), 0.0f);
    EXPECT_EQ(half->_splineMesh->ClipTo(), 0.0);
    EXPECT_EQ(half->LabelText(), "50%");  // only the look empties

    // Five brushes exceed the four strips of the stage. The refusal must leave things as they
    // were, so the count stays at five and the third strip stays untouched.
    for (int i = 0; i < 5; ++i) collector->Collect(*PlaceBrush({0, 0, 5.0f * float(i + 1)}, 10, 1));
    try {
        collector->SpawnToothPaste(1);
        FAIL() << "five brushes can't pour into four strips";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The count of tooth paste volumes should be less or equal as toothpastes");
    }
    EXPECT_EQ(collector->VolumesCount(), 5u);
    EXPECT_FALSE(strips[2]->WasDetalized());
}

// PlaceBrush makes the brushes children of the shoot stage, so destroying the stage takes them
// along. The collector has to drop them, or it would keep pointers to dead objects.
TEST_F(BrushWorld, BrushesOfADestroyedLevelAreForgotten) {
    collector->Collect(*PlaceBrush({0, 0, 10}, 10, 5));
    collector->Collect(*PlaceBrush({0, 0, 20}, 10, 5));
    Engine::Destroy(&shoot->GetGameObject());
    Frames(1);
    EXPECT_EQ(collector->VolumesCount(), 0u);
}

TEST_F(BrushWorld, AHitOnAShootableWithoutAHandlerNamesItsClass) {
    struct Unhandled : Engine::Component, IShootable {};
    auto* odd = GameObject::Create("Odd")->AddComponent<Unhandled>();
    ToothPasteBullet* bullet = bulletObject->AddComponent<ToothPasteBullet>();
    try {
        hits->Handle({odd, nullptr, bullet});
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        // Matches the fixed part of the message, so the test does not depend on how the name of a
        // function-local class is spelled.
        EXPECT_NE(std::string(e.what()).find("Can't find shoot handler for"), std::string::npos);
    }
}
