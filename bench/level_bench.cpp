// What one frame of play costs: game logic and physics (no drawing) in the heaviest shoot stage
// of the shipped levels with the gun at its fastest rate, the same stage with every prop doubled
// (twice the trigger volumes), a whole level played by the bot, and every shipped level in a row
// from a fresh save, against real time; then the game's and the bot's own cost per frame over
// the heaviest level, and over the same level with ten times its props.
//
//   ./build/level_bench [--repetitions N]      (default 5; --help lists the options)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "bench/BenchSupport.h"
#include "app/GameSession.h"
#include "app/Memory.h"
#include "game/flow/GameStateMachine.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "platform/analytics/NullSink.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Varnik;

constexpr int HeaviestLevelIndex = 19;  // level20: gate pairs, moving teeth, brushes and a saw in its shoot stage

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Play {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::NullSink sink;
    std::unique_ptr<App::GameSession> session;
    std::unique_ptr<Engine::ScriptedInput> input;
    std::unique_ptr<App::Autoplay> bot;

    Play(const std::string& dataDir, int levelIndex) {
        store.SetInt("LEVELINDEX", levelIndex);
        session = std::make_unique<App::GameSession>(store, sink, dataDir, 1);
        session->Start();
        input = std::make_unique<Engine::ScriptedInput>(session->GetRuntime().Input());
        bot = std::make_unique<App::Autoplay>(*session, *input);
    }
    void Frame() {
        bot->Frame();
        session->Step();
    }
    bool InStage(LevelStageType type) {
        if (session->Resolve<GameStateMachine>().CurrentState() != GameStateMachine::State::Game) return false;
        LevelStage* stage = session->Resolve<LevelStagesTransitionService>().CurrentStage();
        return stage && stage->Type() == type;
    }
};

// Median cost of one frame (bot input excluded) while the tube is in the shoot stage.
double ShootStageFrameMicros(const std::string& dataDir) {
    Play play(dataDir, HeaviestLevelIndex);
    for (long i = 0; i < 20000 && !play.InStage(LevelStageType::Shoot); ++i) play.Frame();
    if (!play.InStage(LevelStageType::Shoot)) {
        std::fprintf(stderr, "level_bench: the bot never reached the shoot stage\n");
        std::exit(1);
    }
    // Fastest gun: the in-run rate clamps at its minimum interval.
    play.session->Resolve<GameUpgradeValuesService>().AddValue(UpgradeType::Rate, -100.0f);
    std::vector<double> frames;
    while (play.InStage(LevelStageType::Shoot) && frames.size() < 5000) {
        play.bot->Frame();
        const auto t0 = Clock::now();
        play.session->Step();
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return Median(frames);
}

// Real seconds played per wall second, for a whole level from the menu to the win screen: of the
// game alone (the frames), and with the bot that plays it.
struct Speedup {
    double game = 0, withBot = 0;
    long frames = 0;
};
Speedup Measure(const std::string& dataDir, int firstLevel, int levels) {
    Play play(dataDir, firstLevel);
    const auto t0 = Clock::now();
    double stepping = 0;
    long frames = 0;
    while (play.session->LevelsCompleted() < levels && frames < 100000L * levels) {
        play.bot->Frame();
        const auto s0 = Clock::now();
        play.session->Step();
        stepping += std::chrono::duration<double>(Clock::now() - s0).count();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double played = frames * App::GameSession::FrameTime;
    return {played / stepping, played / wall, frames};
}

// A copy of the data folder in which the heaviest level's props stand `copies` times: in the
// stages whose name starts with `stagePrefix` ("" for every stage), each prop placed by track
// coordinates (not the stage ends, the finish, the last tooth or a mouth) gets twins a step apart
// along the track.
std::string MultipliedData(const std::string& dataDir, const std::string& folder, const std::string& stagePrefix,
                           int copies, float step) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / folder;
    fs::remove_all(out);
    fs::copy(dataDir, out, fs::copy_options::recursive);
    const fs::path level = out / "levels" / ("level" + std::to_string(HeaviestLevelIndex + 1) + ".json");
    nlohmann::ordered_json j;
    std::ifstream(level) >> j;
    for (auto& stage : j["children"]) {
        if (stage["name"].get<std::string>().rfind(stagePrefix, 0) != 0) continue;
        std::vector<nlohmann::ordered_json> twins;
        for (auto& child : stage["children"]) {
            const std::string prefab = child.value("prefab", "");
            if (!child.contains("components") || child.value("name", "") == "StageEnd" ||
                child.value("name", "") == "Finish" || prefab.find("final_tooth") != std::string::npos ||
                prefab.find("cleaning/head") != std::string::npos)
                continue;
            for (int k = 1; k < copies; ++k) {
                auto twin = child;
                twin["name"] = child.value("name", "Prop") + "Twin" + std::to_string(k);
                auto& place = twin["components"][0];
                // Back along the track where there is room, so that no twin falls past the track's end.
                const float distance = place["_distance"].get<float>();
                const float back = distance - step * float(k);
                place["_distance"] = (distance < 0 || back >= 1.0f) ? back : distance + step * float(k);
                twins.push_back(twin);
            }
        }
        for (auto& t : twins) stage["children"].push_back(t);
    }
    std::ofstream(level) << j.dump(2);
    return out.string();
}

// Median cost of one frame of the game and, apart, of the bot's input, over the heaviest level
// played from the menu to its end.
struct PerFrame {
    double game = 0, bot = 0;
    long frames = 0;
};
PerFrame LevelFrameMicros(const std::string& dataDir) {
    Play play(dataDir, HeaviestLevelIndex);
    std::vector<double> game, bot;
    for (long i = 0; i < 40000 && play.session->LevelsCompleted() < 1; ++i) {
        const bool playing = play.session->Resolve<GameStateMachine>().CurrentState() == GameStateMachine::State::Game;
        const auto t0 = Clock::now();
        play.bot->Frame();
        const auto t1 = Clock::now();
        play.session->Step();
        const auto t2 = Clock::now();
        if (!playing) continue;
        bot.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        game.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    return {Median(game), Median(bot), static_cast<long>(game.size())};
}

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();
    VarnikBench::EndAtOnceOnSignals();
    CLI::App app{"The game's logic and physics per frame, without drawing.", "level_bench"};
    std::string repetitions = "5";
    app.add_option("--repetitions", repetitions, "Measure each figure N times and print the medians (default 5)")
        ->check(App::CommandLine::WholeNumber(1, 1000))
        ->type_name("N");
    if (auto exit = App::CommandLine::Parse(app, argc, argv)) return *exit;
    const int reps = static_cast<int>(*App::CommandLine::ParseWhole(repetitions, 1, 1000));
    const std::string data = VARNIK_DATA_DIR;
    const std::string doubled = MultipliedData(data, "varnik_level_bench_doubled", "Shoot", 2, 2.0f);
    const std::string tenfold = MultipliedData(data, "varnik_level_bench_tenfold", "", 10, 0.4f);

    const int count = VarnikBench::ShippedLevelCount(data);
    std::vector<double> single, twice, game, withBot, allGame, allWithBot, levelGame, levelBot, tenGame, tenBot;
    long normalFrames = 0, tenFrames = 0;
    long levelFrames = 0, allFrames = 0;
    for (int r = 0; r < reps; ++r) {
        single.push_back(ShootStageFrameMicros(data));
        twice.push_back(ShootStageFrameMicros(doubled));
        const Speedup level = Measure(data, HeaviestLevelIndex, 1);
        game.push_back(level.game);
        withBot.push_back(level.withBot);
        levelFrames = level.frames;
        const Speedup all = Measure(data, 0, count);
        allGame.push_back(all.game);
        allWithBot.push_back(all.withBot);
        allFrames = all.frames;
        const PerFrame normal = LevelFrameMicros(data), ten = LevelFrameMicros(tenfold);
        levelGame.push_back(normal.game);
        levelBot.push_back(normal.bot);
        tenGame.push_back(ten.game);
        tenBot.push_back(ten.bot);
        normalFrames = normal.frames;
        tenFrames = ten.frames;
    }
    const double s = Median(single), t = Median(twice);
    std::printf("shoot stage frame, fastest gun: median %.1f us (target < 83 us)\n", s);
    std::printf("same stage, props doubled:      median %.1f us, ratio %.2f (target <= 1.5)\n", t, t / s);
    std::printf("whole level (%ld frames):       %.0fx real time (target >= 1000x); %.0fx with the bot playing\n",
                levelFrames, Median(game), Median(withBot));
    std::printf("all %d levels in a row (%ld frames): %.0fx real time (target >= 1000x); %.0fx with the bot playing\n",
                count, allFrames, Median(allGame), Median(allWithBot));
    const double g = Median(levelGame), b = Median(levelBot), g10 = Median(tenGame), b10 = Median(tenBot);
    std::printf("per frame in play, level %d (%ld frames): game %.1f us, bot %.2f us\n", HeaviestLevelIndex + 1,
                normalFrames, g, b);
    std::printf(
        "the same level, props tenfold (%ld frames): game %.1f us (%.1fx), bot %.2f us (%.1fx) (target <= 10x)\n",
        tenFrames, g10, g10 / g, b10, b10 / b);
    std::filesystem::remove_all(doubled);
    std::filesystem::remove_all(tenfold);
    return 0;
}
