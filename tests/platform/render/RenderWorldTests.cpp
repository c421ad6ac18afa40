#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/models/GameModels.h"
#include "platform/core/Current.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"

using namespace Engine;

namespace {

// A camera at the origin looking along +z at a 100 x 100 target, and a few materials.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Varnik::InstallModels();  // the teeth and the head: meshes with levels and parts
        materials.Load(nlohmann::json::parse(R"({"materials": {
            "Red": {"color": [1, 0, 0, 1]},
            "Green": {"color": [0, 1, 0, 1]},
            "Glow": {"kind": "Unlit"},
            "Glass": {"kind": "Transparent", "color": [1, 1, 1, 0.5]}}})"));
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }

    // Places one uniformly scaled object in the current scene. The mesh is given by name only, so
    // a name that matches nothing is accepted here and shows its effect in the built list.
    MeshRenderer* Add(const std::string& mesh, const std::string& material, const Vector3& at, float scale = 1.0f) {
        GameObject* object = GameObject::Create(mesh);
        object->GetTransform().SetPosition(at);
        object->GetTransform().SetLocalScale(Vector3(scale));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Steps first, then builds, so the list shows the scene after dt has passed. The size serves
    // as both width and height, and a larger one makes the same object cover more pixels. Values
    // to be compared across frames are copied out of the list before the next call.
    const RenderList& Frame(float dt = 1.0f / 60.0f, int size = 100) {
        world.Step(scene, dt);
        return world.Build(*camera, size, size);
    }

    // The batches of one pass, as (mesh data, instance count).
    static std::vector<std::pair<const MeshData*, uint32_t>> Batches(const RenderList& list, RenderPass pass) {
        // Keeps the order of the list, so comparing the result also checks the draw order within
        // the pass.
        std::vector<std::pair<const MeshData*, uint32_t>> out;
        for (const auto& b : list.batches)
            if (b.pass == pass) out.emplace_back(list.meshes[b.mesh].data, b.count);
        return out;
    }

    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    MaterialLibrary materials;
    Current<MaterialLibrary>::Scope materialsScope{&materials};
    RenderWorld world;
    // Belongs to its game object; the fixture only keeps the pointer.
    Camera* camera = nullptr;
};

TEST_F(RenderWorldTest, SolidPassesComeFirstNearMeshesFirstAndSeeThroughOnesFarToNear) {
    Add("sphere", "Red", {0, 0, 20});
    Add("cube", "Red", {1, 0, 6});
    Add("cube", "Green", {-1, 0, 30});  // joins the near cubes: colours travel per instance
    Add("cylinder", "Glow", {0, 1, 5});
    Add("cube", "Glass", {0, 0, 4});
    Add("sphere", "Glass", {0, 0, 8});
    Add("cube", "Glass", {0.5f, 0, 12});
    const RenderList& list = Frame();

    const MeshData* cube = ProceduralMeshes::Find("cube");
    const MeshData* sphere = ProceduralMeshes::Find("sphere");
    using Run = std::vector<std::pair<const MeshData*, uint32_t>>;
    // The cubes go first because one of them is at depth 6, ahead of the sphere at 20, even though
    // the other cube is at 30.
    EXPECT_EQ(Batches(list, RenderPass::Lit), (Run{{cube, 2}, {sphere, 1}}));
    EXPECT_EQ(Batches(list, RenderPass::Unlit), (Run{{ProceduralMeshes::Find("cylinder"), 1}}));
    // Far to near, each its own draw: the two glass cubes are not neighbours in that order.
    EXPECT_EQ(Batches(list, RenderPass::Transparent), (Run{{cube, 1}, {sphere, 1}, {cube, 1}}));
    // Three solid batches come before the glass: cubes, sphere and cylinder, at indices 0 to 2.
    ASSERT_EQ(list.firstTransparentBatch, 3u);
    for (size_t i = 0; i < list.batches.size(); ++i)
        EXPECT_EQ(list.batches[i].pass == RenderPass::Transparent, i >= list.firstTransparentBatch) << i;

    // Every instance is in exactly one batch, in order, and carries its own colour.
    uint32_t next = 0;
    for (const auto& b : list.batches) {
        EXPECT_EQ(b.first, next);
        next += b.count;
    }
    // The ranges follow each other without a gap and end at the last instance: 2 + 1 + 1 solid and
    // 3 glass make 7.
    EXPECT_EQ(next, list.instances.size());
    // Within the cube batch the nearer one leads: red at depth 6, then green at 30.
    EXPECT_EQ(list.instances[0].color, Vector4(1, 0, 0, 1));
    EXPECT_EQ(list.instances[1].color, Vector4(0, 1, 0, 1));
    // Column 3 of the model matrix is the position. Batches 3 to 5 are the glass at depths 12, 8
    // and 4.
    EXPECT_FLOAT_EQ(list.instances[list.batches[3].first].model[3].z, 12.0f);
    EXPECT_FLOAT_EQ(list.instances[list.batches[5].first].model[3].z, 4.0f);
}

TEST_F(RenderWorldTest, ManyRenderersOfOneMeshAreOneBatchAndEachDrawnKindLandsInTheList) {
    for (int i = 0; i < 40; ++i)
        Add("cube", i % 2 ? "Red" : "Green", {float(i % 8) - 4.0f, float(i / 8) - 2.0f, 15.0f}, 0.5f);
    // Blend shape weights travel per instance for a skinned mesh without bones.
    GameObject* toothObject = GameObject::Create("Tooth");
    toothObject->GetTransform().SetPosition({0, 0, 8});
    auto* tooth = toothObject->AddComponent<SkinnedMeshRenderer>();
    tooth->mesh = "tooth";
    tooth->SetBlendShapeWeight(0, 50.0f);
    tooth->GetMaterial().SetFloat("_Dirtiness", 0.75f);
    // A spline mesh takes the material of the mesh renderer beside it.
    GameObject* strip = GameObject::Create("Strip");
    auto* spline = strip->AddComponent<Spline>();
    spline->SetPoints({SplinePoint({-2, -1, 6}), SplinePoint({2, -1, 6})}, Space::World);
    strip->AddComponent<SplineMesh>()->SetShape(SplineMesh::Shape::Tube);
    strip->AddComponent<MeshRenderer>()->SetSharedMaterial("Glow");
    // A shadow under the tooth: see-through.
    toothObject->AddComponent<BlobShadow>();

    const RenderList& list = Frame();
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(Batches(list, RenderPass::Lit).size(), 2u);
    for (const auto& [mesh, count] : Batches(list, RenderPass::Lit)) {
        if (mesh == ProceduralMeshes::Find("cube"))
            EXPECT_EQ(count, 40u);
        else
            EXPECT_TRUE(mesh == ProceduralMeshes::Find("tooth", 1) || mesh == ProceduralMeshes::Find("tooth", 2));
    }
    ASSERT_EQ(Batches(list, RenderPass::Unlit).size(), 1u);
    EXPECT_EQ(Batches(list, RenderPass::Unlit)[0].first, &strip->GetComponent<SplineMesh>()->GetMesh());
    EXPECT_EQ(Batches(list, RenderPass::Transparent),
              (std::vector<std::pair<const MeshData*, uint32_t>>{{ProceduralMeshes::Find("shadow"), 1}}));
    for (const auto& instance : list.instances)
        if (instance.model[3].z == 8.0f && instance.params != Vector4(0.0f)) {
            EXPECT_FLOAT_EQ(instance.params.x, 0.75f);
            EXPECT_FLOAT_EQ(instance.params.y, 0.5f);
        }

    // A rebuilt spline mesh keeps its key and gets a new version; the rest stays as it was.
    auto keyOf = [](const RenderList& l, const MeshData* data) {
        for (const auto& m : l.meshes)
            if (m.data == data) return std::make_pair(m.key, m.version);
        return std::make_pair(uint64_t(0), uint64_t(0));
    };
    const MeshData* ribbon = &strip->GetComponent<SplineMesh>()->GetMesh();
    const auto before = keyOf(list, ribbon), cubeBefore = keyOf(list, ProceduralMeshes::Find("cube"));
    strip->GetComponent<SplineMesh>()->SetClipRange(0.0, 0.5);
    const RenderList& again = Frame();
    const auto after = keyOf(again, ribbon);
    EXPECT_EQ(after.first, before.first);
    EXPECT_NE(after.second, before.second);
    EXPECT_EQ(keyOf(again, ProceduralMeshes::Find("cube")), cubeBefore);
}

TEST_F(RenderWorldTest, WhatNoPlayerCouldSeeStaysOutOfTheList) {
    Add("cube", "Red", {0, 0, 10});          // drawn
    Add("cube", "Red", {0, 0, -10});         // behind the camera
    Add("cube", "Red", {60, 0, 10});         // far off to the side
    Add("cube", "Red", {0, 0, 400}, 20.0f);  // beyond the fog
    Add("cube", "Red", {0, 0, 150}, 0.05f);  // less than a pixel across
    Add("cube", "Red", {0, 1, 10})->GetGameObject().SetActive(false);
    Add("cube", "Red", {0, 2, 10})->SetEnabled(false);
    Add("no_such_mesh", "Red", {0, 0, 10});
    const RenderList& list = Frame();
    ASSERT_EQ(list.instances.size(), 1u);
    EXPECT_FLOAT_EQ(list.instances[0].model[3].z, 10.0f);
    EXPECT_EQ(list.culled, 4);
}

TEST_F(RenderWorldTest, WhatIsSmallOnScreenTakesALighterMeshAndWhatIsCloseTheFullOne) {
    // One head filling the view, one a little way off, one far: three levels, three draws.
    Add("head", "Red", {0, -3, 9});
    Add("head", "Red", {-4, -3, 25});
    Add("head", "Red", {4, -3, 100});
    const RenderList& list = Frame(1.0f / 60.0f, 720);
    // A head in parts has an instance for each part in view: one object all the same.
    std::map<float, std::set<const MeshData*>> byDistance;
    for (const auto& b : list.batches)
        for (uint32_t i = 0; i < b.count; ++i)
            byDistance[list.instances[b.first + i].model[3].z].insert(list.meshes[b.mesh].data);
    ASSERT_EQ(byDistance.size(), 3u);
    auto at = byDistance.begin();
    EXPECT_EQ(*(at++)->second.begin(), ProceduralMeshes::Find("head"));
    EXPECT_EQ(*(at++)->second.begin(), ProceduralMeshes::Find("head", 1));
    EXPECT_EQ(*(at++)->second.begin(), ProceduralMeshes::Find("head", 2));
    for (const auto& [z, meshes] : byDistance) EXPECT_EQ(meshes.size(), 1u) << "the head at " << z;
    // On a small target the same head counts as far.
    const RenderList& small = Frame(1.0f / 60.0f, 60);
    for (const auto& b : small.batches) EXPECT_NE(small.meshes[b.mesh].data, ProceduralMeshes::Find("head"));
}

TEST_F(RenderWorldTest, OverTheTriangleBudgetTheSmallestThingsGiveWayFirstAndTheBudgetHoldsCloseUpToo) {
    Add("head", "Red", {0, -3, 9});          // fills the view
    Add("caries", "Red", {2, 0, 10}, 0.3f);  // small, but close
    for (int i = 0; i < 60; ++i)
        Add("tooth", "Red",
            {float(i % 10) * 1.2f - 6.0f, float(i / 10) * 1.2f - 3.0f, 24.0f + float(i % 3)});  // small, and not close
    // Objects drawn with `mesh` (one in parts has an instance per part in view).
    auto count = [](const RenderList& list, const MeshData* mesh) {
        std::set<std::tuple<float, float, float>> at;
        for (const auto& b : list.batches)
            for (uint32_t i = 0; list.meshes[b.mesh].data == mesh && i < b.count; ++i) {
                const auto& m = list.instances[b.first + i].model;
                at.insert({m[3].x, m[3].y, m[3].z});
            }
        return uint32_t(at.size());
    };
    world.triangleBudget = 0;
    const RenderList& free = Frame(1.0f / 60.0f, 1440);
    EXPECT_EQ(count(free, ProceduralMeshes::Find("tooth", 1)), 60u);  // by their size alone
    const long unlimited = free.Triangles();

    world.triangleBudget =
        long(ProceduralMeshes::Find("head")->TriangleCount() + ProceduralMeshes::Find("caries")->TriangleCount()) +
        60L * 40L;
    const RenderList& kept = Frame(1.0f / 60.0f, 1440);
    EXPECT_LE(kept.Triangles(), world.triangleBudget);
    EXPECT_LT(kept.Triangles(), unlimited);
    EXPECT_EQ(count(kept, ProceduralMeshes::Find("head")), 1u);
    EXPECT_EQ(count(kept, ProceduralMeshes::Find("tooth", 1)), 0u);
    EXPECT_EQ(count(kept, ProceduralMeshes::Find("tooth", 2)) + count(kept, ProceduralMeshes::Find("tooth", 3)), 60u)
        << "lighter, never left out";
    EXPECT_EQ(count(kept, ProceduralMeshes::Find("caries")), 1u);

    // A budget the small things alone cannot meet takes what is close down too, smallest first:
    // the caries before the head.
    const long lightTeeth = 60L * long(ProceduralMeshes::Find("tooth", 3)->TriangleCount());
    world.triangleBudget =
        long(ProceduralMeshes::Find("head")->TriangleCount() + ProceduralMeshes::Find("caries", 1)->TriangleCount()) +
        lightTeeth;
    const RenderList& close = Frame(1.0f / 60.0f, 1440);
    EXPECT_LE(close.Triangles(), world.triangleBudget);
    EXPECT_EQ(count(close, ProceduralMeshes::Find("tooth", 3)), 60u);
    EXPECT_EQ(count(close, ProceduralMeshes::Find("caries")), 0u);
    EXPECT_EQ(count(close, ProceduralMeshes::Find("head")), 1u);

    // One nothing can meet takes everything to its lightest level, and no further.
    world.triangleBudget = 10;
    const RenderList& tight = Frame(1.0f / 60.0f, 1440);
    EXPECT_EQ(count(tight, ProceduralMeshes::Find("tooth", 3)), 60u);
    EXPECT_EQ(count(tight, ProceduralMeshes::Find("head", 2)), 1u);
    EXPECT_EQ(count(tight, ProceduralMeshes::Find("caries", 2)), 1u);
}

TEST_F(RenderWorldTest, ABigMeshInPartsDrawsOnlyWhatOfItCouldBeSeen) {
    const MeshData& head = *ProceduralMeshes::Find("head");
    ASSERT_GT(head.parts.size(), 1u);
    size_t covered = 0;
    for (const auto& part : head.parts) covered += part.indexCount;
    EXPECT_EQ(covered, head.indices.size()) << "the parts hold every triangle once";

    // Face up below the eye, in the middle of the view: all of it. Half out of the view, or seen
    // from underneath (every face turned away): less, and never more than the whole.
    MeshRenderer* renderer = Add("head", "Red", {0, -3, 9});
    const long whole = Frame(1.0f / 60.0f, 720).Triangles();
    EXPECT_EQ(whole, long(head.TriangleCount()));
    for (const Vector3 at : {Vector3(9, -3, 9), Vector3(0, 4, 9)}) {
        renderer->GetTransform().SetPosition(at);
        const RenderList& list = Frame(1.0f / 60.0f, 720);
        EXPECT_LT(list.Triangles(), whole) << at.x << ", " << at.y;
        for (const auto& b : list.batches) EXPECT_GT(b.indexCount, 0u) << "drawn in parts";
    }
}

TEST_F(RenderWorldTest, ParticlesMoveWithTheStepNotWithTheBuild) {
    auto* puff = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    puff->GetTransform().SetPosition({0, 0, 5});
    puff->burstCount = 12;
    puff->rateOverTime = 0.0f;
    puff->startLifetime = 0.5f;
    puff->Play();
    EXPECT_EQ(Frame().particles.size(), 12u);
    const Vector4 first = world.Build(*camera, 100, 100).particles[0].positionSize;
    EXPECT_EQ(world.Build(*camera, 100, 100).particles[0].positionSize, first);  // building again moves nothing
    EXPECT_EQ(Frame(0.0f).particles[0].positionSize, first);                     // nor does a paused frame
    EXPECT_NE(Frame().particles[0].positionSize, first);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(world.ParticleCount(), 0u);  // a lifetime later, all gone

    puff->burstCount = int(RenderWorld::MaxParticles) + 100;
    puff->Play();
    EXPECT_EQ(Frame().particles.size(), RenderWorld::MaxParticles);
}

// However high the tube is lifted and however the scene's sun stands, its shadow covers the point
// of the ground its foot hides on screen (it never floats above a shadow that lies apart from it),
// and it falls ahead of it, away from the camera.
TEST_F(RenderWorldTest, AShadowLiesUnderWhatCastsItOnScreenInEveryPose) {
    GameObject* tube = GameObject::Create("Tube");
    GameObject* top = GameObject::Create("Top", tube);
    top->GetTransform().SetLocalPosition({0, 1.75f, 0});
    GameObject* ground = GameObject::Create("Shadow");
    auto* shadow = ground->AddComponent<BlobShadow>();
    shadow->target.Reset(&tube->GetTransform());
    shadow->tip.Reset(&top->GetTransform());
    shadow->fadeHeight = 6;
    // Each pose with the camera of its stage.
    struct Case {
        const char* pose;
        Vector3 at, angles, sun, eye;
        float pitch;
    } cases[] = {
        {"standing on the track", {0, 0, 0}, {0, 0, 0}, {0.35f, -1, 0.55f}, {0, 6, -7}, 30},
        {"lifted to shoot", {0.8f, 1, 0}, {0, 0, 0}, {0.35f, -1, 0.55f}, {0, 5, -8}, 22},
        {"lifted, evening sun from the left", {-1, 1, 0}, {0, 0, 0}, {-0.6f, -0.7f, 0.45f}, {0, 5, -8}, 22},
        {"lying over a mouth", {0, 4, -1.5f}, {90, 180, 0}, {0.35f, -1, 0.55f}, {0, 9, -4}, 55},
    };
    for (const Case& c : cases) {
        camera->GetTransform().SetPosition(c.eye);
        camera->GetTransform().SetRotation(Math::Euler(c.pitch, 0, 0));
        world.environment.lightDirection = c.sun;
        tube->GetTransform().SetPosition(c.at);
        tube->GetTransform().SetRotation(Math::Euler(c.angles));
        const RenderList& list = Frame();
        const RenderInstance* disc = nullptr;
        for (const auto& b : list.batches)
            if (list.meshes[b.mesh].data == ProceduralMeshes::Find("shadow")) disc = &list.instances[b.first];
        ASSERT_NE(disc, nullptr) << c.pose;
        // Where the line from the eye past the tube's foot meets the ground, in the disc's own frame.
        const Vector3 eye = camera->GetTransform().Position();
        const Vector3 foot = eye + (c.at - eye) * (eye.y / (eye.y - c.at.y));
        const Vector3 local = Vector3(glm::inverse(disc->model) * Vector4(foot, 1.0f));
        EXPECT_LE(local.x * local.x + local.z * local.z, 1.0f) << c.pose;
        EXPECT_GE(disc->model[3].z, foot.z - 1e-3f) << c.pose << ": the shadow falls towards the camera";
        EXPECT_GT(disc->color.w, 0.0f) << c.pose;
    }
}

}  // namespace
