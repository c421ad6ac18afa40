/*
 * Tests gates, which carry a number that hits can change and that is added to a run stat when the
 * tube passes. The presenter is checked alone for its texts and materials; the other tests run in
 * a physics world where the activator service listens to the tube's trigger router and pays into
 * the stats and labels. Pairs are covered too, both the linking of two gates and what passing one
 * does to the other.
 */
#include <gtest/gtest.h>

#include "game/props/DoubleGatesProps.h"
#include "game/props/GateActivatorService.h"
#include "game/props/GateProps.h"
#include "tests/game/props/GateTestWorld.h"

using namespace Varnik;
using Engine::Vector3;

namespace {

// Adds the gate activator to the shared world. It is built on the base fixture's router, stats and
// labels, which outlive it because derived members are destroyed before the base.
struct GateWorld : Testing::PropsWorld {
    std::unique_ptr<GateActivatorService> activator;

    GateWorld() {
        activator = std::make_unique<GateActivatorService>(*router, *stats, *labels);
        activator->Initialize();
        router->Resetup();
    }
    // Runs while the activator and the base fixture's services still exist, as members are
    // destroyed only after the destructor body.
    ~GateWorld() override { activator->Dispose(); }

    GateProps* PlaceGate(Vector3 at, UpgradeType type, int startValue, int factor) {
        // Set before Awake, as a level file's overrides would be.
        runtime.GetScene().BeginDeferAwake();
        auto* object = Engine::Instantiate(*prefabs.Load("prefabs/gates/gate.json"), at, Engine::Math::Identity());
        auto* gate = object->GetComponent<GateProps>();
        gate->_upgradeType = type;
        gate->_startValue = startValue;
        gate->_factor = factor;
        // Releases the deferred Awake, so the caller receives a gate that already shows its start
        // value. The fields above must be set before this point.
        runtime.GetScene().EndDeferAwake();
        return gate;
    }
};

}  // namespace

TEST(GateNumbers, ShowSignedNumbersWithTheirColours) {
    struct Case {
        int value;
        const char* text;
        const char* border;
    } cases[] = {{5, "+5", "GateBorderPositive"}, {-3, "-3", "GateBorderNegative"}, {0, "0", "GateBorderPositive"}};
    for (auto c : cases) {
        GatePresenter presenter;
        // The factor comes first and the value second. Zero is shown without a sign but takes the
        // positive materials, because only values below 0 count as negative here.
        presenter.Setup(2, c.value, UpgradeType::Rate);
        EXPECT_EQ(presenter.ValueText(), c.text);
        EXPECT_EQ(presenter.BorderMaterial(), c.border) << c.value;
        EXPECT_EQ(presenter.FieldMaterial(), c.value < 0 ? "GateFieldNegative" : "GateFieldPositive");
        EXPECT_EQ(presenter.FactorText(), "+2");
        EXPECT_EQ(presenter.TitleText(), "RATE");
    }
}

TEST_F(GateWorld, HitsStepTheNumberAndRestartThePunchFromRest) {
    GateProps* gate = PlaceGate({0, 0, 10}, UpgradeType::Power, -2, 1);
    Engine::Transform& frame = *gate->_presenter._gate;
    // Taken before the first hit, as the scale to which the frame has to return at the end.
    const Vector3 rest = frame.LocalScale();
    EXPECT_EQ(gate->Presenter().ValueText(), "-2");
    EXPECT_EQ(gate->Presenter().BorderMaterial(), "GateBorderNegative");

    const std::pair<int, const char*> afterHits[] = {{-1, "-1"}, {0, "0"}, {1, "+1"}};
    for (auto [value, text] : afterHits) {
        Frames(7);  // mid-punch
        // Held on to so that the old tween can be examined after TakeHit has put a new one in its
        // place.
        auto previous = gate->Presenter().Tween();
        gate->TakeHit();
        EXPECT_FALSE(previous->IsActive());
        EXPECT_EQ(gate->Value(), value);
        EXPECT_EQ(gate->Presenter().ValueText(), text);
        EXPECT_EQ(gate->Presenter().BorderMaterial(), value < 0 ? "GateBorderNegative" : "GateBorderPositive");
    }
    Frames(40);
    // If a hit took the scale it found in mid-punch as its starting point, the error would remain
    // after the last punch has run out. The 40 frames give that punch time to finish.
    EXPECT_LT(glm::distance(frame.LocalScale(), rest), 1e-4f);
}

TEST_F(GateWorld, PassingAddsTheNumberToTheStatOnceAndTheGateVanishes) {
    struct Case {
        UpgradeType type;
        int startValue;
        float stat;
        const char* label;
    } cases[] = {
        {UpgradeType::Power, 3, 13, "+POWER"},
        {UpgradeType::Range, -2, 6, "-RANGE"},  // factor 2
        {UpgradeType::Rate, 0, 10, "-RATE"},    // a zero gate reads as a loss and adds nothing
    };
    // Gates are set 10 units apart, so the tube meets only the current one.
    float z = 10;
    for (auto c : cases) {
        GateProps* gate = PlaceGate({0, 0, z}, c.type, c.startValue, 1);
        PassThrough({0, 0, z});
        PassThrough({0, 0, z});
        EXPECT_FALSE(gate->IsActive());
        EXPECT_FALSE(gate->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(Stat(c.type), c.stat) << c.label;
        ASSERT_FALSE(ShownLabels().empty());
        EXPECT_EQ(ShownLabels().back(), c.label);
        z += 10;
    }
    // Each gate was passed twice but gave one label. Two passes take 16 frames, so all three cases
    // take 48, or 0.8 s at 60 frames a second, which is too short for the first label to have
    // faded.
    EXPECT_EQ(ShownLabels().size(), 3u);
}

TEST_F(GateWorld, APairPaysOnlyTheGatePassedAndTheOtherStaysShootable) {
    auto* pair = Engine::Instantiate(*prefabs.Load("prefabs/gates/double_gates.json"), Vector3(0, 0, 10),
                                     Engine::Math::Identity());
    auto gates = pair->GetComponentsInChildren<GateProps>();
    ASSERT_EQ(gates.size(), 2u);
    GateProps& left = *gates[0];
    GateProps& right = *gates[1];
    EXPECT_EQ(left.LinkedGate(), &right);
    EXPECT_EQ(right.LinkedGate(), &left);
    const float power = Stat(UpgradeType::Power), rate = Stat(UpgradeType::Rate);

    PassThrough(left.GetTransform().Position());
    EXPECT_FALSE(left.GetGameObject().ActiveSelf());
    // The gate left behind can no longer pay, yet its object stays in the scene, so it can still
    // be hit.
    EXPECT_FALSE(right.IsActive());
    EXPECT_TRUE(right.GetGameObject().ActiveSelf());

    PassThrough(right.GetTransform().Position());
    right.TakeHit();
    EXPECT_EQ(right.Value(), right._startValue + right._factor);
    // Anything that is not Power is read as Rate, so this relies on the prefab holding one gate of
    // each. Both have a factor of 1, which is why the gate's value can be added without scaling.
    EXPECT_FLOAT_EQ(Stat(left.Type()), (left.Type() == UpgradeType::Power ? power : rate) + left.Value());
    EXPECT_FLOAT_EQ(Stat(right.Type()), right.Type() == UpgradeType::Power ? power : rate);
    EXPECT_EQ(ShownLabels().size(), 1u);
}

TEST_F(GateWorld, OnlyExactlyTwoGatesArePaired) {
    for (int count : {1, 3}) {
        auto* holder = Engine::GameObject::Create("Gates");
        auto& scene = runtime.GetScene();
        // Awake is held back until all gates and the pairing component are in place, so that
        // pairing sees the full count and not a holder that is still being filled.
        scene.BeginDeferAwake();
        std::vector<GateProps*> gates;
        for (int i = 0; i < count; ++i)
            gates.push_back(Engine::GameObject::Create("Gate", holder)->AddComponent<GateProps>());
        holder->AddComponent<DoubleGatesProps>();
        scene.EndDeferAwake();
        for (GateProps* gate : gates) EXPECT_EQ(gate->LinkedGate(), nullptr) << count;
    }
}
