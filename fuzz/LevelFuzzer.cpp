// Plays a level made from arbitrary bytes: they become the first level's file in a copy of the
// data folder, the game starts on it and the bot plays a few hundred frames. A level the loader
// refuses must fail with one DataError line naming a file; one it lets through must play without
// a crash, a sanitizer report or any other exception (the load check should have refused it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/analytics/NullSink.h"
#include "platform/core/Exceptions.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/JsonFields.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LevelFile = "levels/level1.json";
constexpr long Frames = 600;  // ten seconds: the menu, the start and the first stretch of track

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// A copy of the data folder of this process's own, in memory where the machine has one. Never
// freed: the exit handler that removes it runs after the static objects are gone.
const fs::path& Data() {
    static const fs::path& data = *new fs::path([] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("varnik-fuzz-level-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(VARNIK_SOURCE_DIR "/data", dir / "data", fs::copy_options::recursive);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Data().parent_path(), ignored);
        });
        return dir / "data";
    }());
    return data;
}

void CheckMessage(const std::string& what) {
    if (what.find('\n') != std::string::npos) Finding("a message over several lines: " + what);
    if (what.size() > 1000) Finding("a message of " + std::to_string(what.size()) + " bytes");
    if (what.find(".json: ") == std::string::npos) Finding("a message that names no file: " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text that is not JSON is the data target's to try; here it would only cost a game start.
    try {
        (void)Engine::ParseJsonText(text, LevelFile);
    } catch (const Engine::DataError& error) {
        CheckMessage(error.what());
        return 0;
    }
    std::ofstream(Data() / LevelFile, std::ios::binary | std::ios::trunc) << text;

    Engine::MemoryKeyValueStore store;
    Engine::Analytics::NullSink analytics;
    try {
        Varnik::App::GameSession session(store, analytics, Data().string());
        session.Start();
        Engine::ScriptedInput input(session.GetRuntime().Input());
        Varnik::App::Autoplay bot(session, input);
        for (long i = 0; i < Frames; ++i) {
            bot.Frame();
            session.Step();
        }
    } catch (const Engine::DataError& error) {
        CheckMessage(error.what());
    } catch (const std::exception& error) {
        Finding(std::string("not a DataError: ") + error.what());
    }
    return 0;
}
