// The game's frames as a player gets them, against a plain scene drawn in the same run and window.
// The autoplay bot plays a shipped level (level 3 holds all four stage kinds) while every frame
// is drawn at 720 x 1280: off screen by default (each frame waits on glFinish), or with --window
// in a real window that presents every frame (run it under a display server, vsync off). A
// frame is everything the program does for it: the bot, the game's step, the 3D scene, the UI
// and the present. Before and after each level the reference draws 300 lit cubes, one draw call
// each, and a textured quad, and the level's wall time and CPU time per frame (user and system,
// all threads: Mesa's software renderer draws on several) are printed as ratios to it. Every
// other frame of a level skips the UI; the UI's share is what those frames save, next to
// frames just like them. Also: triangles and draw calls (the most in any frame too), mesh
// uploads, the game logic's median, the spread of frame times (95th percentile over the median),
// and per stage for one level.
//   render_bench [--level N | --all | --plain | --first-frame PNG] [--window] [--frames N]
//                [--size 720x1280] [--render-scale X] [--png DIR --every N]     (--help: all of it)
#include "platform/backend/gl/GlApi.h"
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Memory.h"
#include "bench/BenchSupport.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "platform/analytics/NullSink.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using namespace Varnik::App;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}
double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }
double Max(const std::vector<double>& v) { return Percentile(v, 1.0); }

// Wall and CPU time (the whole process: every thread, user and system) in milliseconds.
struct Clocks {
    double wall, cpu;
    static Clocks Now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        const double cpu = double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
        const auto wall = std::chrono::steady_clock::now().time_since_epoch();
        return {std::chrono::duration<double, std::milli>(wall).count(), cpu};
    }
    Clocks operator-(const Clocks& o) const { return {wall - o.wall, cpu - o.cpu}; }
};

struct Samples {
    std::vector<double> wall, cpu;                      // frames with the UI
    std::vector<double> wallNoUi, cpuNoUi;              // the frames between, without it
    std::vector<double> drawCalls, triangles, uploads;  // frames with the UI; triangles of the 3D scene
    std::vector<double> logic;
};

// The stage the tube is on ("between" while a transition carries it on).
std::string StageOf(GameSession& session) {
    auto* stage = session.Resolve<Varnik::LevelStagesTransitionService>().CurrentStage();
    return stage ? stage->GetGameObject().Name() : "between";
}

// The reference: what a plain OpenGL program draws for a scene of this size.
class PlainScene {
public:
    // Makes GL calls throughout, so a context must be current before a PlainScene is built.
    PlainScene() {
        // Light is 0.35 ambient plus up to 0.65 from one fixed direction, so a face turned away
        // keeps 35% of its colour. Turning normals by mat3(model) holds only while the model
        // matrix rotates and moves; uneven scaling would need the inverse transpose.
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
uniform vec3 color;
out vec3 shade;
void main() {
    vec3 n = normalize(mat3(model) * normal);
    shade = color * (0.35 + 0.65 * max(dot(n, normalize(vec3(0.4, 1.0, -0.3))), 0.0));
    gl_Position = mvp * vec4(position, 1.0);
})";
        const char* fs = R"(#version 330 core
in vec3 shade;
out vec4 fragColor;
void main() { fragColor = vec4(shade, 1.0); })";
        const char* qvs = R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position.x * 0.6, position.y * 0.05 + 0.85, 0.0, 1.0); })";
        const char* qfs = R"(#version 330 core
in vec2 uv;
uniform sampler2D glyphs;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 1.0, texture(glyphs, uv).r); })";
        _cubeProgram = Program(vs, fs);
        _quadProgram = Program(qvs, qfs);
        // A cube: 6 faces of 2 triangles, position and normal per vertex.
        std::vector<float> v;
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (auto& f : n) {
            glm::vec3 normal(f[0], f[1], f[2]);
            glm::vec3 a = glm::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            glm::vec3 u = glm::cross(normal, a) * 0.5f, w = glm::cross(normal, u);
            glm::vec3 c = normal * 0.5f;
            glm::vec3 corners[6] = {c - u - w, c + u - w, c + u + w, c - u - w, c + u + w, c - u + w};
            for (auto& p : corners) v.insert(v.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
        }
        glGenVertexArrays(1, &_cubeVao);
        glBindVertexArray(_cubeVao);
        glGenBuffers(1, &_cubeVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _cubeVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &_quadVao);
        glBindVertexArray(_quadVao);
        glGenBuffers(1, &_quadVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        // A line of "text": stripes standing in for glyphs.
        std::vector<uint8_t> glyphs(256 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) glyphs[y * 256 + x] = ((x / 4) % 3 != 0 && y > 4 && y < 28) ? 255 : 0;
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 32, 0, GL_RED, GL_UNSIGNED_BYTE, glyphs.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindVertexArray(0);
    }

    void Draw(int width, int height, float t) {
        glViewport(0, 0, width, height);
        glClearColor(0.53f, 0.80f, 0.92f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(_cubeProgram);
        glBindVertexArray(_cubeVao);
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), float(width) / float(height), 0.3f, 200.0f);
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 6, -8), glm::vec3(0, 0, 20), glm::vec3(0, 1, 0));
        const GLint mvp = glGetUniformLocation(_cubeProgram, "mvp"),
                    model = glGetUniformLocation(_cubeProgram, "model"),
                    color = glGetUniformLocation(_cubeProgram, "color");
        for (int i = 0; i < 300; ++i) {
            glm::mat4 m =
                glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 10) * 1.6f - 7.2f, 0.5f, float(i / 10) * 3.0f));
            m = glm::rotate(m, t + float(i), glm::vec3(0, 1, 0));
            const glm::mat4 full = projection * view * m;
            glUniformMatrix4fv(mvp, 1, GL_FALSE, &full[0][0]);
            glUniformMatrix4fv(model, 1, GL_FALSE, &m[0][0]);
            glUniform3f(color, 0.4f + 0.06f * float(i % 10), 0.5f, 0.9f - 0.02f * float(i / 10));
            glDrawArrays(GL_TRIANGLES, 0, 36);
        }
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_quadProgram);
        glBindVertexArray(_quadVao);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
    static constexpr int Triangles = 300 * 12 + 2;
    static constexpr int DrawCalls = 301;

private:
    static GLuint Program(const char* vs, const char* fs) {
        auto compile = [](GLenum kind, const char* text) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            return shader;
        };
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        return program;
    }
    GLuint _cubeProgram = 0, _quadProgram = 0, _cubeVao = 0, _cubeVbo = 0, _quadVao = 0, _quadVbo = 0, _texture = 0;
};

struct Options {
    bool window = false;  // present every frame in a real window
    int frames = 3600, every = 0;
    float renderScale = 1.0f;
    std::string pngDir;
};

// Ends a frame as the player's program would: presented, or off screen at least finished.
void EndFrame(Engine::Sdl::Window& window, const Options& options) {
    if (!options.window) glFinish();
    window.Swap();
}

struct Plain {
    double wall = 0, cpu = 0;
};

// Median wall and CPU time per frame of the reference.
Plain PlainFrames(Engine::Sdl::Window& window, const Options& options, int frames) {
    static PlainScene* plain = new PlainScene();  // built once, like the game's shaders
    const int width = window.DrawableWidth(), height = window.DrawableHeight();
    std::vector<double> wall, cpu;
    for (int f = 0; f < frames; ++f) {
        const Clocks start = Clocks::Now();
        plain->Draw(width, height, float(f) / 60.0f);
        EndFrame(window, options);
        const Clocks took = Clocks::Now() - start;
        wall.push_back(took.wall);
        cpu.push_back(took.cpu);
    }
    return {Median(wall), Median(cpu)};
}

// Plays `level` with the bot, drawing every frame; the samples per stage and for "all".
std::map<std::string, Samples> PlayLevel(Engine::Sdl::Window& window, int level, const Options& options) {
    const int width = window.DrawableWidth(), height = window.DrawableHeight();
    const std::string dataDir = VARNIK_DATA_DIR;
    Engine::MaterialLibrary materials = Engine::MaterialLibrary::LoadFile(dataDir + "/config/materials.json");
    Engine::Current<Engine::MaterialLibrary>::Scope materialsScope(&materials);
    Engine::RenderWorld world;
    Engine::Gl::SceneRenderer renderer;
    renderer.SetRenderScale(options.renderScale);
    Engine::Gl::UiRenderer ui;

    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", level - 1);
    Engine::Analytics::NullSink sink;
    GameSession session(store, sink, dataDir, 1);
    session.GetRuntime().GetScreen().SetSize(width, height);
    session.Start();
    Engine::ScriptedInput input(session.GetRuntime().Input());
    Autoplay bot(session, input);
    Memory::ScreenChanges screens(session);  // as the program does

    std::map<std::string, Samples> byStage;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        std::fprintf(stderr, "render_bench: the scene has no main camera\n");
        return byStage;
    }
    camera->SetAspect(float(width) / float(height));

    std::vector<uint8_t> pixels;
    int shot = 0;
    for (int f = 0; f < options.frames; ++f) {
        const bool withUi = f % 2 == 0;
        const Clocks start = Clocks::Now();
        bot.Frame();
        session.Step();
        screens.Frame();
        const Clocks logic = Clocks::Now() - start;
        world.Step(session.GetRuntime().GetScene(), GameSession::FrameTime);
        renderer.Draw(world.Build(*camera, width, height));
        if (withUi) ui.Render(session.GetRuntime().GetScene(), camera, width, height);
        const auto& stats = renderer.Stats();
        if (withUi && options.every > 0 && (f / 2) % options.every == 0) {
            int w = 0, h = 0;
            window.ReadPixels(pixels, w, h);
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%03d.png", shot++);
            Engine::Sdl::SavePng(options.pngDir + name, pixels, w, h);
            std::printf("frame %d: %s, %d draw calls, %ld triangles, %d particles, %d uploads, %d instances -> %s\n", f,
                        StageOf(session).c_str(), stats.drawCalls, stats.triangles, stats.particles, stats.uploads,
                        stats.instances, (options.pngDir + name).c_str());
        }
        EndFrame(window, options);
        const Clocks took = Clocks::Now() - start;
        const std::string stage = StageOf(session);
        for (const char* key : {stage.c_str(), "all"}) {
            Samples& s = byStage[key];
            s.triangles.push_back(double(stats.triangles));
            s.logic.push_back(logic.wall);
            if (!withUi) {
                s.wallNoUi.push_back(took.wall);
                s.cpuNoUi.push_back(took.cpu);
                continue;
            }
            s.wall.push_back(took.wall);
            s.cpu.push_back(took.cpu);
            s.drawCalls.push_back(double(stats.drawCalls + ui.LastStats().drawCalls));
            s.uploads.push_back(double(stats.uploads));
        }
        if (session.LevelsCompleted() > 0) break;
    }
    return byStage;
}

// What the UI takes of a frame: the frames with it against the ones without, in CPU time.
double UiShare(const Samples& s) {
    const double with = Median(s.cpu), without = Median(s.cpuNoUi);
    return with > 0.0 ? std::max(0.0, (with - without) / with) : 0.0;
}

void PrintHeader() {
    std::printf(
        "level    frames   wall ms  plain  ratio    cpu ms  plain  ratio  UI cpu  calls med max  triangles med   max  "
        "logic ms  p95/med\n");
}

void PrintRow(const char* name, const Samples& s, const Plain& plain) {
    const double wall = Median(s.wall), cpu = Median(s.cpu);
    std::printf("%-8s %6zu  %8.2f %6.2f %5.2fx  %8.2f %6.2f %5.2fx  %5.1f%%  %9.0f %3.0f  %13.0f %5.0f  %8.2f  %6.2f\n",
                name, s.wall.size() + s.wallNoUi.size(), wall, plain.wall, wall / plain.wall, cpu, plain.cpu,
                cpu / plain.cpu, 100.0 * UiShare(s), Median(s.drawCalls), Max(s.drawCalls), Median(s.triangles),
                Max(s.triangles), Median(s.logic), Percentile(s.wall, 0.95) / wall);
    std::fflush(stdout);
}

// The reference's first frame as a whole process: a window (off screen), its shaders, one frame
// and a PNG; what the game's `--frames 1 --screenshot` is held against.
int FirstFrame(const std::string& path, int width, int height) {
    Engine::Sdl::WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.vsync = false;
    windowOptions.width = width;
    windowOptions.height = height;
    Engine::Sdl::Window window(windowOptions);
    PlainScene plain;
    plain.Draw(window.DrawableWidth(), window.DrawableHeight(), 0.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    window.ReadPixels(pixels, w, h);
    Engine::Sdl::SavePng(path, pixels, w, h);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();
    VarnikBench::EndAtOnceOnSignals();
    namespace Cli = Varnik::App::CommandLine;
    const int levels = VarnikBench::ShippedLevelCount(VARNIK_DATA_DIR);

    CLI::App app{"The game's frames against a plain scene drawn in the same run and window.", "render_bench"};
    Options options;
    std::string level = "3", frames, size = "720x1280", every, renderScale, firstFrame;
    bool plainOnly = false, all = false;
    auto* levelOption = app.add_option("--level", level, "Play this shipped level (default 3)")
                            ->check(Cli::WholeNumber(1, std::max(levels, 1)))
                            ->type_name("N");
    auto* allOption = app.add_flag("--all", all, "Play every shipped level, one table row each");
    auto* plainOption = app.add_flag("--plain", plainOnly, "Draw only the plain reference");
    app.add_option("--first-frame", firstFrame,
                   "Draw the reference's first frame off screen to this PNG and exit (the plain program the game's "
                   "first frame is held against)")
        ->check(Cli::NonEmpty())
        ->type_name("PNG");
    app.add_flag("--window", options.window, "Draw in a real window and present every frame (needs a display)");
    app.add_option("--frames", frames, "Play at most N frames of each level (default 3600)")
        ->check(Cli::WholeNumber(2, 1000000))
        ->type_name("N");
    app.add_option("--size", size, "Window size (default 720x1280)")->check(Cli::Size(64, 8192))->type_name("WxH");
    app.add_option("--render-scale", renderScale, "Draw the 3D scene at this share of the size (0.25 to 1, default 1)")
        ->check(Cli::Decimal(Engine::Gl::SceneRenderer::MinRenderScale, 1.0))
        ->type_name("X");
    app.add_option("--png", options.pngDir, "Write some frames of the level to PNG files in this folder")
        ->check(Cli::NonEmpty())
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_option("--every", every, "With --png: every Nth frame with the UI (default 120)")
        ->check(Cli::WholeNumber(1, 1000000))
        ->type_name("N");
    allOption->excludes(levelOption)->excludes(plainOption);
    levelOption->excludes(plainOption);
    if (auto exit = Cli::Parse(app, argc, argv)) return *exit;
    if (levels == 0) {
        std::fprintf(stderr, "render_bench: no levels listed in %s/config/levels_storage.json\n", VARNIK_DATA_DIR);
        return 1;
    }
    const auto [width, height] = *Cli::ParseSize(size, 64, 8192);
    if (!frames.empty()) options.frames = int(*Cli::ParseWhole(frames, 2, 1000000));
    if (!every.empty()) options.every = int(*Cli::ParseWhole(every, 1, 1000000));
    if (!options.pngDir.empty() && options.every <= 0) options.every = 120;
    if (!renderScale.empty())
        options.renderScale = float(*Cli::ParseDecimal(renderScale, Engine::Gl::SceneRenderer::MinRenderScale, 1.0));

    try {
        if (!firstFrame.empty()) return FirstFrame(firstFrame, width, height);

        Engine::Sdl::WindowOptions windowOptions;
        windowOptions.offscreen = !options.window;
        windowOptions.hidden = !options.window;
        windowOptions.vsync = false;
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.title = "render_bench";
        Engine::Sdl::Window window(windowOptions);
        const int w = window.DrawableWidth(), h = window.DrawableHeight();
        std::printf("%s at %d x %d%s\n", options.window ? "presented window" : "off screen", w, h,
                    options.renderScale < 1.0f ? (", 3D at render scale " + renderScale).c_str() : "");

        Plain plain = PlainFrames(window, options, 600);
        std::printf("plain reference: median %.2f ms wall, %.2f ms CPU a frame, %d triangles, %d draw calls\n",
                    plain.wall, plain.cpu, PlainScene::Triangles, PlainScene::DrawCalls);
        if (plainOnly) return 0;

        // The reference before and after each level, so a machine that slows down or speeds up
        // meanwhile moves both.
        auto measure = [&](int n) {
            const Plain before = n > 1 || !all ? PlainFrames(window, options, 300) : plain;
            auto byStage = PlayLevel(window, n, options);
            const Plain after = PlainFrames(window, options, 300);
            return std::pair(byStage, Plain{(before.wall + after.wall) / 2, (before.cpu + after.cpu) / 2});
        };
        if (all) {
            PrintHeader();
            for (int n = 1; n <= levels; ++n) {
                auto [byStage, reference] = measure(n);
                PrintRow(std::to_string(n).c_str(), byStage["all"], reference);
            }
            return 0;
        }
        const int n = int(*Cli::ParseWhole(level, 1, levels));
        auto [byStage, reference] = measure(n);
        std::printf("level %d, by stage:\n", n);
        PrintHeader();
        for (auto& [stage, s] : byStage)
            if (stage != "all") PrintRow(stage.substr(0, 8).c_str(), s, reference);
        PrintRow("all", byStage["all"], reference);
    } catch (const Engine::Sdl::WindowError& e) {
        std::fprintf(stderr, "render_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
