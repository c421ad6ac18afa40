/*
 * Checks how cleaning power wears down a tooth, first on the bare data record and then on a tooth
 * built into a scene. The data tests call Init, Clean and CopyFrom directly and read back the
 * amounts and factors. The scene tests clean through the tooth component and look at its material,
 * blend shape and caries spots; there Setup has to follow once the object tree and the data are in
 * place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/teeth/MouthToothCaries.h"
#include "game/teeth/MouthToothData.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "platform/analytics/Recorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Varnik;
using Engine::Vector3;

namespace {

MouthToothData Record(int maxDirtiness, int maxCariesness, float startEffect = 1.0f) {
    MouthToothData data;
    data._maxDirtiness = maxDirtiness;
    data._maxCariesness = maxCariesness;
    data._startDirtinessEffect = startEffect;
    return data;
}

TEST(MouthToothData, CariesGoesFirstThenDirtAndNothingComesBack) {
    MouthToothData data = Record(10, 4);
    data.Init();
    EXPECT_FLOAT_EQ(data.CurrentDirtiness(), 10);
    EXPECT_FLOAT_EQ(data.CurrentCariesness(), 4);
    EXPECT_TRUE(data.HasCaries());
    EXPECT_EQ(data.MaxCariesness(), 4);

    struct Step {
        float power, caries, dirt;
    };
    // Power left over once the caries is gone goes into the dirt in the same call: the second 3
    // takes the last 1 of caries and 2 of the 10 dirt, leaving 8. The 20 overshoots and stops at
    // 0.
    const std::vector<Step> steps = {{3, 1, 10}, {3, 0, 8}, {20, 0, 0}, {5, 0, 0}};
    for (const auto& s : steps) {
        data.Clean(s.power);
        EXPECT_FLOAT_EQ(data.CurrentCariesness(), s.caries) << "after Clean(" << s.power << ")";
        EXPECT_FLOAT_EQ(data.CurrentDirtiness(), s.dirt) << "after Clean(" << s.power << ")";
        if (s.dirt == 8) {
            EXPECT_FLOAT_EQ(data.DirtinessFactor(), 0.8f);
        }
    }
    EXPECT_TRUE(data.IsClear());
    EXPECT_FALSE(data.HasCaries());

    // A second Init keeps what cleaning reached.
    data.Init();
    EXPECT_FLOAT_EQ(data.CurrentDirtiness(), 0);
}

TEST(MouthToothData, DerivedValuesBeforeAndAfterInit) {
    struct Case {
        const char* name;
        int maxDirt, maxCaries;
        bool init;
        bool dirty, caries;
        int maxCariesness;
        float dirtFactor, holeFactor;
    };
    // Before Init the current amounts are still 0, so the dirt factor is 0 while IsDirty and
    // HasCaries already answer from the maxima. A tooth without maximum dirt has no caries either:
    // 0 and 5 give a MaxCariesness of 0.
    const std::vector<Case> cases = {
        {"negative caries counts as none", 10, -2, true, true, false, 0, 1.0f, 1.0f},
        {"clean from the start, before init", 0, 5, false, false, false, 0, 0.0f, 0.0f},
        {"clean from the start, after init", 0, 5, true, false, false, 0, 0.0f, 0.0f},
        {"dirty before init answers from maxima", 10, 0, false, true, false, 0, 0.0f, 0.0f},
        {"caries before init", 10, 3, false, true, true, 3, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        MouthToothData data = Record(c.maxDirt, c.maxCaries, 0.6f);
        if (c.init) data.Init();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data.IsDirty(), c.dirty);
        EXPECT_EQ(data.IsClear(), !c.dirty);
        EXPECT_EQ(data.HasCaries(), c.caries);
        EXPECT_EQ(data.MaxCariesness(), c.maxCariesness);
        EXPECT_FLOAT_EQ(data.DirtinessFactor(), c.dirtFactor);
        EXPECT_FLOAT_EQ(data.DirtinessEffect(), 0.6f * c.dirtFactor);
        EXPECT_FLOAT_EQ(data.CarriesHoleFactor(), c.holeFactor);
        // Caries is filled in by Init, and only when both maxima are above zero, so every row here
        // ends at 0.
        EXPECT_FLOAT_EQ(data.CurrentCariesness(),
                        c.init && c.maxDirt > 0 && c.maxCaries > 0 ? float(c.maxCaries) : 0.0f);
    }
}

TEST(MouthToothData, CopyFromTakesDesignerValuesOnly) {
    MouthToothData data = Record(10, 0);
    data.Init();
    data.Clean(4);
    data.CopyFrom(Record(20, 5, 0.3f));
    EXPECT_EQ(data.MaxDirtiness(), 20);
    EXPECT_FLOAT_EQ(data.StartDirtinessEffect(), 0.3f);
    EXPECT_FLOAT_EQ(data.CurrentDirtiness(), 6);  // set-up state kept: no fresh Init
    data.Init();
    EXPECT_FLOAT_EQ(data.CurrentDirtiness(), 6);
}

// A tooth built as a level file would place it: renderer, caries spots and a trigger box below.
struct ToothWorld : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    // Built from the store and the recorder, so both are declared above it and are destroyed after
    // it.
    Engine::Runtime runtime{store, analytics};
    MouthToothProps* tooth = nullptr;
    Engine::SkinnedMeshRenderer* renderer = nullptr;
    MouthToothCaries* caries = nullptr;

    void Build(MouthToothData data, int spots) {
        auto* object = Engine::GameObject::Create("Tooth");
        renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
        tooth = object->AddComponent<MouthToothProps>();
        tooth->_toothRenderer.Reset(renderer);
        tooth->_data = data;
        auto* cariesObject = Engine::GameObject::Create("Caries", object);
        caries = cariesObject->AddComponent<MouthToothCaries>();
        // Spots are created in index order, so spot i is child i, which SpotScale relies on.
        for (int i = 0; i < spots; ++i)
            Engine::GameObject::Create("Spot", cariesObject)
                ->GetTransform()
                .SetLocalPosition({0.1f * float(i), 0.5f, 0});
        auto* trigger = Engine::GameObject::Create("Trigger", object);
        auto* box = trigger->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 1, 3};
        trigger->AddComponent<MouthToothPropsTrigger>();
        tooth->Setup();
    }
    float SpotScale(int i) const { return caries->GetGameObject().GetChild(size_t(i))->GetTransform().LocalScale().x; }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame: 1.3 seconds is 78 steps, even if the product
        // falls just short.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) runtime.Step(1.0f / 60.0f);
    }
};

TEST_F(ToothWorld, LookFollowsTheDirtOnItsOwnMaterial) {
    Build(Record(10, 0, 0.6f), 0);
    const int id = Engine::Material::PropertyToID("_Dirtiness");
    // Full dirt is a factor of 1, so the material shows the start effect 0.6 and the blend shape
    // its full 100; cleaning 5 of 10 halves both.
    EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat(id), 0.6f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 100.0f);
    EXPECT_FALSE(caries->GetGameObject().ActiveSelf());  // no caries: spots hidden

    tooth->Clean(5);
    EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat(id), 0.3f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 50.0f);
    // The shared material is left alone.
    EXPECT_NE(renderer->SharedMaterial().get(), nullptr);
    EXPECT_TRUE(renderer->HasMaterialInstance());
}

TEST_F(ToothWorld, TriggerMeasuresTheWholeWidth) {
    Build(Record(10, 0), 0);
    tooth->GetTransform().SetPosition({4, 1, 7});
    // The box's z size of 3 as it stands, not the half extent of 1.5.
    EXPECT_FLOAT_EQ(tooth->Radius(), 3.0f);
    const Vector3 c = tooth->Center();
    EXPECT_FLOAT_EQ(c.x, 4);
    EXPECT_FLOAT_EQ(c.z, 7);
}

TEST_F(ToothWorld, SpotsFlyOffFromTheLastAsCariesFalls) {
    Build(Record(10, 10), 4);
    ASSERT_TRUE(caries->GetGameObject().ActiveSelf());
    // CariesCleaned is the index of the last spot still on the tooth: 3 with all four there, -1
    // with none.
    EXPECT_EQ(caries->CariesCleaned(), 3);

    tooth->Clean(8);  // caries factor 1 -> 0.2: spots 3, 2 and 1 together
    EXPECT_EQ(caries->CariesCleaned(), 0);
    // Long enough for the shrinking to finish; the index above changed without a step.
    Seconds(1.3f);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(SpotScale(i), 0.0f) << "spot " << i;
    EXPECT_FLOAT_EQ(SpotScale(0), 1.0f);
    EXPECT_TRUE(caries->GetGameObject().GetChild(3)->ActiveSelf());  // shrunk, not deactivated

    tooth->Clean(1);  // factor 0.1: spot 0 holds on until the caries is gone
    EXPECT_EQ(caries->CariesCleaned(), 0);
    tooth->Clean(1);
    EXPECT_EQ(caries->CariesCleaned(), -1);
    // The three cleans spent 8 + 1 + 1 = 10, just the caries, so nothing was left for the dirt.
    EXPECT_FLOAT_EQ(tooth->Data().CurrentDirtiness(), 10.0f);
}

}  // namespace
