#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelProver.h"

using namespace Varnik;

namespace {

std::vector<std::string> Listed() { return App::LevelProver::ListedLevels(VARNIK_SOURCE_DIR "/data"); }

class ShippedLevel : public ::testing::TestWithParam<int> {};

}  // namespace

// Every shipped level, from a fresh save, proven as the level tool proves it: played by the bot
// to its end and by the replays of careless players, it keeps every rule (each run ends, only
// shoot stages fire, every clean stage cleans, every stage and the level last as long as they
// should, there are coins to earn); and on the bot's run each stage runs its own activity and
// nothing else (shots in shoot stages at the pace Rate sets, the paste label over the tube
// through collect stages), one firing clock at a time, and the effects that hits leave behind end
// by themselves.
TEST_P(ShippedLevel, TheBotPlaysItThroughAndEveryStageRunsItsOwnActivity) {
    const std::string file = Listed().at(GetParam());
    App::LevelProver prover(VARNIK_SOURCE_DIR "/data");
    const App::LevelProver::Proof proof = prover.ProveFile(file, file);
    const std::string rows = "\n" + App::LevelProver::Rows(proof);
    EXPECT_TRUE(proof.broken.empty()) << rows;

    const App::LevelProver::RunFigures& bot = proof.runs.front();
    ASSERT_EQ(bot.input, "bot");
    ASSERT_TRUE(bot.completed) << rows;
    EXPECT_LE(bot.mostShotsInAFrame, 1) << "more than one firing clock ran";
    for (const auto& s : bot.stages) {
        EXPECT_GT(s.seconds, 0.0f) << s.name << " was never played" << rows;
        switch (s.type) {
            case LevelStageType::Collect:
                EXPECT_EQ(s.framesWithoutLabel, 0) << s.name << rows;
                break;
            case LevelStageType::Clean:
                break;
            case LevelStageType::Shoot:
            case LevelStageType::FinalShoot:
                EXPECT_NEAR(s.shots, s.expectedShots, 1.0f + 0.1f * s.expectedShots) << s.name << rows;
                break;
        }
    }
    // A splash lasts as long as its particles: none is left from the hits of the level.
    EXPECT_GT(bot.splashesSeen, 0) << "no hit left a splash";
    EXPECT_EQ(bot.splashesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, ::testing::Range(0, static_cast<int>(Listed().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });
