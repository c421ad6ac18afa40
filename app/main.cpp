#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Memory.h"
#include "app/Options.h"
#include "app/Overlays.h"
#include "app/Replay.h"
#include "app/WindowFrontEnd.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/scene/GameObject.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/level/GamePause.h"
#include "platform/input/InputScript.h"
#include "platform/analytics/JsonLinesFileSink.h"
#include "platform/analytics/NullSink.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/CheckedDataMemo.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

// `screenshot` gets the last frame's file as it is being written: the caller waits for it after
// the game and its window are gone.
int Run(const Varnik::App::Options& options, std::future<void>& screenshot) {
    // From the start: a stop that comes while the game loads still ends with the save and the status.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // A replay that does not read stops the start before anything opens.
    std::optional<Engine::InputScript> script;
    if (!options.replayPath.empty()) script = Engine::InputScript::Load(options.replayPath);

    // A designer's trial of one level plays on a save in memory: the player's progress is never
    // opened, let alone changed.
    const auto savePath = options.savePath.empty() ? Engine::SqliteKeyValueStore::DefaultSavePath()
                                                   : std::filesystem::path(options.savePath);
    std::unique_ptr<Engine::SqliteKeyValueStore> saved;
    Engine::MemoryKeyValueStore trial;
    if (options.level) {
        trial.SetInt("LEVELINDEX", *options.level - 1);
    } else {
        try {
            saved = Engine::SqliteKeyValueStore::Open(savePath);
        } catch (const Engine::SaveLeftUntouched& error) {
            throw Engine::DataError(std::string(error.what()) + "; move it away, or pass another --save");
        }
    }
    Engine::IKeyValueStore& store = saved ? static_cast<Engine::IKeyValueStore&>(*saved) : trial;

    std::unique_ptr<Engine::Analytics::IAnalyticsSink> analytics;
    if (options.analyticsPath.empty())
        analytics = std::make_unique<Engine::Analytics::NullSink>();
    else
        analytics = std::make_unique<Engine::Analytics::JsonLinesFileSink>(options.analyticsPath);

    const auto noWindow = [](const Engine::Sdl::WindowError& error) {
        std::cerr << "varnik: " << error.what() << "; use --headless to run without a window\n";
        return 1;
    };
    std::unique_ptr<Varnik::App::WindowFrontEnd> front;
    if (!options.headless) {
        try {
            front = std::make_unique<Varnik::App::WindowFrontEnd>(options);
        } catch (const Engine::Sdl::WindowError& error) {
            return noWindow(error);
        }
    }

    Varnik::App::GameSession session(store, *analytics, options.dataDir, options.seed);
    if (front) front->Prepare(session);
    // Headless, the screen is the window's size all the same: a run recorded in a window of that
    // size replays exactly.
    else
        session.GetRuntime().GetScreen().SetSize(options.windowWidth, options.windowHeight);
    // A replay plays its pointer as the mouse, on every machine alike.
    if (script) session.GetRuntime().Input().SetHasTouchDevice(false);
    std::unique_ptr<Engine::InputScriptRecorder> recorder;
    if (!options.recordPath.empty())
        recorder = std::make_unique<Engine::InputScriptRecorder>(options.recordPath, session.GetRuntime().Input());
    const auto start = [&session] {
        session.UseCheckedDataMemo(Engine::CheckedDataMemo::DefaultPath());
        session.Start();
    };
    if (front) {
        // The scene loads on a worker while the window and its GL context open, the longest wait
        // of the start: neither touches what the other does, and the session is handed back whole.
        std::future<void> started = std::async(std::launch::async, start);
        try {
            front->Open();
        } catch (const Engine::Sdl::WindowError& error) {
            started.wait();
            return noWindow(error);
        }
        started.get();
        front->Attach(session);
    } else {
        start();
    }
    Engine::GameObject* fps = Varnik::App::AddFpsDisplay(session, options.fps);
    Varnik::App::AddSaveNotice(session, [&saved] { return saved && saved->Unsaved(); });
    std::vector<Engine::Rx::DisposablePtr> joystick;
    if (options.joystick) joystick = Varnik::App::AddJoystick(session);

    std::unique_ptr<Engine::ScriptedInput> botInput;
    std::unique_ptr<Varnik::App::Autoplay> bot;
    if (options.autoplay) {
        botInput = std::make_unique<Engine::ScriptedInput>(session.GetRuntime().Input());
        bot = std::make_unique<Varnik::App::Autoplay>(session, *botInput);
    }
    // A level counts once its reward is taken: the win screen's button has been pressed.
    auto finished = [&] { return g_stop || (options.levels && session.LevelsFinished() >= *options.levels); };
    Varnik::App::Memory::ScreenChanges screens(session);
    auto frame = [&](float delta) {
        if (bot) bot->Frame();
        session.Step(delta);
        screens.Frame();
    };

    if (front) {
        front->SetFpsToggle([fps] { fps->SetActive(!fps->ActiveSelf()); });
        if (script) front->SetReplay(std::move(*script));
        front->SetRecorder(recorder.get());
        front->Run(session, frame, finished);
    } else {
        // A replay's keys do what they do in the window, where they mean something without one.
        Varnik::App::DesktopKeys keys;
        keys.quit = [] { g_stop = 1; };
        std::unique_ptr<Varnik::App::Replay> replay;
        if (script)
            replay = std::make_unique<Varnik::App::Replay>(session, std::move(*script), keys.ForReplay(session));
        // One headless frame: the replay's input and time step, or a fixed step.
        auto headlessFrame = [&] {
            if (recorder)
                recorder->BeginFrame(session.Frames(), session.GetRuntime().GetScreen().Width(),
                                     session.GetRuntime().GetScreen().Height());
            const float delta = replay ? replay->Frame() : Varnik::App::GameSession::FrameTime;
            if (g_stop) return delta;  // a replayed Esc ends the run before the frame, as the window's does
            if (recorder) recorder->Step(delta);
            frame(delta);
            if (recorder) recorder->EndFrame();
            return delta;
        };
        if (options.frames || (options.levels && (options.autoplay || replay))) {
            // A frame count, or a bot or replay with a level count: as fast as the machine goes.
            for (long i = 0; !finished() && (!options.frames || i < *options.frames); ++i) headlessFrame();
        } else {
            // Without a frame count the game keeps real time until it is stopped.
            using Clock = std::chrono::steady_clock;
            auto next = Clock::now();
            while (!finished()) {
                const float delta = headlessFrame();
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delta));
                std::this_thread::sleep_until(next);
            }
        }
    }
    // What is on its way (money labels in flight) lands now, is written, and only then reported.
    session.Settle();
    int exitCode = 0;
    if (saved) saved->Checkpoint();
    if (std::string lost = saved ? saved->UnsavedSummary() : std::string(); !lost.empty()) {
        std::cerr << "varnik: quitting while save file " << savePath.string()
                  << " cannot be written; not saved: " << lost << "\n";
        exitCode = 1;
    }
    std::cout << session.StatusJson() << std::endl;
    if (front) screenshot = front->TakeScreenshot();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();

    auto parsed = Varnik::App::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    try {
        std::future<void> screenshot;
        const int exitCode = Run(parsed.options, screenshot);
        if (screenshot.valid()) screenshot.get();
        return exitCode;
    } catch (const std::exception& error) {
        // Always one line, whatever was thrown and however long.
        std::cerr << "varnik: " << Engine::MessageLine(error.what()) << "\n";
        return 1;
    }
}
