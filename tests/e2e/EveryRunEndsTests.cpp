// Every shipped level ends, whatever the player does: a single tap and nothing else, a tap and one
// side held to the end, or the bot; each from a fresh save at that level, played by the program
// headless from a replay (the bot's run is recorded, and its record replayed to the same status
// line). The levels are the list the game reads, so a new level is a new case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using VarnikTest::RunGame;
using VarnikTest::TempDir;

namespace {

int ShippedLevelCount() {
    std::ifstream in(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    return static_cast<int>(nlohmann::json::parse(in).at("_levels").size());
}

// Ninety seconds of frames: the longest level a player who never steers finishes takes about
// seventy, the bot at most sixty.
constexpr long Budget = 90 * 60;

struct Input {
    const char* name;
    const char* script;  // nullptr: the bot plays, recorded
};
// Printed by name, so the test's full name is the same in every build.
void PrintTo(const Input& c, std::ostream* os) { *os << c.name; }
const Input Inputs[] = {
    {"TapOnly", "30 down 0.5 0.7\n32 up 0.5 0.7\n"},
    {"TapAndHoldLeft", "30 down 0.5 0.7\n32 up 0.5 0.7\n30 key Left down\n"},
    {"TapAndHoldRight",
     "# the tap, then Right to the end of the run\n30 down 0.5 0.7\n30 key Right down\n32 up 0.5 0.7\n"},
    {"Bot", nullptr},
};

nlohmann::json Status(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
}

// How long the level ran, as the game's own analytics measured it; -1 when it never finished.
double Duration(const fs::path& analytics) {
    std::ifstream in(analytics);
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("name", "").rfind("Levels:Duration:", 0) == 0)
            return event.value("value", -1.0);
    }
    return -1;
}

class EveryRunEnds : public ::testing::TestWithParam<std::tuple<int, Input>> {};

TEST_P(EveryRunEnds, TheLevelCompletesWithinItsFrameBudget) {
    const auto [index, input] = GetParam();
    TempDir dir;
    const fs::path save = dir.path / "save.db", fresh = dir.path / "fresh.db", analytics = dir.path / "analytics.jsonl";
    { Engine::SqliteKeyValueStore(save).SetInt("LEVELINDEX", index); }
    fs::copy_file(save, fresh);
    const std::string common =
        " --headless --levels 1 --frames " + std::to_string(Budget) + " --analytics " + analytics.string() + " --save ";
    const fs::path replay = dir.path / "input.txt";
    if (input.script) std::ofstream(replay) << input.script;
    const auto run = RunGame((input.script ? "--replay " + replay.string() : "--autoplay --record " + replay.string()) +
                                 common + save.string(),
                             dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto status = Status(run.out);
    ASSERT_TRUE(status.is_object()) << run.out;
    EXPECT_EQ(status.value("levels_completed", -1), 1)
        << "level " << index + 1 << " did not end within " << Budget << " frames: " << run.out;
    const double seconds = Duration(analytics);
    EXPECT_GT(seconds, 0.0) << run.out;
    EXPECT_LE(seconds * 60.0, double(Budget));
    ::testing::Test::RecordProperty("seconds", std::to_string(seconds));

    if (!input.script) {
        // The bot's own input, recorded, plays the same run again.
        const auto again = RunGame("--replay " + replay.string() + common + fresh.string(), dir.path);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Status(again.out), status) << "the replay of the bot's record went another way";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryRunEnds,
                         ::testing::Combine(::testing::Range(0, ShippedLevelCount()), ::testing::ValuesIn(Inputs)),
                         [](const ::testing::TestParamInfo<EveryRunEnds::ParamType>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param) + 1) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
