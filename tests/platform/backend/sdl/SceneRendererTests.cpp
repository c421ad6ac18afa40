#include "platform/backend/gl/GlApi.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/models/GameModels.h"
#include "platform/backend/sdl/GlTestContext.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/core/Current.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"

using namespace Engine;

namespace {

constexpr int Size = 96;

// A camera 5 units before the origin looking along +z, a blue sky, and two materials.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = VarnikTest::OpenGlTestWindow(Size, Size);
        ASSERT_TRUE(window);
        Varnik::AddModels();  // the tooth
        materials.Load(nlohmann::json::parse(R"({"materials": {
            "Red": {"color": [1, 0.15, 0.15, 1]},
            "Green": {"color": [0.2, 0.9, 0.2, 1]},
            "Tooth": {"color": [1, 1, 1, 1]},
            "Glass": {"kind": "Transparent", "color": [0.9, 0.9, 1, 0.5]},
            "HalfRed": {"color": [1, 0.15, 0.15, 0.5]}}})"));
        renderer = std::make_unique<Gl::SceneRenderer>();
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform().SetPosition({0, 0, -5});
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.2f, 0.8f, 1.0f};
    }

    // Returns the renderer component so that a test can change its material or switch its object
    // off later. T picks the component type, which must have a mesh name and a shared material.
    template <class T = MeshRenderer>
    T* Add(const std::string& mesh, const std::string& material, const Vector3& at, float scale = 1.0f) {
        GameObject* object = GameObject::Create(mesh);
        object->GetTransform().SetPosition(at);
        object->GetTransform().SetLocalScale(Vector3(scale));
        auto* r = object->AddComponent<T>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        return r;
    }

    // Each call also moves the scene on by 1/60 s, so two draws in a row are two successive
    // frames, not the same one twice.
    const std::vector<uint8_t>& Draw() {
        world.Step(scene, 1.0f / 60.0f);
        renderer->Draw(world.Build(*camera, Size, Size));
        int w = 0, h = 0;
        window->ReadPixels(pixels, w, h);
        return pixels;
    }
    // Mean colour of a square around (x, y), top-left origin.
    Vector3 Mean(int x, int y, int half) const {
        // The square has 2 * half + 1 pixels a side and must lie inside the image: Mean(3, 3, 2)
        // averages columns and rows 1 to 5, 25 pixels.
        Vector3 sum(0.0f);
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i, ++n) {
                const uint8_t* p = &pixels[(size_t(j) * Size + size_t(i)) * 4];
                sum += Vector3(p[0], p[1], p[2]) / 255.0f;
            }
        return sum / float(n);
    }

    // Members are destroyed in reverse order, so the renderer goes while the window and its
    // context still exist, and each scope ends before the object it points to.
    std::unique_ptr<Sdl::Window> window;
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    MaterialLibrary materials;
    Current<MaterialLibrary>::Scope materialsScope{&materials};
    RenderWorld world;
    std::unique_ptr<Gl::SceneRenderer> renderer;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(SceneRendererTest, DrawsTheObjectOverTheSkyAndDirtDarkensATooth) {
    auto* cube = Add("cube", "Red", {0, 0, 0}, 1.5f);
    Draw();
    const Vector3 center = Mean(Size / 2, Size / 2, 3), corner = Mean(3, 3, 2);
    EXPECT_GT(center.x, 0.5f);
    EXPECT_LT(center.y, center.x * 0.5f);
    EXPECT_NEAR(corner.x, 0.1f, 0.02f);
    EXPECT_NEAR(corner.z, 0.8f, 0.02f);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);

    cube->GetGameObject().SetActive(false);  // inactive objects are not drawn
    Draw();
    EXPECT_NEAR(Mean(Size / 2, Size / 2, 3).z, 0.8f, 0.02f);

    auto* tooth = Add<SkinnedMeshRenderer>("tooth", "Tooth", {0, -0.6f, 0}, 2.5f);
    tooth->GetMaterial().SetFloat("_Dirtiness", 0.0f);
    Draw();
    const Vector3 clean = Mean(Size / 2, Size / 2 - 6, 6);
    tooth->GetMaterial().SetFloat("_Dirtiness", 1.0f);
    Draw();
    const Vector3 dirty = Mean(Size / 2, Size / 2 - 6, 6);
    EXPECT_GT(clean.x + clean.y + clean.z, 1.5f);
    EXPECT_LT(dirty.x + dirty.y + dirty.z, (clean.x + clean.y + clean.z) * 0.85f);
    EXPECT_LT(dirty.z, dirty.x * 0.8f);  // yellowed: blue drops most
}

// Dirty objects are shaded apart from clean ones: two teeth of one mesh (one draw) and a cube. The
// plaque shows on the dirty tooth only, and neither the clean tooth beside it nor the cube drawn
// after it changes when the other tooth gets dirty.
TEST_F(SceneRendererTest, PlaqueShowsOnTheDirtyToothOnlyAndLeavesTheRestAsItWas) {
    auto* left = Add<SkinnedMeshRenderer>("tooth", "Tooth", {-1.1f, -0.8f, 0}, 1.6f);
    auto* right = Add<SkinnedMeshRenderer>("tooth", "Tooth", {1.1f, -0.8f, 0}, 1.6f);
    Add("cube", "Red", {0, 1.3f, 0}, 1.0f);
    // Where each shows in the picture (top-left origin).
    const auto leftAt = [&] { return Mean(Size / 2 - 20, Size / 2 + 6, 2); };
    const auto rightAt = [&] { return Mean(Size / 2 + 20, Size / 2 + 6, 2); };
    const auto cubeAt = [&] { return Mean(Size / 2, Size / 2 - 26, 2); };
    for (auto* tooth : {left, right}) tooth->GetMaterial().SetFloat("_Dirtiness", 0.0f);
    Draw();
    const Vector3 cleanLeft = leftAt(), cleanRight = rightAt(), cube = cubeAt();
    EXPECT_GT(cleanLeft.x, 0.35f);  // a tooth, not the sky (0.1, 0.2, 0.8)
    EXPECT_GT(cleanRight.x, 0.35f);
    EXPECT_GT(cube.x, 0.5f);

    left->GetMaterial().SetFloat("_Dirtiness", 1.0f);
    for (int frame = 0; frame < 2; ++frame) {  // the first frame with plaque, and one after
        Draw();
        const Vector3 dirty = leftAt();
        EXPECT_LT(dirty.x + dirty.y + dirty.z, (cleanLeft.x + cleanLeft.y + cleanLeft.z) * 0.85f);
        EXPECT_LT(dirty.z, dirty.x * 0.8f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(rightAt()[c], cleanRight[c], 1.0f / 255.0f);
            EXPECT_NEAR(cubeAt()[c], cube[c], 1.0f / 255.0f);
        }
    }
    EXPECT_EQ(renderer->Stats().drawCalls, 2);  // the teeth, the cube
}

// The first frame is drawn in fewer pipeline states than the ones after it (everything but the
// particles blended and writing depth, the sky as a mesh), and looks the same: a sky, a dirty
// tooth, a cube and glass over them, then also a solid object whose colour has an alpha below 1
// (which blending would let the background through).
TEST_F(SceneRendererTest, TheFirstFrameLooksLikeTheNext) {
    auto* settings = GameObject::Create("Light")->AddComponent<RenderSettings>();
    settings->environment.sky = true;
    settings->environment.skyTop = {0.2f, 0.3f, 0.9f};
    settings->environment.skyBottom = {0.9f, 0.8f, 0.6f};
    Add<SkinnedMeshRenderer>("tooth", "Tooth", {-1.0f, -0.8f, 0}, 1.6f)->GetMaterial().SetFloat("_Dirtiness", 1.0f);
    Add("cube", "Red", {1.0f, 0.8f, 0}, 1.2f);
    Add("quad", "Glass", {0.5f, 0.0f, -1.0f}, 2.0f);
    for (const char* solid : {"", "HalfRed"}) {
        if (*solid) Add("sphere", solid, {-1.0f, 1.4f, 0}, 1.0f);
        renderer = std::make_unique<Gl::SceneRenderer>();
        const std::vector<uint8_t> first = Draw();
        Draw();
        ASSERT_EQ(first.size(), pixels.size());
        int worst = 0;
        for (size_t i = 0; i < first.size(); ++i) worst = std::max(worst, std::abs(int(first[i]) - int(pixels[i])));
        EXPECT_LE(worst, 1) << (*solid ? solid : "all opaque");
    }
}

TEST_F(SceneRendererTest, BatchesByMeshAndUploadsSplineMeshesOnlyWhenRebuilt) {
    // 200 cubes in two colours, 10 spheres: colours travel per instance, so one draw per mesh.
    for (int i = 0; i < 200; ++i)
        Add("cube", i % 2 ? "Red" : "Green", {float(i % 20) * 0.4f - 4.0f, float(i / 20) * 0.4f - 2.0f, 8.0f}, 0.3f);
    for (int i = 0; i < 10; ++i) Add("sphere", "Green", {float(i) * 0.5f - 2.5f, 2.2f, 8.0f}, 0.3f);

    GameObject* strip = GameObject::Create("Strip");
    auto* spline = strip->AddComponent<Spline>();
    spline->SetPoints({SplinePoint({-2, -2.5f, 6}), SplinePoint({2, -2.5f, 6})}, Space::World);
    auto* ribbon = strip->AddComponent<SplineMesh>();
    ribbon->SetShape(SplineMesh::Shape::Tube);
    ribbon->SetRadius(0.2f);

    auto* puff = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    // With no continuous rate the burst is the only source, which makes the particle count exact.
    puff->burstCount = 12;
    puff->rateOverTime = 0.0f;
    puff->Play();

    Draw();
    const auto first = renderer->Stats();
    // 200 cubes, 10 spheres and one tube; particles are counted apart.
    EXPECT_EQ(first.instances, 211);
    EXPECT_EQ(first.drawCalls, 4);  // cubes, spheres, the spline tube, the particles
    EXPECT_EQ(first.particles, 12);
    Draw();
    // Nothing changed since the first frame, so the tube's mesh is reused.
    EXPECT_EQ(renderer->Stats().uploads, 0);
    // Clipping changes the tube's geometry: one new upload, still the same four draws.
    ribbon->SetClipRange(0.0, 0.5);
    Draw();
    EXPECT_EQ(renderer->Stats().uploads, 1);
    EXPECT_EQ(renderer->Stats().drawCalls, 4);
}

}  // namespace
