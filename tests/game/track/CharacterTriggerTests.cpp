/*
 * Drives a character tube past trigger volumes and checks which marker handlers get called. A
 * fixture loads the tube prefab, takes its character, and connects a router and one recording
 * handler service to it. Tests then either move the tube and let physics frames run, or call the
 * collider's trigger callbacks directly, and compare the recorded strings. Two further tests cover
 * how a marker finds its owner and how a callback disposable fires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/BaseCharacterTrigger.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/track/BaseTriggerHandlerService.h"
#include "game/track/CallbackDispsoable.h"
#include "game/track/Character.h"
#include "game/track/CharacterCollider.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackAgent.h"
#include "game/track/TrackComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "tests/game/track/TrackTestWorld.h"

using namespace Varnik;
using Engine::GameObject;
using Engine::Vector3;

namespace {

struct Owner : Engine::Component {};
struct OtherOwner : Engine::Component {};
struct StripTrigger : BaseCharacterTrigger<Owner> {};
struct SpecialStripTrigger : StripTrigger {};  // a different marker class, not a kind of strip for routing
struct GateTrigger : BaseCharacterTrigger<OtherOwner> {};

// Records what each phase delivered, as "phase:object".
struct StripHandlerService final : BaseTriggerHandlerService<StripTrigger> {
    using BaseTriggerHandlerService::BaseTriggerHandlerService;
    // Keeps arrival order, so tests can compare whole sequences. The handlers capture this, so the
    // service must keep its address while registered; the fixture holds it through a unique_ptr.
    std::vector<std::string> seen;
    void Initialize() override {
        RegisterEnter([this](StripTrigger& t) { seen.push_back("enter:" + t.GetGameObject().Name()); });
        RegisterStay([this](StripTrigger& t) { seen.push_back("stay:" + t.GetGameObject().Name()); });
        RegisterExit([this](StripTrigger& t) { seen.push_back("exit:" + t.GetGameObject().Name()); });
    }
};

// The shipped tube prefab, in a running engine, with the router connected to it.
struct TriggerWorld : Testing::TrackWorld {
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", runtime.Components()};
    CharacterContainerService* container = nullptr;
    Character* character = nullptr;
    std::unique_ptr<CharacterTriggerHandlerService> router;
    std::unique_ptr<StripHandlerService> strips;

    // Both component sets are registered before the prefab is loaded. The strip service is built
    // on the router and declared after it, so it is also destroyed first.
    TriggerWorld() {
        RegisterTrackComponents(runtime.Components());
        RegisterToothPasteComponents(runtime.Components());
        GameObject* root = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"));
        container = root->GetComponent<CharacterContainerService>();
        character = container->Character();
        router = std::make_unique<CharacterTriggerHandlerService>(*container);
        strips = std::make_unique<StripHandlerService>(*router);
        strips->Initialize();
        router->Resetup();
    }

    // Puts collider and marker on the same object, the arrangement the tests expect to be routed.
    // AddUnmarked breaks exactly this condition.
    template <class Marker>
    Marker* AddVolume(const char* name, Vector3 position, GameObject* parent = nullptr) {
        auto* object = GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        return object->AddComponent<Marker>();
    }
    // A volume with no marker on its own object, only on its parent.
    GameObject* AddUnmarked(Vector3 position) {
        auto* parent = GameObject::Create("Parent");
        parent->AddComponent<StripTrigger>();
        auto* object = GameObject::Create("Plain", parent);
        object->GetTransform().SetPosition(position);
        object->AddComponent<Engine::BoxCollider>()->isTrigger = true;
        return object;
    }
    void MoveTube(Vector3 position) { character->GetTransform().SetPosition(position); }
    // Counts physics steps instead of assuming a number per frame. The subscription writes to a
    // local variable by reference, so it has to be disposed before the function returns.
    int FixedSteps(int frames) {
        int steps = 0;
        auto count = runtime.Loop().EveryFixedUpdate().Subscribe([&](long) { ++steps; });
        Frames(frames);
        count->Dispose();
        return steps;
    }
};

}  // namespace

TEST_F(TriggerWorld, TubePrefabHoldsItsPartsAndMeetsVolumesOnItsSphere) {
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Agent(), character->GetComponent<TrackAgent>());
    ASSERT_NE(character->Collider(), nullptr);
    EXPECT_FLOAT_EQ(character->Collider()->Radius(), 0.5f);
    ASSERT_NE(character->View(), nullptr);
    ASSERT_NE(character->ShootPoint(), nullptr);
    EXPECT_EQ(character->ShootPoint()->Parent(), character->View());

    // The tube's collider has radius 0.5, so ten units away it touches neither volume, and the
    // first two frames must record nothing.
    MoveTube({0, 0, -10});
    AddVolume<StripTrigger>("Strip", {0, 0, 0});
    // Shares the strip's position. If routing climbed to the parent's marker, "enter:Parent" would
    // turn up in the list compared below.
    AddUnmarked({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(strips->seen.empty());

    MoveTube({0, 0, 0});
    int steps = FixedSteps(5);
    ASSERT_GT(steps, 0);
    // One enter, then one stay for every physics step while overlapping (the first included).
    std::vector<std::string> expected{"enter:Strip"};
    // With 3 steps, for example, the list must be one enter followed by three stays, four entries
    // in all.
    for (int i = 0; i < steps; ++i) expected.push_back("stay:Strip");
    EXPECT_EQ(strips->seen, expected);

    strips->seen.clear();
    MoveTube({0, 0, -10});
    Frames(2);
    EXPECT_EQ(strips->seen, (std::vector<std::string>{"exit:Strip"}));
}

// Calls the collider's callbacks by hand and runs no frames, so each recorded entry comes from one
// explicit call and the volumes' positions don't matter.
TEST_F(TriggerWorld, RoutesByTheExactMarkerClassOncePerHandlerAfterRepeatedResetup) {
    // With the call in the fixture, the router has now been set up three times. A connection left
    // over from an earlier setup would show as a repeated "enter:Strip".
    router->Resetup();
    router->Resetup();
    std::vector<std::string> special, gates;
    // Registered after the last Resetup, whereas the strip handlers were registered before the
    // first, so both orders are covered.
    auto a = router->RegisterEnter<SpecialStripTrigger>(
        [&](SpecialStripTrigger& t) { special.push_back(t.GetGameObject().Name()); });
    auto b = router->RegisterEnter<GateTrigger>([&](GateTrigger& t) { gates.push_back(t.GetGameObject().Name()); });

    auto& collider = *character->Collider();
    auto* strip = AddVolume<StripTrigger>("Strip", {30, 0, 0});
    auto* specialStrip = AddVolume<SpecialStripTrigger>("Special", {40, 0, 0});
    auto* gate = AddVolume<GateTrigger>("Gate", {50, 0, 0});
    collider.OnTriggerEnter(*strip->GetComponent<Engine::Collider>());
    collider.OnTriggerEnter(*specialStrip->GetComponent<Engine::Collider>());
    collider.OnTriggerEnter(*gate->GetComponent<Engine::Collider>());
    collider.OnTriggerStay(*gate->GetComponent<Engine::Collider>());  // nobody handles gate stays: dropped

    EXPECT_EQ(strips->seen, (std::vector<std::string>{"enter:Strip"}));
    EXPECT_EQ(special, (std::vector<std::string>{"Special"}));
    EXPECT_EQ(gates, (std::vector<std::string>{"Gate"}));

    // A disposed handler service hears nothing more; the others keep theirs.
    strips->Dispose();
    b->Dispose();
    collider.OnTriggerEnter(*strip->GetComponent<Engine::Collider>());
    collider.OnTriggerEnter(*gate->GetComponent<Engine::Collider>());
    collider.OnTriggerEnter(*specialStrip->GetComponent<Engine::Collider>());
    // Strip and gate stay at the one entry from the first round, while the special marker, whose
    // registration is still held, goes from one to two.
    EXPECT_EQ(strips->seen.size(), 1u);
    EXPECT_EQ(gates.size(), 1u);
    EXPECT_EQ(special.size(), 2u);
}

TEST_F(TriggerWorld, DisabledMarkerReportsNothingMore) {
    MoveTube({0, 0, 0});
    auto* strip = AddVolume<StripTrigger>("Strip", {0, 0, 0});
    Frames(2);
    ASSERT_FALSE(strips->seen.empty());
    strip->Disable();
    EXPECT_FALSE(strip->GetGameObject().ActiveSelf());
    // Cleared after Disable, so only what arrives later counts. The five frames must add nothing,
    // not even an exit, although the tube hasn't moved.
    strips->seen.clear();
    Frames(5);
    EXPECT_TRUE(strips->seen.empty());
}

TEST_F(TriggerWorld, MarkerLooksItsOwnerUpOnce) {
    auto* first = GameObject::Create("First");
    first->AddComponent<Owner>();
    auto* second = GameObject::Create("Second");
    auto* secondOwner = second->AddComponent<Owner>();
    // The owner sits two levels up, on First above Middle, so the lookup has to go beyond the
    // direct parent.
    auto* marker = AddVolume<StripTrigger>("Strip", {0, 0, 50}, GameObject::Create("Middle", first));

    EXPECT_EQ(marker->Component(), first->GetComponent<Owner>());
    // The marker's Component was already asked for above, and that order matters: the test shows
    // that the first answer is kept after the marker moves under another owner.
    marker->GetTransform().SetParent(&second->GetTransform());
    EXPECT_EQ(marker->Component(), first->GetComponent<Owner>());
    EXPECT_NE(marker->Component(), secondOwner);
}

TEST(CallbackDispsoable, CallsBackWithItsObjectOnEveryDispose) {
    std::vector<int> calls;
    auto disposable = DisposableExtensions::ToDisposable<int>(7, [&](int v) { calls.push_back(v); });
    Engine::Rx::CompositeDisposable composite;
    // Clearing the composite disposes its entry once and the direct Dispose fires again, hence two
    // sevens: the callback isn't limited to a single use.
    composite.Add(disposable);
    composite.Clear();
    disposable->Dispose();
    EXPECT_EQ(calls, (std::vector<int>{7, 7}));

    CallbackDispsoable<int> empty(1, nullptr);
    empty.Dispose();  // no callback: nothing to do
}
