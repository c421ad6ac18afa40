// varnik-levels: the level designer's tool. `prove` plays levels by machine and holds them to the
// rules every level keeps; `generate` composes new levels from the designed pieces, proving each.

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <iostream>
#include <map>

#include "app/CommandLine.h"
#include "app/LevelGenerator.h"
#include "app/LevelProver.h"
#include "app/Memory.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"

namespace {

using Varnik::App::LevelGenerator;
using Varnik::App::LevelProver;

// Per ten levels: how many end on every input, the bot's time and coins, saw hits.
void PrintSummary(const std::vector<LevelProver::Proof>& proofs) {
    // The last column follows the order in which the runs come, which for the standard inputs is
    // bot, idle, left, right; a change to `StandardInputs` needs this heading changed too.
    std::cout << "\nlevels    proven  bot s (min-max)  bot coins  saw hits (bot/idle/left/right)\n";
    // Rows go by position in `proofs`, where a level that did not load has no place. With 23
    // proofs they read 1-10, 11-20 and 21-23, the last one counted out of 3.
    for (size_t first = 0; first < proofs.size(); first += 10) {
        const size_t last = std::min(proofs.size(), first + 10);
        size_t proven = 0;
        // Starts above any run's seconds, so the first bot run replaces it.
        float shortest = 1e9f, longest = 0;
        int coins = 0;
        std::map<std::string, int> saws;
        std::vector<std::string> inputs;
        for (size_t i = first; i < last; ++i) {
            if (proofs[i].broken.empty()) ++proven;
            for (auto& run : proofs[i].runs) {
                // The map sorts by name, so this vector keeps the order of first appearance for
                // the joined column. The test must come before the next line, whose `[]` creates
                // the entry.
                if (!saws.count(run.input)) inputs.push_back(run.input);
                for (auto& s : run.stages) saws[run.input] += s.sawHits;
                // Saw hits are summed for every input; time and coins are taken from the bot
                // alone.
                if (run.input != "bot") continue;
                shortest = std::min(shortest, run.seconds);
                longest = std::max(longest, run.seconds);
                coins += run.Coins();
            }
        }
        std::string hits;
        for (auto& name : inputs) hits += (hits.empty() ? "" : "/") + std::to_string(saws[name]);
        std::cout << fmt::format("{:>3}-{:<5} {:>3}/{:<3} {:>6.1f}-{:<6.1f} {:>10}  {}\n", first + 1, last, proven,
                                 last - first, shortest, longest, coins, hits);
    }
}

// Proves each level in turn and prints its rows at once, while collecting every failure in
// `broken` to repeat on stderr at the end. Returns 0 when nothing broke, 1 when a level did not
// load or broke a rule, and 2 when there was nothing to prove.
int Prove(const std::string& dataDir, const std::vector<std::string>& files, bool all) {
    LevelProver prover(dataDir);
    std::vector<std::string> levels = files;
    if (all) {
        // Listed levels go after the named files with no merging, so a file both named and listed
        // is proved and counted twice.
        auto listed = LevelProver::ListedLevels(dataDir);
        levels.insert(levels.end(), listed.begin(), listed.end());
    }
    // Also reached with --all when the data folder lists no levels.
    if (levels.empty()) {
        std::cerr << "varnik-levels: prove: name the level files, or --all for the listed ones (see --help)\n";
        return 2;
    }
    std::vector<LevelProver::Proof> proofs;
    std::vector<std::string> broken;
    std::cout << LevelProver::Header();
    for (const std::string& level : levels) {
        // Only a `DataError` is held to its own level; any other exception leaves this function
        // and ends the whole run in main. The `continue` matters: `proofs.back()` would otherwise
        // be the previous level's proof, or nothing at all.
        try {
            proofs.push_back(prover.ProveFile(level, level));
        } catch (const Engine::DataError& e) {
            broken.push_back(Engine::MessageLine(e.what()));
            std::cout << broken.back() << "\n";
            continue;
        }
        // Flushed per level, so progress shows during a long run even through a pipe.
        std::cout << LevelProver::Rows(proofs.back()) << std::flush;
        for (auto& rule : proofs.back().broken) broken.push_back(level + ": " + rule);
    }
    if (all) PrintSummary(proofs);
    for (auto& line : broken) std::cerr << "varnik-levels: " << line << "\n";
    // Counts levels, not lines of `broken`, since one level can break several rules. With 12
    // levels, 2 not loading and 1 of the 10 proofs broken, `failing` is 3 and the line says 9 of
    // 12. The `min` keeps the unsigned subtraction from wrapping.
    std::cout << fmt::format("{} of {} levels keep every rule\n",
                             levels.size() - std::min(levels.size(),
                                                      [&] {
                                                          size_t failing = levels.size() - proofs.size();
                                                          for (auto& p : proofs) failing += p.broken.empty() ? 0 : 1;
                                                          return failing;
                                                      }()),
                             levels.size());
    return broken.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();

    CLI::App app{"Varnik's level tool: prove levels by machine, generate new ones from designed pieces.",
                 "varnik-levels"};
    // Exactly one subcommand must be given, which is why main below tests only for `prove` and
    // takes anything else as `generate`.
    app.require_subcommand(1);
    std::string dataDir = VARNIK_DATA_DIR;
    app.add_option("--data", dataDir, "Game data folder (default: the repository's data/)")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");

    auto* prove = app.add_subcommand("prove",
                                     "Play levels with the bot and the idle, hold-Left and hold-Right replays; "
                                     "one row per level and stage; non-zero when a level breaks a rule");
    std::vector<std::string> files;
    bool all = false;
    // Not marked required, because --all alone is enough; `Prove` itself turns away a call with
    // neither.
    prove->add_option("FILE", files, "Level files (paths, or inside the data folder like levels/level3.json)");
    prove->add_flag("--all", all, "Every level the data folder lists");

    auto* generate =
        app.add_subcommand("generate", "Compose levels from the designed pieces (data/pieces/), proving each");
    // The parser writes into these fields by reference, so `g` has to outlive the `Parse` call.
    LevelGenerator::Options g;
    generate->add_option("--seed", g.seed, "Seed: the same seed gives the same files")->required();
    generate->add_option("--from", g.from, "Number of the first level to write (1-based)")
        ->required()
        ->check(CLI::Range(1, 100000));
    generate->add_option("--count", g.count, "How many levels to write")->required()->check(CLI::Range(1, 100000));
    generate->add_option("--out", g.out, "Folder to write levelN.json into")->required();
    generate->add_option("--until", g.until, "The level number at which difficulty tops out (default 100)")
        ->check(CLI::Range(2, 100000));

    if (auto exitCode = Varnik::App::CommandLine::Parse(app, argc, argv)) return *exitCode;
    try {
        if (*prove) return Prove(dataDir, files, all);
        LevelGenerator generator(dataDir);
        for (const auto& written : generator.Generate(g, std::cout)) (void)written;
        return 0;
    } catch (const std::exception& e) {
        // Exceptions from `generate`, and those `Prove` does not catch, end here as one line and
        // exit code 1.
        std::cerr << "varnik-levels: " << Engine::MessageLine(e.what()) << "\n";
        return 1;
    }
}
