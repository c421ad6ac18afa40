#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Memory.h"
#include "app/Options.h"
#include "app/Overlays.h"
#include "app/WindowFrontEnd.h"
#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/scene/GameObject.h"
#include "game/flow/GameStateMachine.h"
#include "platform/analytics/JsonLinesFileSink.h"
#include "platform/analytics/NullSink.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/CheckedDataMemo.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

int Run(const Varnik::App::Options& options) {
    const auto savePath =
        options.savePath.empty() ? Engine::SqliteKeyValueStore::DefaultSavePath() : std::filesystem::path(options.savePath);
    auto store = Engine::SqliteKeyValueStore::Open(savePath);

    std::unique_ptr<Engine::Analytics::IAnalyticsSink> analytics;
    if (options.analyticsPath.empty())
        analytics = std::make_unique<Engine::Analytics::NullSink>();
    else
        analytics = std::make_unique<Engine::Analytics::JsonLinesFileSink>(options.analyticsPath);

    std::unique_ptr<Varnik::App::WindowFrontEnd> front;
    if (!options.headless) {
        try {
            front = std::make_unique<Varnik::App::WindowFrontEnd>(options);
        } catch (const Engine::Sdl::WindowError& error) {
            std::cerr << "varnik: " << error.what() << "; use --headless to run without a window\n";
            return 1;
        }
    }

    Varnik::App::GameSession session(*store, *analytics, options.dataDir, options.seed);
    session.UseCheckedDataMemo(Engine::CheckedDataMemo::DefaultPath());
    if (front) front->Attach(session);
    session.Start();
    Engine::GameObject* fps = Varnik::App::AddFpsDisplay(session, options.fps);
    Varnik::App::AddSaveNotice(session, [&store] { return store->Unsaved(); });
    std::vector<Engine::Rx::DisposablePtr> joystick;
    if (options.joystick) joystick = Varnik::App::AddJoystick(session);

    std::unique_ptr<Engine::ScriptedInput> botInput;
    std::unique_ptr<Varnik::App::Autoplay> bot;
    if (options.autoplay) {
        botInput = std::make_unique<Engine::ScriptedInput>(session.GetRuntime().Input());
        bot = std::make_unique<Varnik::App::Autoplay>(session, *botInput);
    }
    // A level counts once its reward is taken: the win screen's button has been pressed.
    auto finished = [&] {
        return g_stop || (options.levels && session.LevelsCompleted() >= *options.levels &&
                          session.Resolve<Varnik::GameStateMachine>().CurrentState() != Varnik::GameStateMachine::State::Result);
    };
    Varnik::App::Memory::ScreenChanges screens;
    auto frame = [&](float delta) {
        if (bot) bot->Frame();
        session.Step(delta);
        screens.Frame(session);
    };

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (front) {
        front->SetFpsToggle([fps] { fps->SetActive(!fps->ActiveSelf()); });
        front->Run(session, frame, finished);
    } else if (options.frames || (options.levels && options.autoplay)) {
        // A frame count, or a bot with a level count: as fast as the machine goes.
        for (long i = 0; !finished() && (!options.frames || i < *options.frames); ++i)
            frame(Varnik::App::GameSession::FrameTime);
    } else {
        // Without a frame count the game keeps real time until it is stopped.
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now();
        const auto frameTime = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(Varnik::App::GameSession::FrameTime));
        while (!finished()) {
            frame(Varnik::App::GameSession::FrameTime);
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    std::cout << session.StatusJson() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();

    auto parsed = Varnik::App::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    try {
        return Run(parsed.options);
    } catch (const std::exception& error) {
        // Always one line, whatever was thrown and however long.
        std::cerr << "varnik: " << Engine::MessageLine(error.what()) << "\n";
        return 1;
    }
}
