/*
 * Checks that renderers share materials by name without leaking changes into one another, that
 * malformed material data is refused with a usable message, and that skinning bends a small
 * hand-made mesh as worked out on paper. The fixture loads two materials and makes its scene and
 * library current, so renderers can resolve a material from its name alone. Prefabs are parsed
 * from inline JSON and instantiated under that same setup. The expected values rest on the
 * fixture's numbers, such as a `_Dirtiness` of 0.25 for Tooth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/Scene.h"

using namespace Engine;
using json = nlohmann::json;

namespace {

class RenderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.Load(json::parse(R"({"type": "MaterialLibrary", "materials": {
            "Tooth": {"kind": "Lit", "color": [1, 0.9, 0.8, 1], "floats": {"_Dirtiness": 0.25}},
            "Panel": {"kind": "Transparent", "color": [0, 0, 1, 0.5]}}})"));
        RegisterRenderComponents(registry);
    }

    // Order matters: members are destroyed in reverse, so each scope ends before the object it
    // points to is gone.
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    MaterialLibrary library;
    Current<MaterialLibrary>::Scope libraryScope{&library};
    ComponentRegistry registry;
};

TEST_F(RenderDataTest, RenderersShareLibraryMaterialsUntilTheyTakeTheirOwn) {
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(std::string("Tooth"));
    b->SetSharedMaterial(std::string("Tooth"));
    // Pointer equality is meant here: both renderers hold the library's own object, not equal
    // copies.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_EQ(a->SharedMaterial(), library.Find("Tooth"));
    EXPECT_EQ(a->SharedMaterial()->color, Vector4(1, 0.9f, 0.8f, 1));
    EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_Dirtiness"), 0.25f);

    // GetMaterial gives this renderer a material of its own, and from then on SharedMaterial
    // returns that one for it.
    a->GetMaterial().SetFloat("_Dirtiness", 1.0f);  // one tooth gets dirty, the other does not
    EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_Dirtiness"), 1.0f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_Dirtiness"), 0.25f);
    EXPECT_FLOAT_EQ(library.Find("Tooth")->GetFloat("_Dirtiness"), 0.25f);

    b->SetSharedMaterial(std::string("Panel"));
    EXPECT_EQ(b->SharedMaterial()->kind, Material::Kind::Transparent);
    b->SetSharedMaterial(std::string("Unknown"));  // no art: a plain material of that name
    EXPECT_EQ(b->SharedMaterial()->Name(), "Unknown");
    EXPECT_EQ(b->SharedMaterial()->color, Vector4(1.0f));
}

TEST_F(RenderDataTest, FloatsGivenInDataNeverReachTheSharedMaterial) {
    PrefabLibrary prefabs("/nonexistent", registry);
    auto prefab = prefabs.FromJson(json::parse(R"({"name": "T", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "tooth", "material": "Tooth", "floats": {"_Dirtiness": 0.75}}]})"),
                                   "t.json");
    GameObject* object = Instantiate(*prefab, nullptr);
    auto* renderer = object->GetComponent<SkinnedMeshRenderer>();
    // The 0.75 from the prefab overrides the library's 0.25 on this renderer only, while the
    // colour still comes from Tooth.
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetFloat("_Dirtiness"), 0.75f);
    EXPECT_EQ(renderer->SharedMaterial()->color, Vector4(1, 0.9f, 0.8f, 1));
    EXPECT_FLOAT_EQ(library.Find("Tooth")->GetFloat("_Dirtiness"), 0.25f);
}

TEST(MaterialLibrary, BadEntriesNameTheirPlaceAndAddNothing) {
    struct Case {
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {R"({"materials": {"A": {"kind": "Shiny"}}})", "m.json: /materials/A/kind"},
        {R"({"materials": {"A": {"colour": [1, 1, 1, 1]}}})", "m.json: /materials/A/colour"},
        {R"({"materials": {"A": {"color": [1, 1]}}})", "m.json: /materials/A/color"},
        {R"({"materials": []})", "m.json: expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh library for each case, so the emptiness check below sees only what the failed
        // load left behind.
        MaterialLibrary library;
        try {
            library.Load(json::parse(c.document), "m.json");
            // Reached only if Load did not throw; without it a silently accepted document could
            // pass.
            ADD_FAILURE() << "loaded " << c.document;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(library.Names().empty());
    }
    EXPECT_THROW(MaterialLibrary::LoadFile("/nonexistent/materials.json"), DataError);
}

// A two-bone stick: bones at heights 1 and 2 (by path, as a prefab gives them); turning the lower
// bone carries everything above it round its pivot, blend shapes apply before the bones.
TEST_F(RenderDataTest, BonesBendTheVerticesTheyHold) {
    PrefabLibrary prefabs("/nonexistent", registry);
    auto prefab = prefabs.FromJson(json::parse(R"({"name": "Stick", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "stick", "bones": ["Lower", "Lower/Upper"]}],
        "children": [{"name": "Lower", "position": [0, 1, 0], "children": [{"name": "Upper", "position": [0, 1, 0]}]}]})"),
                                   "stick.json");
    GameObject* object = Instantiate(*prefab, nullptr);
    object->GetTransform().SetPosition({5, 0, 0});  // the renderer's own pose does not count
    auto* renderer = object->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(renderer->bones.size(), 2u);

    MeshData stick;
    stick.positions = {{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 2.5f, 0}, {0, 1.0f, 0}};
    stick.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    stick.indices = {0, 1, 2};
    // -1 marks an unused slot. Vertex 0 has no bone at all, and vertex 2 hangs on Upper alone, so
    // it follows Lower only through the hierarchy.
    stick.boneIndices = {{-1, -1}, {-1, 0}, {0, 1}, {-1, 0}};
    // The last vertex has a total weight of just 0.5. A plain weighted sum would pull it from
    // height 1 down to 0.5, yet both bakes expect it to stay at 1.
    stick.boneWeights = {{0, 0}, {0, 1}, {0, 1}, {0, 0.5f}};
    stick.blendShapes.push_back({"Longer", {{0, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}}, {}});

    MeshData out;
    // With the bones still as the prefab placed them, baking must give back the input positions.
    renderer->BakeMesh(stick, out);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(out.positions[i], stick.positions[i]), 0.0f, 1e-5f) << i;

    GameObject* lower = object->Find("Lower");
    lower->GetTransform().SetLocalRotation(Math::AngleAxis(90.0f, {0, 0, 1}));
    renderer->SetBlendShapeWeight(0, 100.0f);
    renderer->BakeMesh(stick, out);
    // Lower's pivot is at height 1. Vertex 1 is 0.5 above it, so a quarter turn about z takes it
    // to (-0.5, 1). Vertex 2 is first lengthened from 2.5 to 3, 2 above the pivot, and lands at
    // (-2, 1); bending before lengthening would give (-1.5, 1.5).
    const Vector3 expected[] = {{0, 0.5f, 0}, {-0.5f, 1, 0}, {-2, 1, 0}, {0, 1, 0}};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(out.positions[i], expected[i]), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::distance(out.normals[1], Vector3(0, 1, 0)), 0.0f, 1e-4f);  // turned with the bone
    EXPECT_NEAR(glm::distance(out.normals[0], Vector3(1, 0, 0)), 0.0f, 1e-4f);
}

}  // namespace
