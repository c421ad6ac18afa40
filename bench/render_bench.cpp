// The 3D renderer on a shipped level, off screen: the autoplay bot plays the level (level 3 holds
// all four stage kinds) while every frame is drawn at 720 x 1280. Prints the median and the 95th
// percentile of the draw time (3D and UI, to glFinish) and the draw calls, per stage kind, and
// the share of a frame that the game logic takes.
//   render_bench [--level N] [--frames N] [--size 720x1280] [--png DIR --every N]
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "game/stages/LevelStage.h"
#include "platform/analytics/NullSink.h"
#include "platform/backend/sdl/gl/SceneRenderer.h"
#include "platform/backend/sdl/ui/UiRenderer.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

struct Samples {
    std::vector<double> ms, cpuMs;
    std::vector<int> drawCalls;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The stage whose track the tube is over (tracks run along z in the shipped levels); stage objects
// are named by their kind there ("Collect", "Shoot", ...).
std::string StageAt(Engine::Scene& scene, float z) {
    for (const auto& root : scene.Roots())
        for (auto* stage : root->GetComponentsInChildren<Varnik::LevelStage>()) {
            Engine::GameObject* track = stage->GetGameObject().Find("Track");
            auto* spline = track ? track->GetComponent<Engine::Spline>() : nullptr;
            if (!spline || spline->PointCount() < 2) continue;
            const float from = spline->GetPoint(0).position.z, to = spline->GetPoint(spline->PointCount() - 1).position.z;
            if (z >= from - 1.0f && z <= to + 1.0f) return stage->GetGameObject().Name();
        }
    return "between";
}

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    int level = 3, frames = 3600, every = 0, widthOption = 720, heightOption = 1280;
    std::string pngDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--level") level = std::stoi(value);
        else if (key == "--frames") frames = std::stoi(value);
        else if (key == "--png") pngDir = value;
        else if (key == "--every") every = std::stoi(value);
        else if (key == "--size") std::sscanf(value.c_str(), "%dx%d", &widthOption, &heightOption);
    }
    if (!pngDir.empty() && every <= 0) every = 120;

    Engine::Sdl::WindowOptions options;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    options.width = widthOption;
    options.height = heightOption;
    Engine::Sdl::Window window(options);
    const int width = window.DrawableWidth(), height = window.DrawableHeight();

    const std::string dataDir = VARNIK_DATA_DIR;
    Engine::MaterialLibrary materials = Engine::MaterialLibrary::LoadFile(dataDir + "/config/materials.json");
    Engine::Gl::SceneRenderer renderer(&materials);
    Engine::Gl::UiRenderer ui;  // the HUD is part of every frame

    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", level - 1);
    Engine::Analytics::NullSink sink;
    Varnik::App::GameSession session(store, sink, dataDir, 1);
    session.GetRuntime().GetScreen().SetSize(width, height);
    session.Start();
    Engine::ScriptedInput input(session.GetRuntime().Input());
    Varnik::App::Autoplay bot(session, input);

    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        std::fprintf(stderr, "render_bench: the scene has no main camera\n");
        return 1;
    }
    camera->SetAspect(float(width) / float(height));
    Engine::GameObject* tube = session.SceneRoot() ? session.SceneRoot()->Find("CharacterContainer/Character") : nullptr;

    std::map<std::string, Samples> byStage;
    std::vector<uint8_t> pixels;
    int shot = 0;
    std::vector<double> logicMs;
    for (int f = 0; f < frames; ++f) {
        const auto logicStart = std::chrono::steady_clock::now();
        bot.Frame();
        session.Step();
        const auto start = std::chrono::steady_clock::now();
        logicMs.push_back(std::chrono::duration<double, std::milli>(start - logicStart).count());
        renderer.Render(session.GetRuntime().GetScene(), *camera, width, height, Varnik::App::GameSession::FrameTime);
        ui.Render(session.GetRuntime().GetScene(), camera, width, height);
        const double cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const std::string stage = StageAt(session.GetRuntime().GetScene(), tube ? tube->GetTransform().Position().z : 0.0f);
        byStage[stage].ms.push_back(ms);
        byStage[stage].cpuMs.push_back(cpuMs);
        byStage["all"].cpuMs.push_back(cpuMs);
        const int calls = renderer.Stats().drawCalls + ui.LastStats().drawCalls;
        byStage[stage].drawCalls.push_back(calls);
        byStage["all"].ms.push_back(ms);
        byStage["all"].drawCalls.push_back(calls);
        if (every > 0 && f % every == 0) {
            int w = 0, h = 0;
            window.ReadPixels(pixels, w, h);
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%03d.png", shot++);
            Engine::Sdl::SavePng(pngDir + name, pixels, w, h);
            std::printf("frame %d: %s, %d draw calls, %ld triangles, %d particles, %d uploads, %d instances -> %s\n", f, stage.c_str(),
                        renderer.Stats().drawCalls, renderer.Stats().triangles, renderer.Stats().particles, renderer.Stats().uploads, renderer.Stats().instances,
                        (pngDir + name).c_str());
        }
        window.Swap();
        if (session.LevelsCompleted() > 0) break;
    }
    std::printf("level %d at %d x %d, %zu frames\n", level, width, height, byStage["all"].ms.size());
    for (auto& [stage, s] : byStage) {
        std::vector<double> calls(s.drawCalls.begin(), s.drawCalls.end());
        std::printf("  %-10s frames %5zu  median %6.2f ms (%5.2f ms issuing)  p95 %6.2f ms  draw calls median %3.0f max %3.0f\n",
                    stage.c_str(), s.ms.size(), Percentile(s.ms, 0.5), Percentile(s.cpuMs, 0.5), Percentile(s.ms, 0.95),
                    Percentile(calls, 0.5), Percentile(calls, 1.0));
    }
    const double logic = Percentile(logicMs, 0.5), draw = Percentile(byStage["all"].ms, 0.5);
    std::printf("frame: logic %.2f ms + drawing %.2f ms (3D and UI, to glFinish) = %.0f fps; logic share %.0f%%\n", logic,
                draw, 1000.0 / (logic + draw), 100.0 * logic / (logic + draw));
    return 0;
}
