// The 3D renderer on a shipped level, off screen: the autoplay bot plays the level (level 3 holds
// all four stage kinds) while every frame is drawn at 720 x 1280. Prints the median and the 95th
// percentile of the draw time (3D and UI, to glFinish), the draw calls (3D and UI together, and
// the 3D ones alone), triangles and mesh uploads per frame (median and max), per stage, and the
// share of a frame that the game logic takes. Each run also draws a plain reference scene through
// the same context (300 lit cubes, one draw each, and a textured quad) and prints the level's
// frame time as a ratio to it, so figures compare within one run; `--plain` draws only the
// reference. `--all` plays every shipped level in turn, measures the reference again before
// each one, and prints one table row per level.
//   render_bench [--level N | --all] [--plain] [--frames N] [--size 720x1280] [--png DIR --every N]
#include "platform/backend/gl/GlApi.h"
#include <malloc.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "platform/analytics/NullSink.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

// One entry per frame in each vector, pushed together by PlayLevel. ms runs until glFinish
// returns, cpuMs stops just before that call, so the gap between them is time spent waiting for
// the GPU.
struct Samples {
    std::vector<double> ms, cpuMs;
    std::vector<double> drawCalls, sceneDrawCalls, triangles, uploads;
};

// Takes the vector by value because it sorts, and callers ask for several percentiles of the same
// samples. The index is p times the size, cut to a whole number and capped at the last entry: with
// 10 samples, 0.5 picks index 5, 0.95 picks index 9, and 1.0 would give 10 but is capped to 9, the
// maximum. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The stage the tube is on ("between" while a transition carries it on).
std::string StageOf(Varnik::App::GameSession& session) {
    auto* stage = session.Resolve<Varnik::LevelStagesTransitionService>().CurrentStage();
    // The name becomes a key in PlayLevel's map, so stages whose objects share a name also share
    // one set of samples.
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
        // Squeezes the -1..1 quad into a strip near the top of the picture, x from -0.6 to 0.6 and
        // y from 0.80 to 0.90 in clip space, while uv still spans the whole texture.
        const char* qvs = R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position.x * 0.6, position.y * 0.05 + 0.85, 0.0, 1.0); })";
        // The texture has one channel, read here as coverage: the colour stays white and red goes
        // to alpha, so the strip shows only with blending on.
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
            // The helper axis must not be parallel to the normal, or the cross product below would
            // be zero and the face would collapse. Faces up and down use X, the others Y.
            glm::vec3 a = glm::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            // Two half-length edges spanning the face. For normal (1, 0, 0), u is (0, 0, 0.5) and
            // w is (0, -0.5, 0), so the first corner is (0.5, 0.5, -0.5).
            glm::vec3 u = glm::cross(normal, a) * 0.5f, w = glm::cross(normal, u);
            glm::vec3 c = normal * 0.5f;
            // Two triangles sharing the diagonal from c - u - w to c + u + w. Because u cross w
            // points along the normal, both wind counter-clockwise seen from outside.
            glm::vec3 corners[6] = {c - u - w, c + u - w, c + u + w, c - u - w, c + u + w, c - u + w};
            // Six floats per vertex and 36 vertices make 216 floats. The stride and offset below
            // and the count of 36 in Draw depend on this layout.
            for (auto& p : corners) v.insert(v.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
        }
        glGenVertexArrays(1, &_cubeVao);
        glBindVertexArray(_cubeVao);
        glGenBuffers(1, &_cubeVbo);
        // The buffer has to be bound before glVertexAttribPointer, which records whichever buffer
        // is bound at that moment into the current vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, _cubeVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        // The normal follows three position floats, so it starts 12 bytes into each 24-byte
        // vertex.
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
        // Stripes repeat every 12 texels: columns 0 to 3 are blank and 4 to 11 lit, in rows 5 to
        // 27 only, which leaves a blank margin above and below.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) glyphs[y * 256 + x] = ((x / 4) % 3 != 0 && y > 4 && y < 28) ? 255 : 0;
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        // Rows are packed with no padding. A width of 256 would also meet the default alignment of
        // 4, but a width that is not a multiple of 4 would not.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 32, 0, GL_RED, GL_UNSIGNED_BYTE, glyphs.data());
        // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // the texture would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindVertexArray(0);
    }

    // With --all this runs after a level has been drawn in the same context, so the viewport,
    // clear colour, depth test and blending are set here on each call. t is the turn of the cubes
    // in radians.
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
        // Looked up once per frame, outside the loop, so the 300 draws do not repeat the search by
        // name.
        const GLint mvp = glGetUniformLocation(_cubeProgram, "mvp"), model = glGetUniformLocation(_cubeProgram, "model"),
                    color = glGetUniformLocation(_cubeProgram, "color");
        for (int i = 0; i < 300; ++i) {
            // Ten columns by thirty rows, x from -7.2 to 7.2 and z from 0 to 87, inside the far
            // plane at 200. Cube 25 is column 5, row 2, and stands at x 0.8, z 6.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 10) * 1.6f - 7.2f, 0.5f, float(i / 10) * 3.0f));
            // Multiplied on the right of the translation, so each cube spins about its own centre
            // instead of swinging around the origin.
            m = glm::rotate(m, t + float(i), glm::vec3(0, 1, 0));
            const glm::mat4 full = projection * view * m;
            // Three uniform uploads and a separate draw per cube are the point of the reference:
            // batching or instancing them would change what the ratios mean. glm stores matrices
            // by column, as GL expects, hence no transpose.
            glUniformMatrix4fv(mvp, 1, GL_FALSE, &full[0][0]);
            glUniformMatrix4fv(model, 1, GL_FALSE, &m[0][0]);
            glUniform3f(color, 0.4f + 0.06f * float(i % 10), 0.5f, 0.9f - 0.02f * float(i / 10));
            glDrawArrays(GL_TRIANGLES, 0, 36);
        }
        // The strip is an overlay: it goes last, without a depth test, so that it blends over the
        // finished cubes.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_quadProgram);
        glBindVertexArray(_quadVao);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
    // 300 cubes of 12 triangles plus the quad's 2 make 3602. These two constants are only printed,
    // and must be changed by hand along with the loop in Draw.
    static constexpr int Triangles = 300 * 12 + 2;
    static constexpr int DrawCalls = 301;

private:
    // Attribute locations come from the layout qualifiers in the shader text, so they match the
    // indices 0 and 1 used for the vertex arrays without being bound before linking.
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

// Median frame time of the reference, to glFinish.
double PlainMedian(Engine::Sdl::Window& window, int width, int height, int frames) {
    // Built ahead of the timed loop, which keeps compiling and uploading in the constructor out of
    // the samples.
    PlainScene plain;
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        plain.Draw(width, height, float(f) / 60.0f);
        // GL calls may return before the GPU has done the work; waiting here makes the sample
        // cover the drawing itself and not just the issuing. The swap falls outside the sample.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        window.Swap();
    }
    return Percentile(ms, 0.5);
}

// frames is an upper limit, since PlayLevel stops sooner when the level is completed. every is the
// number of frames between pictures, and 0 means none.
struct Options {
    int frames = 3600, every = 0;
    std::string pngDir;
};

// Plays `level` with the bot, drawing every frame; the samples per stage and for "all".
std::map<std::string, Samples> PlayLevel(Engine::Sdl::Window& window, int level, const Options& options, double& logicMs) {
    const int width = window.DrawableWidth(), height = window.DrawableHeight();
    const std::string dataDir = VARNIK_DATA_DIR;
    Engine::MaterialLibrary materials = Engine::MaterialLibrary::LoadFile(dataDir + "/config/materials.json");
    // Makes the library the current one for as long as this scope lives. Declared after the
    // library, it is destroyed before it.
    Engine::Current<Engine::MaterialLibrary>::Scope materialsScope(&materials);
    Engine::RenderWorld world;
    Engine::Gl::SceneRenderer renderer;
    Engine::Gl::UiRenderer ui;  // the HUD is part of every frame

    Engine::MemoryKeyValueStore store;
    // Levels count from 1 on the command line and from 0 in the store, so level 3 is stored as 2.
    // It is written before the session is created and started.
    store.SetInt("LEVELINDEX", level - 1);
    Engine::Analytics::NullSink sink;
    Varnik::App::GameSession session(store, sink, dataDir, 1);
    session.GetRuntime().GetScreen().SetSize(width, height);
    session.Start();
    Engine::ScriptedInput input(session.GetRuntime().Input());
    Varnik::App::Autoplay bot(session, input);

    std::map<std::string, Samples> byStage;
    Engine::Camera* camera = Engine::Camera::Main();
    // The early return leaves logicMs as the caller set it and the map empty; the callers then
    // find no samples under "all" and print zeros.
    if (!camera) {
        std::fprintf(stderr, "render_bench: the scene has no main camera\n");
        return byStage;
    }
    camera->SetAspect(float(width) / float(height));

    std::vector<uint8_t> pixels;
    int shot = 0;
    std::vector<double> logic;
    for (int f = 0; f < options.frames; ++f) {
        // The logic figure covers the bot's input as well as the game's step.
        const auto logicStart = std::chrono::steady_clock::now();
        bot.Frame();
        session.Step();
        const auto start = std::chrono::steady_clock::now();
        logic.push_back(std::chrono::duration<double, std::milli>(start - logicStart).count());
        // Advances by the game's fixed frame time, not by the clock, so a slow machine draws the
        // same moments as a fast one. This step lies after `start`, so it counts as drawing time.
        world.Step(session.GetRuntime().GetScene(), Varnik::App::GameSession::FrameTime);
        renderer.Draw(world.Build(*camera, width, height));
        ui.Render(session.GetRuntime().GetScene(), camera, width, height);
        const double cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Read after the step, so a frame in which the stage changes is filed under the new one.
        const std::string stage = StageOf(session);
        const auto& stats = renderer.Stats();
        // Each frame is filed twice, under its stage and under "all", so the totals need no
        // merging later.
        for (const char* key : {stage.c_str(), "all"}) {
            Samples& s = byStage[key];
            s.ms.push_back(ms);
            s.cpuMs.push_back(cpuMs);
            s.drawCalls.push_back(double(stats.drawCalls + ui.LastStats().drawCalls));
            s.sceneDrawCalls.push_back(double(stats.drawCalls));
            // Triangles and uploads come from the 3D renderer alone; only drawCalls adds the UI's
            // share.
            s.triangles.push_back(double(stats.triangles));
            s.uploads.push_back(double(stats.uploads));
        }
        // Done after the samples are stored and before the swap, so reading back and writing the
        // PNG are not timed. Frame 0 is included, and files are numbered by picture: with every at
        // 120, frame_002.png shows frame 240.
        if (options.every > 0 && f % options.every == 0) {
            int w = 0, h = 0;
            window.ReadPixels(pixels, w, h);
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%03d.png", shot++);
            Engine::Sdl::SavePng(options.pngDir + name, pixels, w, h);
            std::printf("frame %d: %s, %d draw calls, %ld triangles, %d particles, %d uploads, %d instances -> %s\n", f,
                        stage.c_str(), stats.drawCalls, stats.triangles, stats.particles, stats.uploads, stats.instances,
                        (options.pngDir + name).c_str());
        }
        window.Swap();
        // Checked at the end of the pass, so the frame that completes the level is drawn and
        // counted too.
        if (session.LevelsCompleted() > 0) break;
    }
    logicMs = Percentile(logic, 0.5);
    return byStage;
}

}  // namespace

int main(int argc, char** argv) {
    // In glibc, blocks under 32 MiB now come from the heap instead of a fresh mapping, and freed
    // memory at its top is kept up to 256 MiB. This spares the timed frames system calls and page
    // faults from memory going back and forth.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    int level = 3, widthOption = 720, heightOption = 1280;
    bool plainOnly = false, all = false;
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        // The two flags without a value are handled first; whatever remains must be followed by
        // one, or the program exits with code 2.
        if (key == "--plain") {
            plainOnly = true;
            continue;
        }
        if (key == "--all") {
            all = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "render_bench: %s needs a value\n", key.c_str());
            return 2;
        }
        // Steps past the value, so the loop resumes at the next option. In "--level 5 --all",
        // index 1 consumes 2 and the loop goes on at 3.
        const std::string value = argv[++i];
        if (key == "--level") level = std::stoi(value);
        else if (key == "--frames") options.frames = std::stoi(value);
        else if (key == "--png") options.pngDir = value;
        else if (key == "--every") options.every = std::stoi(value);
        else if (key == "--size") std::sscanf(value.c_str(), "%dx%d", &widthOption, &heightOption);
        else {
            std::fprintf(stderr, "render_bench: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    // A folder alone is enough to get pictures: without a usable interval, one is taken every 120
    // frames.
    if (!options.pngDir.empty() && options.every <= 0) options.every = 120;

    Engine::Sdl::WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.hidden = true;
    // With vsync on, swaps could wait for the display, and that wait could spill into the next
    // frame's time.
    windowOptions.vsync = false;
    windowOptions.width = widthOption;
    windowOptions.height = heightOption;
    Engine::Sdl::Window window(windowOptions);
    // The drawable size in pixels can differ from the window size asked for, so everything from
    // here on uses what the window reports.
    const int width = window.DrawableWidth(), height = window.DrawableHeight();

    // Measured before any level is loaded. For a single level this is the divisor of each "x
    // plain" figure.
    double plainMs = PlainMedian(window, width, height, 600);
    std::printf("plain reference at %d x %d: median %.2f ms, %d triangles, %d draw calls\n", width, height, plainMs,
                PlainScene::Triangles, PlainScene::DrawCalls);
    if (plainOnly) return 0;

    if (all) {
        int levels = 0;
        {
            std::ifstream in(std::string(VARNIK_DATA_DIR) + "/config/levels_storage.json");
            // An object without "_levels" counts as zero levels, and only the table's header is
            // printed.
            levels = int(nlohmann::json::parse(in, nullptr, false).value("_levels", nlohmann::json::array()).size());
        }
        std::printf("level frames  median ms  plain ms  ratio    p95 ms  calls med max  3D calls med max  triangles med   max  "
                    "uploads med max\n");
        for (int n = 1; n <= levels; ++n) {
            // Level 1 uses the 600-frame reference from above. Later levels get a fresh one of 300
            // frames, so a drift in the machine's speed over a long run touches both sides of the
            // ratio.
            if (n > 1) plainMs = PlainMedian(window, width, height, 300);
            double logic = 0.0;
            auto byStage = PlayLevel(window, n, options, logic);
            Samples& s = byStage["all"];
            std::printf("%5d %6zu  %9.2f  %8.2f  %5.2fx  %8.2f  %9.0f %3.0f  %12.0f %3.0f  %13.0f %5.0f  %11.0f %3.0f\n", n,
                        s.ms.size(), Percentile(s.ms, 0.5), plainMs, Percentile(s.ms, 0.5) / plainMs, Percentile(s.ms, 0.95),
                        Percentile(s.drawCalls, 0.5), Percentile(s.drawCalls, 1.0), Percentile(s.sceneDrawCalls, 0.5),
                        Percentile(s.sceneDrawCalls, 1.0), Percentile(s.triangles, 0.5), Percentile(s.triangles, 1.0),
                        Percentile(s.uploads, 0.5), Percentile(s.uploads, 1.0));
            // Output to a pipe or file is buffered in blocks; flushing shows each row as soon as
            // its level is done.
            std::fflush(stdout);
        }
        return 0;
    }

    double logic = 0.0;
    auto byStage = PlayLevel(window, level, options, logic);
    std::printf("level %d at %d x %d, %zu frames\n", level, width, height, byStage["all"].ms.size());
    // The map is sorted by key, so rows come in name order and not in the order of play, with
    // "all" and "between" placed among the stage names.
    for (auto& [stage, s] : byStage) {
        std::printf("  %-11s frames %5zu  median %6.2f ms (%5.2f ms issuing, %.2fx plain)  p95 %6.2f ms  draw calls "
                    "median %3.0f max %3.0f (3D median %3.0f max %3.0f)  triangles median %6.0f max %6.0f  uploads median %2.0f max %3.0f\n",
                    stage.c_str(), s.ms.size(), Percentile(s.ms, 0.5), Percentile(s.cpuMs, 0.5),
                    Percentile(s.ms, 0.5) / plainMs, Percentile(s.ms, 0.95), Percentile(s.drawCalls, 0.5),
                    Percentile(s.drawCalls, 1.0), Percentile(s.sceneDrawCalls, 0.5), Percentile(s.sceneDrawCalls, 1.0),
                    Percentile(s.triangles, 0.5), Percentile(s.triangles, 1.0), Percentile(s.uploads, 0.5),
                    Percentile(s.uploads, 1.0));
    }
    // The sum of two separate medians, so the frame rate is an estimate that leaves out the swap
    // and any pictures. Logic of 1 ms and drawing of 4 ms would print 200 fps and a logic share of
    // 20%.
    const double draw = Percentile(byStage["all"].ms, 0.5);
    std::printf("frame: logic %.2f ms + drawing %.2f ms (3D and UI, to glFinish) = %.0f fps; logic share %.0f%%\n", logic,
                draw, 1000.0 / (logic + draw), 100.0 * logic / (logic + draw));
    return 0;
}
