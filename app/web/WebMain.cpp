// The browser build's program: the same session, bot and overlays as the desktop, on the page's
// canvas. Options come from the page's query (?autoplay&levels=1&seed=3, ?replay=URL for a
// recorded run), read as the command line's; the run's JSON status line goes to the console when
// it ends.
#include <algorithm>
#include <cctype>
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
#include "game/flow/GameStateMachine.h"
#include "game/level/LevelStage.h"
#include "game/props/GateProps.h"
#include "game/progress/StorageService.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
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
#include "platform/store/TextKeyValueStore.h"

namespace Varnik::App {

namespace {

// Options of the desktop program that mean nothing in a page.
const char* DesktopOnly(const std::vector<std::string>& words) {
    for (const char* option : {"--headless", "--window", "--fullscreen", "--no-vsync", "--analytics", "--save", "--record"})
        for (const auto& word : words)
            if (word == option) return option;
    return nullptr;
}

// A replay's keys by their SDL names, as the page's own keyboard plays them (WebCanvas: arrows
// and A / D steer, Space and Enter confirm, M sound, F3 frame time).
std::optional<Engine::Web::Key> KeyNamed(const std::string& name) {
    using Key = Engine::Web::Key;
    static const std::pair<const char*, Key> names[] = {
        {"Left", Key::Left},   {"A", Key::Left},      {"Right", Key::Right},        {"D", Key::Right}, {"Space", Key::Space},
        {"Return", Key::Enter}, {"Keypad Enter", Key::Enter}, {"M", Key::M}, {"F3", Key::F3}};
    for (const auto& [text, key] : names)
        if (name.size() == std::strlen(text) &&
            std::equal(name.begin(), name.end(), text, [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
            return key;
    return std::nullopt;
}

// Everything the page keeps running after main returns.
struct WebGame {
    Options options;
    Engine::Web::LocalStorage storage;
    Engine::TextKeyValueStore store{storage};
    Engine::Analytics::NullSink analytics;
    Engine::Web::Canvas canvas;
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
    bool drawn = false;
    long long shownLevel = -1;

    WebGame(const Options& o, std::optional<Engine::InputScript> script) : options(o) {
        try {
            audio = std::make_unique<Engine::Audio::OpenAlAudioDevice>();
            audioScope = std::make_unique<Engine::Current<Engine::Audio::IAudioDevice>::Scope>(audio.get());
        } catch (const std::exception&) {
            audio = nullptr;  // no Web Audio: the game plays silently
        }
        const std::string materialsFile = options.dataDir + "/config/materials.json";
        materials = Engine::MaterialLibrary::LoadFile(materialsFile);
        materialsScope = std::make_unique<Engine::Current<Engine::MaterialLibrary>::Scope>(&materials);
        scene = std::make_unique<Engine::Gl::SceneRenderer>();
        scene->SetRenderScale(options.renderScale);
        ui = std::make_unique<Engine::Gl::UiRenderer>("/fonts");

        session = std::make_unique<GameSession>(store, analytics, options.dataDir, options.seed);
        auto& runtime = session->GetRuntime();
        canvas.PollEvents(runtime.Input(), runtime.GetScreen(), runtime.Loop());
        // A replay plays its pointer as the mouse, as it does on the desktop.
        runtime.Input().SetHasTouchDevice(!script && (Engine::Web::Canvas::HasTouchDevice() || options.autoplay));
        session->Start();
        fps = AddFpsDisplay(*session, options.fps);
        AddSaveNotice(*session, [this] { return store.Unsaved(); });
        if (options.joystick) joystick = AddJoystick(*session);
        if (options.autoplay) {
            botInput = std::make_unique<Engine::ScriptedInput>(runtime.Input());
            bot = std::make_unique<Autoplay>(*session, *botInput);
        } else if (!script) {
            keyboard = std::make_unique<KeyboardControls>(*session);
        }
        canvas.SetKeyHandler([this](Engine::Web::Key key) { OnKey(key); });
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

    void OnKey(Engine::Web::Key key) {
        switch (key) {
        case Engine::Web::Key::F3: fps->SetActive(!fps->ActiveSelf()); break;
        case Engine::Web::Key::Space:
        case Engine::Web::Key::Enter: confirm = true; break;
        case Engine::Web::Key::M:
            if (auto* settings = session->GetContainer().TryResolve<AudioSettingsStorage>()) settings->ToggleAll();
            break;
        default: break;
        }
    }

    bool Finished() {
        return options.levels && session->LevelsCompleted() >= *options.levels &&
               session->Resolve<GameStateMachine>().CurrentState() != GameStateMachine::State::Result;
    }

    // What the browser tests read besides the status: where the tube is across its track
    // (-1 left edge, 1 right edge), whether the page can vibrate, and where the tube's body and the gate numbers of the current
    // stage are on screen (pixels from the bottom-left, with the numbers' colours).
    std::string Probe() {
        auto status = nlohmann::json::parse(session->StatusJson());
        auto* container = session->GetContainer().TryResolve<CharacterContainerService>();
        Character* character = container ? container->Character() : nullptr;
        TrackAgent* agent = character ? character->Agent() : nullptr;
        status["horizontal"] = agent ? agent->Horizontal() : 0.0f;
        status["vibration"] = vibration.Available();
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
        canvas.PollEvents(replay ? ignoredInput : runtime.Input(), runtime.GetScreen(), runtime.Loop());
        if (replay) {
            ignoredInput.BeginFrame();
            confirm = false;
        }
        const bool paused = !runtime.Loop().HasFocus() || runtime.Loop().IsPaused();
        if (!pausedOverlay && session->SceneRoot())
            pausedOverlay.Reset(session->SceneRoot()->GetComponentInChildren<PausedOverlayUI>(true));
        if (pausedOverlay) pausedOverlay->SetShown(paused);
        if (paused) return;
        if (keyboard) {
            using Key = Engine::Web::Key;
            const int steer = int(canvas.IsKeyHeld(Key::Right)) - int(canvas.IsKeyHeld(Key::Left));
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
        const int w = canvas.DrawableWidth(), h = canvas.DrawableHeight();
        const Engine::Camera* camera = Engine::Camera::Main();
        if (camera) {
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
                canvas.ReadPixels(rgba, w, h);
                Engine::Web::PublishScreenshot(options.screenshotPath, Engine::Web::EncodePng(rgba, w, h));
            }
            End();
            return false;
        }
        // A frame after a stall (a hidden tab, a slow load) counts as at most a quarter second.
        const float delta = std::min(seconds, 0.25f);
        Step(delta);
        const auto& loop = session->GetRuntime().Loop();
        Draw(loop.HasFocus() && !loop.IsPaused() ? delta : 0.0f);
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
            Engine::Web::ShowError(line.empty() ? "varnik: the page's query has a mistake" : "varnik: in the page's query, " + line.substr(line.find(' ') + 1));
        } else {
            // ?help: the list went to the console.
            Engine::Web::ShowError("varnik: the options are listed on the console; in the page's query they read ?autoplay&levels=1");
        }
        return *parsed.exitCode;
    }
    // A replay is read before anything starts: one that cannot be had or read is the page's line.
    std::optional<Engine::InputScript> script;
    if (!parsed.options.replayPath.empty()) {
        std::string error;
        const auto text = Engine::Web::FetchText(parsed.options.replayPath, error);
        if (!text) {
            Engine::Web::ShowError("varnik: " + Engine::MessageLine(parsed.options.replayPath + ": cannot read the input script (" + error + ")"));
            return 1;
        }
        try {
            script = Engine::InputScript::Parse(*text, parsed.options.replayPath);
        } catch (const std::exception& bad) {
            Engine::Web::ShowError("varnik: " + Engine::MessageLine(bad.what()));
            return 1;
        }
    }
    auto* game = new WebGame(parsed.options, std::move(script));  // lives as long as the page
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

int main(int argc, char** argv) {
    try {
        return Varnik::App::Run(argc, argv);
    } catch (const std::exception& error) {
        // Always one line, whatever was thrown and however long.
        Engine::Web::ShowError("varnik: " + Engine::MessageLine(error.what()));
        return 1;
    }
}
