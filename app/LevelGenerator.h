#pragma once
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/LevelStageType.h"

namespace Varnik::App {

// Composes levels from designed pieces (data/pieces/*.json): short stretches of one stage kind's
// track and what stands on them, cut from the designed levels. A level is a chain of stages the
// transitions serve, each stage a track with pieces laid along it and bends drawn through it;
// later levels get longer chains, denser pieces and the harder end of every value a piece
// gives as { "easy": a, "hard": b }. Each level names an environment, the listed ones taking
// turns four levels at a time. Every level written has been proven (LevelProver); one that
// breaks a rule is composed again. The same seed gives the same bytes.
class LevelGenerator {
public:
    struct Options {
        uint64_t seed = 0;
        int from = 21;  // number (1-based) of the first level written
        int count = 80;
        std::string out;  // folder for levelN.json
        int until = 100;  // the level number at which every value reaches its "hard" end
    };

    // A piece as the generator uses it: its values are read, checked and still open to difficulty.
    struct Piece {
        std::string file;  // inside the data folder, for messages
        std::string name;
        LevelStageType stage = LevelStageType::Collect;
        nlohmann::ordered_json length;                          // units of track, or { "easy", "hard" }
        int from = 1, until = std::numeric_limits<int>::max();  // level numbers it may appear in
        bool last = false;                                      // ends its stage: a final tooth run
        int brushes = 0;  // toothbrushes it holds (their stage needs as many strips after it)
        nlohmann::ordered_json props;
    };

    // Reads every piece of the data folder; throws DataError naming the first bad one.
    explicit LevelGenerator(std::string dataDir);
    // Checks one piece: a known stage kind, a length, props the kind can use and a track can hold
    // (on the piece, within the edges, a way past every row of saws). Throws DataError naming `file`.
    static Piece ReadPiece(const nlohmann::ordered_json& piece, const std::string& file, const std::string& dataDir);

    const std::vector<Piece>& Pieces() const { return _pieces; }

    // The text of level `number`, composed from `seed` on its `attempt`-th try.
    std::string Compose(uint64_t seed, int number, int attempt, int until = 100) const;
    // Composes, proves and writes the levels; one line of progress each to `log`. Returns the
    // files written. Throws when a level keeps breaking rules.
    std::vector<std::string> Generate(const Options& options, std::ostream& log) const;

    // How many times a level is composed again before the generator gives up on it.
    static constexpr int Attempts = 25;
    // Levels in a row that share an environment (config/environments.json, in its order), as the
    // designed levels do.
    static constexpr int EnvironmentRun = 4;

private:
    std::string _dataDir;
    std::vector<std::string> _environments;
    std::vector<Piece> _pieces;
};

}  // namespace Varnik::App
