// The browser build's program: the same session, bot and overlays as the desktop, on the page's
// canvas. Options come from the page's query (?autoplay&levels=1&seed=3, ?replay=URL for a
// recorded run), read as the command line's; the run's JSON status line goes to the console when
// it ends.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/KeyboardControls.h"
#include "app/Options.h"
#include "app/Overlays.h"
#include "app/Replay.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/level/GamePause.h"
#include "game/level/LevelStage.h"
#include "game/props/GateProps.h"
#include "game/progress/StorageService.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "game/level/GamePause.h"
#include "game/ui/PausedOverlayUI.h"
#include "platform/analytics/NullSink.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/backend/web/LocalStorage.h"
#include "platform/backend/web/OpenAlAudioDevice.h"
#include "platform/backend/web/Page.h"
#include "platform/backend/web/WebCanvas.h"
#include "platform/backend/web/WebVibration.h"
#include "platform/core/Current.h"
#include "platform/core/Excerpt.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/render/RenderScaleGovernor.h"
#include "platform/store/TextKeyValueStore.h"
#include "platform/ui/Image.h"

namespace Varnik::App {

namespace {

// Options of the desktop program that mean nothing in a page.
const char* DesktopOnly(const std::vector<std::string>& words) {
    for (const char* option :
         {"--headless", "--window", "--fullscreen", "--no-vsync", "--analytics", "--save", "--record"})
        for (const auto& word : words)
            if (word == option) return option;
    return nullptr;
}

// A replay's keys by their SDL names, as the page's own keyboard plays them (WebCanvas: arrows
// and A / D steer, Space and Enter confirm, M sound, F3 frame time).
std::optional<Engine::Web::Key> KeyNamed(const std::string& name) {
    using Key = Engine::Web::Key;
    static const std::pair<const char*, Key> names[] = {{"Left", Key::Left},
                                                        {"A", Key::Left},
                                                        {"Right", Key::Right},
                                                        {"D", Key::Right},
                                                        {"Space", Key::Space},
                                                        {"Return", Key::Enter},
                                                        {"Keypad Enter", Key::Enter},
                                                        {"M", Key::M},
                                                        {"F3", Key::F3},
                                                        {"Escape", Key::Escape},
                                                        {"P", Key::P}};
    for (const auto& [text, key] : names)
        if (name.size() == std::strlen(text) && std::equal(name.begin(), name.end(), text, [](char a, char b) {
                return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
            }))
            return key;
    return std::nullopt;
}

// Everything the page keeps running after main returns.
struct WebGame {
    Options options;
    Engine::Web::LocalStorage storage;
    Engine::TextKeyValueStore store{storage};
    Engine::Analytics::NullSink analytics;
    std::unique_ptr<Engine::Web::Canvas> canvas;
    std::unique_ptr<Engine::Audio::OpenAlAudioDevice> audio;
    std::unique_ptr<Engine::Current<Engine::Audio::IAudioDevice>::Scope> audioScope;
    Engine::Web::WebVibration vibration;
    Engine::Current<Engine::Haptics::IHaptics>::Scope vibrationScope{&vibration};
    Engine::MaterialLibrary materials;
    // Renderers take their shared materials from it while the page runs.
    std::unique_ptr<Engine::Current<Engine::MaterialLibrary>::Scope> materialsScope;
    Engine::RenderWorld world;
    std::unique_ptr<Engine::Gl::SceneRenderer> scene;
    std::unique_ptr<Engine::Gl::UiRenderer> ui;
    std::unique_ptr<GameSession> session;
    Engine::GameObject* fps = nullptr;
    std::vector<Engine::Rx::DisposablePtr> joystick;
    std::unique_ptr<Engine::ScriptedInput> botInput;
    std::unique_ptr<Autoplay> bot;
    std::unique_ptr<KeyboardControls> keyboard;
    std::unique_ptr<Replay> replay;
    Engine::InputState ignoredInput;  // the player's own input while a replay plays
    Engine::Ref<PausedOverlayUI> pausedOverlay;
    long frame = 0;
    bool confirm = false;
    bool screenAwake = false;
    // The 3D scene's share of the canvas: from the screen's density, lowered for a while when
    // frames run long; a render scale in the query fixes it instead.
    std::optional<Engine::RenderScaleGovernor> renderScale;
    std::optional<Engine::InputScript> script;
    std::chrono::steady_clock::time_point lastDraw{};
    bool drawn = false;
    bool wasRunning = false;
    // -1 matches neither a level nor the 0 that stands for no level, so the first Draw sets the
    // title.
    long long shownLevel = -1;

    WebGame(const Options& o, std::optional<Engine::InputScript> replayScript, bool fixedRenderScale)
        : options(o), script(std::move(replayScript)) {
        if (!fixedRenderScale) renderScale.emplace(Engine::Web::Canvas::DevicePixelRatio());
    }

    // The start, one step a display frame, so that the page never stops answering for long on a
    // slow phone: the canvas, with every shader sent to the compiler (the GPU compiles them while
    // the steps after it run, and the renderers made later take them finished), the sound, the
    // services, the fonts, the canvas's size and the scene's renderer, the scene file, the scene
    // and its composition a share at a time, then, under
    // the loading cover, a frame that uploads the meshes, one that makes the particles' shaders,
    // the UI's pictures a few at a time and a frame that puts the labels' glyphs in place. After
    // the first frame the pictures of screens not shown yet are painted now and then. Returns
    // whether it took a step.
    enum class Start {
        Canvas,
        Sound,
        Services,
        Fonts,
        Screen,
        Scene,
        Composition,
        Meshes,
        Particles,
        Pictures,
        Labels,
        Shown,
        LaterPictures,
        Done
    };
    Start start = Start::Canvas;
    std::vector<std::string> pictures;
    size_t painted = 0;

    bool StartStep() {
        switch (start) {
        case Start::Canvas: {
            // Under the loading cover the steps follow one another as tasks of their own: the page
            // still answers and paints between them, and none waits for the display.
            Engine::Web::PaceFramesByDisplay(false);
            canvas = std::make_unique<Engine::Web::Canvas>();
            const std::string materialsFile = options.dataDir + "/config/materials.json";
            materials = Engine::MaterialLibrary::LoadFile(materialsFile);
            materialsScope = std::make_unique<Engine::Current<Engine::MaterialLibrary>::Scope>(&materials);
            Engine::Gl::UiRenderer::PrepareShaders();
            Engine::Gl::SceneRenderer::PrepareShaders();
            break;
        }
        case Start::Fonts: ui = std::make_unique<Engine::Gl::UiRenderer>("/fonts"); break;
        case Start::Sound:
            try {
                audio = std::make_unique<Engine::Audio::OpenAlAudioDevice>();
                audioScope = std::make_unique<Engine::Current<Engine::Audio::IAudioDevice>::Scope>(audio.get());
            } catch (const std::exception&) {
                audio = nullptr;  // no Web Audio: the game plays silently
            }
            break;
        case Start::Services:
            session = std::make_unique<GameSession>(store, analytics, options.dataDir, options.seed);
            // The data was packed with this program and is checked, every level played, by the
            // test suite: the page loads what the first frame shows and the rest when needed,
            // without the trial builds of every level that would hold the start for seconds.
            session->Prefabs().TrustChecked(true);
            break;
        case Start::Screen: {
            // The canvas takes the page's size in device pixels (its drawing buffer is made anew).
            auto& runtime = session->GetRuntime();
            canvas->PollEvents(runtime.Input(), runtime.GetScreen(), runtime.Loop());
            // A replay plays its pointer as the mouse, as it does on the desktop.
            runtime.Input().SetHasTouchDevice(!script && (Engine::Web::Canvas::HasTouchDevice() || options.autoplay));
            scene = std::make_unique<Engine::Gl::SceneRenderer>();
            scene->SetRenderScale(renderScale ? renderScale->Scale() : options.renderScale);
            break;
        }
        case Start::Scene: session->BeginStart(); break;
        case Start::Composition:
            // The scene, then its services, a share a display frame.
            if (!session->StartSome()) return true;
            Compose();
            pictures = PictureNames(true);
            break;
        case Start::Meshes:
        case Start::Particles:
            if (const Engine::Camera* camera = Engine::Camera::Main()) {
                world.Step(session->GetRuntime().GetScene(), 0.0f);
                Engine::RenderList list = world.Build(*camera, canvas->DrawableWidth(), canvas->DrawableHeight());
                // Then a frame with one particle of no size, so that the first burst of a run
                // finds its shaders made.
                if (start == Start::Particles) {
                    list.batches.clear();
                    list.firstTransparentBatch = 0;
                    list.particles.assign(1, Engine::ParticleInstance{});
                }
                scene->Draw(list);
            }
            break;
        case Start::Pictures:
        case Start::LaterPictures:
            if (PaintSome()) return true;
            if (start == Start::LaterPictures) {
                start = Start::Done;
                return false;
            }
            pictures = PictureNames(false);
            break;
        case Start::Labels:
            ui->Render(session->GetRuntime().GetScene(), Engine::Camera::Main(), canvas->DrawableWidth(),
                       canvas->DrawableHeight());
            break;
        case Start::Shown: return false;  // the game's frames run from here; Frame moves on once drawn
        case Start::Done: return false;
        }
        start = Start(int(start) + 1);
        if (start <= Start::Shown) Engine::Web::ReportLoading(float(int(start)) / float(int(Start::Shown)));
        // The game's frames, from the first on, come one a display frame.
        if (start == Start::Shown) Engine::Web::PaceFramesByDisplay(true);
        return true;
    }

    // The names of the pictures the UI draws: those on screen now, or all the others.
    std::vector<std::string> PictureNames(bool shown) const {
        std::vector<std::string> names;
        for (auto* image : session->SceneRoot()->GetComponentsInChildren<Engine::UI::Image>(true)) {
            if (image->sprite.empty() || image->GetGameObject().ActiveInHierarchy() != shown) continue;
            if (std::find(names.begin(), names.end(), image->sprite) == names.end()) names.push_back(image->sprite);
        }
        return names;
    }

    // Paints pictures for a few milliseconds (one at least); false once all are done.
    bool PaintSome() {
        const auto begin = std::chrono::steady_clock::now();
        while (painted < pictures.size()) {
            ui->Sprites().Get(pictures[painted++]);
            if (std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(8)) break;
        }
        if (painted < pictures.size()) return true;
        pictures.clear();
        painted = 0;
        return false;
    }

    // What the page adds to the started session.
    void Compose() {
        auto& runtime = session->GetRuntime();
        fps = AddFpsDisplay(*session, options.fps);
        AddSaveNotice(*session, [this] { return store.Unsaved(); });
        if (options.joystick) joystick = AddJoystick(*session);
        if (options.autoplay) {
            botInput = std::make_unique<Engine::ScriptedInput>(runtime.Input());
            bot = std::make_unique<Autoplay>(*session, *botInput);
        } else if (!script) {
            keyboard = std::make_unique<KeyboardControls>(*session);
        }
        canvas->SetKeyHandler([this](Engine::Web::Key key) { OnKey(key); });
        // The page pauses a run when its landscape notice covers the game (see index.html).
        Engine::Web::SetPauseRequest([this] { return Pause() && Pause()->Pause(); });
        if (script) {
            Replay::Keys keys;
            keys.steer = [](const std::string& name) {
                const auto key = KeyNamed(name);
                return key == Engine::Web::Key::Left ? -1 : key == Engine::Web::Key::Right ? 1 : 0;
            };
            keys.press = [this](const std::string& name) {
                const auto key = KeyNamed(name);
                if (!key) return false;
                OnKey(*key);
                return std::exchange(confirm, false);
            };
            replay = std::make_unique<Replay>(*session, std::move(*script), std::move(keys));
        }
        Engine::Web::SetProbe([this] { return Probe(); });
    }

    GamePause* Pause() { return session->GetContainer().TryResolve<GamePause>(); }

    void OnKey(Engine::Web::Key key) {
        GamePause* pause = Pause();
        const bool paused = pause && pause->Paused().Value();
        switch (key) {
        case Engine::Web::Key::F3: fps->SetActive(!fps->ActiveSelf()); break;
        // A page cannot close itself: Esc and P only pause and resume a run here.
        case Engine::Web::Key::Escape:
        case Engine::Web::Key::P:
            if (paused)
                pause->Resume();
            else if (pause)
                pause->Pause();
            break;
        case Engine::Web::Key::Space:
        case Engine::Web::Key::Enter:
            if (paused)
                pause->Resume();
            else
                confirm = true;
            break;
        case Engine::Web::Key::M:
            if (auto* settings = session->GetContainer().TryResolve<AudioSettingsStorage>()) settings->ToggleAll();
            break;
        default: break;
        }
    }

    bool Finished() { return options.levels && session->LevelsFinished() >= *options.levels; }

    // What the browser tests read besides the status: where the tube is across its track
    // (-1 left edge, 1 right edge), whether the page can vibrate, and where the tube's body and the gate numbers of the
    // current stage are on screen (pixels from the bottom-left, with the numbers' colours).
    std::string Probe() {
        auto status = nlohmann::json::parse(std::string_view(session->StatusJson()));
        auto* container = session->GetContainer().TryResolve<CharacterContainerService>();
        Character* character = container ? container->Character() : nullptr;
        TrackAgent* agent = character ? character->Agent() : nullptr;
        status["horizontal"] = agent ? agent->Horizontal() : 0.0f;
        status["percent"] = agent ? agent->Percent() : 0.0;
        status["vibration"] = vibration.Available();
        status["renderScale"] = scene ? scene->RenderScale() : 1.0f;
        if (auto* pause = session->GetContainer().TryResolve<GamePause>()) status["paused"] = pause->Paused().Value();
        const Engine::Camera* camera = Engine::Camera::Main();
        if (!camera) return status.dump();
        auto screenPoint = [&](Engine::Vector3 world) {
            const Engine::Vector3 p = camera->WorldToScreenPoint(world);
            return nlohmann::json::array({p.x, p.y, p.z});
        };
        if (character)
            if (auto* body = character->GetComponentInChildren<Engine::SkinnedMeshRenderer>())
                status["tube"] = screenPoint(body->GetTransform().Position() + Engine::Vector3(0, 1.4f, 0));
        auto gates = nlohmann::json::array();
        if (auto* stages = session->GetContainer().TryResolve<LevelStagesTransitionService>())
            if (LevelStage* stage = stages->CurrentStage())
                for (auto* gate : stage->GetGameObject().GetComponentsInChildren<GateProps>()) {
                    Engine::TextMesh* text = gate->Presenter()._valueTextMesh.Get();
                    if (!text || text->text.empty() || !gate->GetGameObject().ActiveInHierarchy()) continue;
                    gates.push_back({{"text", text->text},
                                     {"at", screenPoint(text->GetTransform().Position())},
                                     {"color", {text->color.x, text->color.y, text->color.z}}});
                }
        status["gates"] = gates;
        return status.dump();
    }

    void Step(float delta) {
        auto& runtime = session->GetRuntime();
        canvas->PollEvents(replay ? ignoredInput : runtime.Input(), runtime.GetScreen(), runtime.Loop());
        if (replay) {
            ignoredInput.BeginFrame();
            confirm = false;
        }
        const bool running = session->FlowState() == GameFlowState::Game;
        auto& pause = session->Resolve<GamePause>();
        // The back gesture in a level opens the pause panel, and closes it again (resumes), as
        // back closes what is open on a phone.
        Engine::Web::CatchBackGesture(running);
        if (Engine::Web::TakeBackGesture() && running) {
            if (pause.Paused().Value())
                pause.Resume();
            else
                pause.Pause();
        }
        if (running && !wasRunning) Engine::Web::RunStarted();
        wasRunning = running;
        const bool paused = !runtime.Loop().HasFocus() || runtime.Loop().IsPaused();
        // The screen stays on while a level is played; in the menu, paused, on the win screen or
        // with the page hidden it may dim.
        const bool awake = running && !paused && !pause.Paused().Value();
        if (awake != screenAwake) {
            screenAwake = awake;
            Engine::Web::KeepScreenAwake(awake);
        }
        if (!pausedOverlay && session->SceneRoot())
            pausedOverlay.Reset(session->SceneRoot()->GetComponentInChildren<PausedOverlayUI>(true));
        if (pausedOverlay) pausedOverlay->SetShown(paused);
        if (paused) return;
        if (keyboard) {
            using Key = Engine::Web::Key;
            const int steer = int(canvas->IsKeyHeld(Key::Right)) - int(canvas->IsKeyHeld(Key::Left));
            keyboard->Frame(steer, confirm, delta);
        }
        confirm = false;
        if (replay) delta = replay->Frame();
        if (bot) bot->Frame();
        session->Step(delta);
        ++frame;
    }

    void Draw(float delta) {
        auto& runtime = session->GetRuntime();
        const int w = canvas->DrawableWidth(), h = canvas->DrawableHeight();
        const Engine::Camera* camera = Engine::Camera::Main();
        if (camera) {
            if (renderScale) {
                const auto now = std::chrono::steady_clock::now();
                if (lastDraw.time_since_epoch().count() != 0)
                    scene->SetRenderScale(renderScale->Frame(std::chrono::duration<float>(now - lastDraw).count()));
                lastDraw = now;
            }
            // Particles and skins move on with the frame, then the list goes to the GPU.
            world.Step(runtime.GetScene(), delta);
            scene->Draw(world.Build(*camera, w, h));
        }
        ui->Render(runtime.GetScene(), camera, w, h);
        if (!drawn) {
            drawn = true;
            Engine::Web::MarkFirstFrame();
        }
        auto* storage = session->GetContainer().TryResolve<StorageService>();
        const long long level = storage ? storage->LevelIndex.Value() + 1LL : 0;
        if (level != shownLevel) {
            shownLevel = level;
            Engine::Web::SetTitle(level > 0 ? "Varnik \u2014 Level " + std::to_string(level) : "Varnik");
        }
    }

    void End() {
        const std::string status = session->StatusJson();
        Engine::Web::PublishStatus(status);
        std::cout << status << std::endl;
    }

    // One display frame. A frame count runs fixed 1/60 s frames, so a picture is the same every
    // time: the frames before the last second are run without drawing, many to a display frame.
    bool Frame(float seconds) {
        if (start < Start::Shown && StartStep()) return true;
        // After the first frame, the rest of the start takes the place of a frame now and then,
        // outside levels.
        if (drawn && start < Start::Done && session->FlowState() != GameFlowState::Game && frame % 4 == 0) {
            if (start == Start::Shown) start = Start::LaterPictures;
            if (StartStep()) return true;
        }
        if (options.frames) {
            const long total = *options.frames;
            const long quiet = std::max(0L, total - 60 - frame);
            for (long i = 0; i < std::min(quiet, 600L) && !Finished(); ++i) Step(GameSession::FrameTime);
            if (frame < total && frame >= total - 60 && !Finished()) {
                Step(GameSession::FrameTime);
                Draw(GameSession::FrameTime);
            }
            if (frame < total && !Finished()) return true;
            if (!drawn || frame < total) Draw(0.0f);
            if (!options.screenshotPath.empty()) {
                std::vector<uint8_t> rgba;
                int w = 0, h = 0;
                canvas->ReadPixels(rgba, w, h);
                Engine::Web::PublishScreenshot(options.screenshotPath, Engine::Web::EncodePng(rgba, w, h));
            }
            End();
            return false;
        }
        // A frame after a stall (a hidden tab, a slow load) counts as at most a quarter second.
        const float delta = std::min(seconds, 0.25f);
        Step(delta);
        const auto& loop = session->GetRuntime().Loop();
        // Particles keep the game's clock: they stand still on the pause panel too.
        Draw(loop.HasFocus() && !loop.IsPaused() ? delta * loop.TimeScale() : 0.0f);
        // The music is made a little after each frame, from the first one on.
        if (audio) audio->MakeSome(0.004f);
        if (Finished()) {
            End();
            return false;
        }
        return true;
    }
};

int Run(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    if (words.empty()) words = Engine::Web::QueryArguments();
    // The options are read as C strings, which end at a NUL: "1%00junk" would pass as 1.
    for (const auto& w : words)
        if (w.find('\0') != std::string::npos) {
            Engine::Web::ShowError("varnik: in the page's query, a name or value holds a NUL character (%00)");
            return 2;
        }
    if (const char* option = DesktopOnly(words)) {
        Engine::Web::ShowError(std::string("varnik: ?") + (option + 2) + " is for the desktop program, not the page");
        return 2;
    }
    std::vector<const char*> args{"varnik"};
    for (const auto& w : words) args.push_back(w.c_str());
    // The command line's own line about a mistake, shown on the page.
    std::ostringstream complaint;
    std::streambuf* console = std::cerr.rdbuf(complaint.rdbuf());
    auto parsed = ParseOptions(int(args.size()), args.data());
    std::cerr.rdbuf(console);
    if (parsed.exitCode) {
        if (*parsed.exitCode != 0) {
            std::string line = complaint.str();
            while (!line.empty() && line.back() == '\n') line.pop_back();
            // A page has no --help to point to.
            if (const auto help = line.rfind(" (see --help)"); help != std::string::npos) line.erase(help);
            Engine::Web::ShowError(line.empty() ? "varnik: the page's query has a mistake"
                                                : "varnik: in the page's query, " + line.substr(line.find(' ') + 1));
        } else {
            // ?help: the list went to the console.
            Engine::Web::ShowError(
                "varnik: the options are listed on the console; in the page's query they read ?autoplay&levels=1");
        }
        return *parsed.exitCode;
    }
    // A replay is read before anything starts: one that cannot be had or read is the page's line.
    std::optional<Engine::InputScript> script;
    if (!parsed.options.replayPath.empty()) {
        std::string error;
        const auto text = Engine::Web::FetchText(parsed.options.replayPath, error);
        if (!text) {
            Engine::Web::ShowError("varnik: " + Engine::MessageLine(parsed.options.replayPath +
                                                                    ": cannot read the input script (" + error + ")"));
            return 1;
        }
        try {
            script = Engine::InputScript::Parse(*text, parsed.options.replayPath);
        } catch (const std::exception& bad) {
            Engine::Web::ShowError("varnik: " + Engine::MessageLine(bad.what()));
            return 1;
        }
    }
    const bool fixedRenderScale = std::find(words.begin(), words.end(), "--render-scale") != words.end();
    auto* game = new WebGame(parsed.options, std::move(script), fixedRenderScale);  // lives as long as the page
    Engine::Web::RunFrames([game](float seconds) {
        try {
            return game->Frame(seconds);
        } catch (const std::exception& error) {
            Engine::Web::ShowError("varnik: " + Engine::MessageLine(error.what()));
            return false;
        }
    });
    return 0;
}

}  // namespace

}  // namespace Varnik::App

// This catch covers reading the options and building the game. The exit code is 1 for an
// exception, 2 for a desktop-only option, and otherwise whatever the parser chose, or 0 once the
// frames are set going.
int main(int argc, char** argv) {
    try {
        return Varnik::App::Run(argc, argv);
    } catch (const std::exception& error) {
        // Always one line, whatever was thrown and however long.
        Engine::Web::ShowError("varnik: " + Engine::MessageLine(error.what()));
        return 1;
    }
}
