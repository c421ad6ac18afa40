#include "app/WindowFrontEnd.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/KeyboardControls.h"
#include "app/Replay.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/level/GamePause.h"
#include "game/progress/StorageService.h"
#include "game/ui/PausedOverlayUI.h"
#include "platform/backend/sdl/audio/SdlAudioDevice.h"
#include "platform/backend/sdl/input/ControllerRumble.h"
#include "platform/core/Current.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace Varnik::App {

namespace {

Engine::Sdl::WindowOptions WindowOptionsOf(const Options& options, bool offscreen) {
    Engine::Sdl::WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    w.vsync = options.vsync && options.screenshotPath.empty();
    w.offscreen = offscreen;
    // A frame count makes a run repeatable: a window that starts unfocused under a busy display
    // server, or loses focus on the way, must not play fewer frames than its record says.
    w.followFocus = !options.frames;
    return w;
}

// SDL's video on the display, or off screen for a screenshot when there is none.
std::unique_ptr<Engine::Sdl::Video> StartVideo(const Options& options) {
    try {
        return std::make_unique<Engine::Sdl::Video>(false);
    } catch (const Engine::Sdl::WindowError&) {
        // A screenshot needs no display: draw off screen instead.
        if (options.screenshotPath.empty()) throw;
        return std::make_unique<Engine::Sdl::Video>(true);
    }
}

}  // namespace

bool DesktopKeys::Press(GameSession& session, Engine::Sdl::Key key) const {
    using Key = Engine::Sdl::Key;
    auto* pause = session.GetContainer().TryResolve<GamePause>();
    const bool paused = pause && pause->Paused().Value();
    switch (key) {
    case Key::Escape:
        if (paused)
            pause->Resume();
        else if ((!pause || !pause->Pause()) && quit)
            quit();
        return false;
    case Key::P:
        if (paused)
            pause->Resume();
        else if (pause)
            pause->Pause();
        return false;
    case Key::Space:
    case Key::Enter:
        // On the pause panel: resume.
        if (!paused) return true;
        pause->Resume();
        return false;
    case Key::M:
        if (auto* settings = session.GetContainer().TryResolve<AudioSettingsStorage>()) settings->ToggleAll();
        return false;
    case Key::F11:
        if (fullscreen) fullscreen();
        return false;
    case Key::F3:
        if (fps) fps();
        return false;
    default: return false;
    }
}

Replay::Keys DesktopKeys::ForReplay(GameSession& session) const {
    Replay::Keys keys;
    keys.steer = [](const std::string& name) {
        const auto key = Engine::Sdl::Window::KeyNamed(name);
        return key == Engine::Sdl::Key::Left ? -1 : key == Engine::Sdl::Key::Right ? 1 : 0;
    };
    keys.press = [this, &session](const std::string& name) {
        const auto key = Engine::Sdl::Window::KeyNamed(name);
        return key && Press(session, *key);
    };
    return keys;
}

struct WindowFrontEnd::Impl {
    Options options;
    std::unique_ptr<Engine::Sdl::Video> video;
    // Sound only with a window; no device at all is silence, not an error.
    std::unique_ptr<Engine::Audio::SdlAudioDevice> audio;
    std::unique_ptr<Engine::Current<Engine::Audio::IAudioDevice>::Scope> audioScope;
    std::unique_ptr<Engine::Sdl::Window> window;
    // Game controllers rumble where the game says a phone would vibrate.
    std::unique_ptr<Engine::Sdl::ControllerRumble> rumble;
    std::unique_ptr<Engine::Current<Engine::Haptics::IHaptics>::Scope> rumbleScope;
    Engine::MaterialLibrary materials;
    // Renderers take their shared materials from it while the window is open.
    std::unique_ptr<Engine::Current<Engine::MaterialLibrary>::Scope> materialsScope;
    Engine::RenderWorld world;
    std::unique_ptr<Engine::Gl::SceneRenderer> scene;
    std::unique_ptr<Engine::Gl::UiRenderer> ui;
    long long shownLevel = -1;
    std::function<void()> onToggleFps;
    std::optional<Engine::InputScript> replay;
    Engine::InputScriptRecorder* recorder = nullptr;
    std::future<void> screenshot;

    void Draw(GameSession& session, float unscaledDelta) {
        auto& runtime = session.GetRuntime();
        const int w = window->DrawableWidth(), h = window->DrawableHeight();
        const Engine::Camera* camera = Engine::Camera::Main();
        if (camera) {
            // Particles and skins move on with the frame, then the list goes to the GPU.
            world.Step(runtime.GetScene(), unscaledDelta);
            scene->Draw(world.Build(*camera, w, h));
        }
        // Lays the canvases out (they do so on demand) and draws them.
        ui->Render(runtime.GetScene(), camera, w, h);
    }

    void UpdateTitle(GameSession& session) {
        auto* storage = session.GetContainer().TryResolve<StorageService>();
        const long long level = storage ? storage->LevelIndex.Value() + 1LL : 0;
        if (level == shownLevel) return;
        shownLevel = level;
        window->SetTitle(level > 0 ? "Varnik \u2014 Level " + std::to_string(level) : "Varnik");
    }
};

WindowFrontEnd::WindowFrontEnd(const Options& options) : _impl(std::make_unique<Impl>()) {
    _impl->options = options;
    _impl->video = StartVideo(options);
    try {
        // Nothing to hear it on: no device, and the game stays silent without a word.
        if (!Engine::Audio::SdlAudioDevice::OutputLikely()) throw std::runtime_error("no sound output");
        _impl->audio = std::make_unique<Engine::Audio::SdlAudioDevice>();
        _impl->audioScope = std::make_unique<Engine::Current<Engine::Audio::IAudioDevice>::Scope>(_impl->audio.get());
    } catch (const std::exception&) {
        _impl->audio = nullptr;
    }
    const std::string materials = options.dataDir + "/config/materials.json";
    if (std::filesystem::exists(materials)) _impl->materials = Engine::MaterialLibrary::LoadFile(materials);
    _impl->materialsScope = std::make_unique<Engine::Current<Engine::MaterialLibrary>::Scope>(&_impl->materials);
    // Installs the real glyph measure for layouts, before the scene is laid out (its GL parts are
    // made when it first draws).
    _impl->ui = std::make_unique<Engine::Gl::UiRenderer>();
}

void WindowFrontEnd::Open() {
    auto& impl = *_impl;
    try {
        impl.window = std::make_unique<Engine::Sdl::Window>(WindowOptionsOf(impl.options, impl.video->IsOffscreen()));
    } catch (const Engine::Sdl::WindowError&) {
        // A screenshot needs no display: draw off screen instead.
        if (impl.options.screenshotPath.empty() || impl.video->IsOffscreen()) throw;
        impl.video = nullptr;
        impl.video = std::make_unique<Engine::Sdl::Video>(true);
        impl.window = std::make_unique<Engine::Sdl::Window>(WindowOptionsOf(impl.options, true));
    }
    impl.scene = std::make_unique<Engine::Gl::SceneRenderer>();
    impl.scene->SetRenderScale(impl.options.renderScale);
}

WindowFrontEnd::~WindowFrontEnd() {
    _impl->rumbleScope = nullptr;
    _impl->rumble = nullptr;
    _impl->audioScope = nullptr;
    _impl->audio = nullptr;
}

void WindowFrontEnd::SetFpsToggle(std::function<void()> toggle) { _impl->onToggleFps = std::move(toggle); }
void WindowFrontEnd::SetReplay(Engine::InputScript script) { _impl->replay = std::move(script); }
void WindowFrontEnd::SetRecorder(Engine::InputScriptRecorder* recorder) { _impl->recorder = recorder; }
std::future<void> WindowFrontEnd::TakeScreenshot() { return std::move(_impl->screenshot); }

void WindowFrontEnd::Prepare(GameSession& session) {
    auto& runtime = session.GetRuntime();
    // The first layout and the camera's aspect want the screen's size before the scene loads: the
    // window's, which Attach corrects should the window come out otherwise (a high-DPI screen).
    runtime.GetScreen().SetSize(_impl->options.windowWidth, _impl->options.windowHeight);
    // The game picks touch or mouse steering when it starts. The bot plays with a finger.
    runtime.Input().SetHasTouchDevice(Engine::Sdl::Window::HasTouchDevice() || _impl->options.autoplay);
}

void WindowFrontEnd::Attach(GameSession& session) {
    auto& runtime = session.GetRuntime();
    _impl->window->PollEvents(runtime.Input(), runtime.GetScreen(), runtime.Loop());
}

int WindowFrontEnd::Run(GameSession& session, const std::function<void(float)>& frame,
                        const std::function<bool()>& finished) {
    auto& impl = *_impl;
    auto& runtime = session.GetRuntime();
    bool quit = false;
    bool confirm = false;
    Engine::Ref<PausedOverlayUI> pausedOverlay;
    // The bot plays alone, and so does a replay; otherwise the keyboard plays alongside the mouse
    // or fingers.
    std::unique_ptr<KeyboardControls> keyboard;
    if (!impl.options.autoplay && !impl.replay) keyboard = std::make_unique<KeyboardControls>(session);
    // Esc and P pause a run and resume it; Esc elsewhere (the menu, the win screen) quits, and so
    // does the pause panel's QUIT.
    GamePause* pause = session.GetContainer().TryResolve<GamePause>();
    if (pause) pause->SetQuit([&quit] { quit = true; });
    DesktopKeys keys;
    keys.quit = [&quit] { quit = true; };
    keys.fullscreen = [&impl] { impl.window->ToggleFullscreen(); };
    keys.fps = [&impl] {
        if (impl.onToggleFps) impl.onToggleFps();
    };
    impl.window->SetKeyHandler([&](Engine::Sdl::Key key) {
        if (keys.Press(session, key)) confirm = true;
    });
    if (impl.recorder)
        impl.window->SetKeyEventHandler(
            [&impl](const std::string& name, bool down) { impl.recorder->Key(name, down); });
    // A replay's keys do what the same keys do here; the player's pointer and steering keys sit
    // out (their events go to a scratch input).
    std::unique_ptr<Replay> replay;
    Engine::InputState ignoredInput;
    if (impl.replay) {
        replay = std::make_unique<Replay>(session, std::move(*impl.replay), keys.ForReplay(session));
        impl.replay.reset();
    }

    // A frame count (a screenshot, a test) runs at fixed frames as fast as the machine draws, so
    // the picture is the same every time; otherwise the game keeps real time.
    const bool fixedFrames = impl.options.frames.has_value();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long i = 0;; ++i) {
        if (impl.recorder) impl.recorder->EndFrame();
        if (impl.recorder)
            impl.recorder->BeginFrame(session.Frames(), runtime.GetScreen().Width(), runtime.GetScreen().Height());
        if (!impl.window->PollEvents(replay ? ignoredInput : runtime.Input(), runtime.GetScreen(), runtime.Loop()) ||
            quit || finished())
            break;
        if (replay) {
            ignoredInput.BeginFrame();
            confirm = false;
        }
        if (fixedFrames && i >= *impl.options.frames) break;
        // Game controllers are looked for once the first frame is out (SDL's controller start-up
        // takes a millisecond or two); the menu shows the vibration switch when one is found.
        if (i > 0 && !impl.rumble) {
            impl.rumble = std::make_unique<Engine::Sdl::ControllerRumble>();
            impl.rumbleScope = std::make_unique<Engine::Current<Engine::Haptics::IHaptics>::Scope>(impl.rumble.get());
        }
        const auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        if (fixedFrames) delta = GameSession::FrameTime;

        const bool paused = !runtime.Loop().HasFocus() || runtime.Loop().IsPaused();
        if (!pausedOverlay && session.SceneRoot())
            pausedOverlay.Reset(session.SceneRoot()->GetComponentInChildren<PausedOverlayUI>(true));
        if (pausedOverlay) pausedOverlay->SetShown(paused);
        if (!paused) {
            if (replay) {
                delta = replay->Frame();
                if (quit) break;  // its Esc ends the run where the player's did, before the frame
            }
            if (keyboard) {
                using Key = Engine::Sdl::Key;
                const int steer =
                    int(Engine::Sdl::Window::IsKeyHeld(Key::Right)) - int(Engine::Sdl::Window::IsKeyHeld(Key::Left));
                // The drag the keys play is the program's, not the player's: a record keeps the keys.
                if (impl.recorder) impl.recorder->Suspend(true);
                keyboard->Frame(steer, confirm, delta);
                if (impl.recorder) impl.recorder->Suspend(false);
            }
            confirm = false;
            if (impl.recorder) impl.recorder->Step(delta);
            frame(delta);
        }
        impl.UpdateTitle(session);
        // A screenshot run draws only its last second: enough for the particles to be in flight,
        // and a long run to its frame does not wait on the renderer.
        const bool screenshot = !impl.options.screenshotPath.empty();
        if (screenshot && *impl.options.frames - i > 60) continue;
        // Particles keep the game's clock: they stand still on the pause panel too.
        impl.Draw(session, paused ? 0.0f : delta * runtime.Loop().TimeScale());

        const bool lastFrame = fixedFrames && i + 1 == *impl.options.frames;
        if (lastFrame && screenshot) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            impl.window->ReadPixels(rgba, w, h);
            // Compressed while the window closes and the game winds down, not before.
            impl.screenshot =
                std::async(std::launch::async, [path = impl.options.screenshotPath, rgba = std::move(rgba), w, h] {
                    Engine::Sdl::SavePng(path, rgba, w, h);
                });
        }
        impl.window->Swap();
        // Unfocused or minimised: the game waits, without spinning.
        if (paused) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (pause) pause->SetQuit(nullptr);
    return 0;
}

}  // namespace Varnik::App
