#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/LevelStageType.h"
#include "platform/scene/Prefab.h"

namespace Varnik::App {

class GameSession;

// Proves a level by machine before it ships: loads it through the game's own checks, plays it
// headless with the bot and with the three replays a careless player gives ("tap once and
// nothing else", "hold Left", "hold Right"), and holds what each run did on each stage against
// the rules every level keeps.
class LevelProver {
public:
    // What one run did on one stage while the tube ran it (its transition out not counted).
    struct StageFigures {
        std::string name;
        LevelStageType type = LevelStageType::Collect;
        float seconds = 0;
        int shots = 0;
        float expectedShots = 0;  // the sum of frame time / Rate while the gun could fire
        int teeth = 0, teethCleaned = 0;
        int strips = 0, stripsEaten = 0;
        int gatesPassed = 0;
        int sawHits = 0;
        int coins = 0;  // money labels shown while the stage was on
        bool finalTooth = false, finalToothBroken = false;
        int framesWithoutLabel = 0;  // frames the paste label was not over the tube
        long mostTriangles = 0;      // in a frame, the bot's run only (see RunFigures)
    };
    struct RunFigures {
        std::string input;  // "bot", or the replay's name
        bool completed = false;
        float seconds = 0;  // of play, from the start tap to the finish
        std::vector<StageFigures> stages;
        int mostShotsInAFrame = 0;
        int splashesSeen = 0;  // the most paste splashes on the level at once
        int splashesLeft = 0;  // a second after the finish
        // The bot's run only: the most triangles the 3D scene draws in one frame on a portrait
        // phone's screen (the menus and the win screen included), and the stage it was on.
        long mostTriangles = 0;
        std::string mostTrianglesStage;
        // The bot goes on through the win screen and takes the reward: the total the win screen
        // showed (-1: none), what the wallet got from the start tap to the menu after it, and
        // whether it got there.
        int winScreenTotal = -1;
        int walletGain = 0;
        bool rewardTaken = false;
        int Coins() const;
    };
    struct Proof {
        std::string level;  // as named to the prover
        std::vector<RunFigures> runs;
        std::vector<std::string> broken;  // one line per rule broken
    };

    // One way of giving the game its input: called before each frame, returns that frame's step.
    using Driver = std::function<float()>;
    struct Input {
        std::string name;
        // Makes the driver for a session about to start; empty: the bot.
        std::function<Driver(GameSession&)> make;
    };
    // The bot, then the three replays: "idle" (a tap to start and nothing else), "left" and
    // "right" (the tap, then that arrow key held to the end).
    static std::vector<Input> StandardInputs();

    // Game time a run may take from the start tap to the finish.
    static constexpr float Budget = 120.0f;
    static constexpr float ShortestStage = 5.0f, LongestStage = 40.0f;
    static constexpr float ShortestLevel = 25.0f, LongestLevel = 60.0f;
    // Triangles a frame may draw: what a phone's software renderer or a weak GPU keeps up with.
    static constexpr long MostTriangles = 8000;

    explicit LevelProver(std::string dataDir) : _dataDir(std::move(dataDir)) {}

    // `file` is a path (absolute, or relative to the working folder, or to the data folder);
    // `label` names it in the rows and the broken rules. Throws DataError for a level that does not
    // load, with the game's own line.
    Proof ProveFile(const std::string& file, const std::string& label);
    Proof Prove(const nlohmann::json& level, const std::string& label,
                const std::vector<Input>& inputs = StandardInputs());
    // Plays one run of `level`; the session starts on a fresh save in memory.
    RunFigures Play(const nlohmann::json& level, const std::string& label, const Input& input);

    // The rules, read off the figures: every run ends within the budget and fires only in shoot
    // stages; the bot's run cleans teeth in every clean stage, spends 5 to 40 s on every stage,
    // earns coins, draws no frame of more than MostTriangles, and the whole level takes it 25 to 60 s.
    static std::vector<std::string> BrokenRules(const std::vector<RunFigures>& runs);
    // One row per run and, for the bot, one per stage.
    static std::string Rows(const Proof& proof);
    static std::string Header();

    // The levels the data folder lists, in play order.
    static std::vector<std::string> ListedLevels(const std::string& dataDir);

private:
    std::string _dataDir;
};

}  // namespace Varnik::App
