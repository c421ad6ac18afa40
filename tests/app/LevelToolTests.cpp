// The level tool's two halves: the prover, which names the rule a level breaks, and the
// generator, which composes levels from the designed pieces and refuses pieces it cannot use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/LevelGenerator.h"
#include "app/LevelProver.h"
#include "platform/core/Exceptions.h"
#include "support/RunProgram.h"

using nlohmann::json;
using nlohmann::ordered_json;
using Varnik::App::LevelGenerator;
using Varnik::App::LevelProver;
namespace fs = std::filesystem;

namespace {

// The macro sits directly against a literal, so it has to expand to a string literal itself. The
// prover and the generator are both given this folder.
const std::string Data = VARNIK_SOURCE_DIR "/data";

// Binary mode keeps the bytes as they are on disk, which the same-seed comparison depends on. A
// file that cannot be opened reads as an empty string, not as an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The extra braces around the component matter: they make "components" an array holding one
// object, rather than an object.
json Placed(const std::string& prefab, double distance, double offset = 0) {
    return {{"prefab", prefab},
            {"components", {{{"type", "TrackPlacement"}, {"_distance", distance}, {"_offset", offset}}}}};
}
// Builds one stage around a straight track running from the origin to z = length. A "Clean" stage
// takes the mouth's own track instead, so its length argument goes unused and callers pass 0.
json Stage(const std::string& name, const std::string& kind, double length, json props) {
    json track = kind == "Clean" ? json{{"prefab", "prefabs/track/mouth_track.json"}}
                                 : json{{"prefab", "prefabs/track/track.json"},
                                        {"overrides", {{"Spline", {{"points", {{0, 0, 0}, {0, 0, length}}}}}}}};
    // The track becomes the first child, ahead of the props. Inserting by position works only on
    // an array, so props must arrive as one; it is a by-value copy, so a caller's json such as
    // crowd is not changed.
    props.insert(props.begin(), track);
    return {{"name", name}, {"components", {{{"type", "LevelStage"}, {"_stageType", kind}}}}, {"children", props}};
}
json Level(json stages) {
    return {{"name", "Level T"},
            {"components", {{{"type", "Level"}}, {{"type", "LevelStagesContainer"}}}},
            {"children", stages}};
}
// The distance does not depend on the stage: the same -1.5 is used in stages of 10, 60 and 200
// units, so no caller has to work it out from the length.
json End() { return Placed("prefabs/props/stage_end.json", -1.5); }
json Finish() { return Placed("prefabs/props/finish.json", -2); }

// Puts the broken rules into one text, so a single search covers them all. With no rule broken the
// result is empty and any search for a rule fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// Small levels that load but play wrong: the prover names the rule each breaks.
TEST(LevelProver, NamesTheRuleALevelBreaks) {
    const json strips = Placed("prefabs/props/paste_strip.json", 6);
    struct Case {
        const char* label;
        json level;
        // A fragment of the expected message, not the whole of it. The measured figures that
        // follow "lasts" can change without touching the case.
        const char* rule;
    };
    // A level here may break other rules as well, since only the named one is looked for. The
    // lengths do most of the work: 200 units is the overlong stage, while the level that ends too
    // soon has two stages of 24, 48 units in all.
    std::vector<Case> cases = {
        {"a collect stage run through in two seconds",
         Level({Stage("Collect", "Collect", 10, {strips, End()}),
                Stage("Clean", "Clean", 0, {Placed("prefabs/cleaning/head.json", 9), End()}),
                Stage("FinalShoot", "FinalShoot", 60, {Finish()})}),
         "stage \"Collect\" (Collect) lasts"},
        {"a shoot stage far too long",
         Level({Stage("Shoot", "Shoot", 200, {End()}), Stage("FinalShoot", "FinalShoot", 40, {Finish()})}),
         "stage \"Shoot\" (Shoot) lasts"},
        {"nothing that pays",
         Level({Stage("Shoot", "Shoot", 60, {End()}), Stage("FinalShoot", "FinalShoot", 60, {Finish()})}),
         "the level has no coins to earn"},
        {"a level over too soon",
         Level({Stage("Shoot", "Shoot", 24, {Placed("prefabs/shooting/tooth.json", 12), End()}),
                Stage("FinalShoot", "FinalShoot", 24, {Finish()})}),
         "the bot's run lasts"},
    };
    // A stage crowded with more saws than a frame can draw, however far off and light they are.
    json crowd = json::array();
    // Sixteen rows of five make 80 saws, at distances 14 to 29 and offsets -2, -1, 0, 1 and 2, all
    // inside the 40-unit stage.
    for (int row = 0; row < 16; ++row)
        for (int lane = 0; lane < 5; ++lane) crowd.push_back(Placed("prefabs/gates/saw.json", 14 + row, lane - 2.0));
    crowd.push_back(End());
    cases.push_back({"more saws in view than a frame draws",
                     Level({Stage("Shoot", "Shoot", 40, crowd), Stage("FinalShoot", "FinalShoot", 40, {Finish()})}),
                     "triangles; a frame draws at most"});
    LevelProver prover(Data);
    for (const Case& c : cases) {
        // The level is handed over as json and the path beside it is never written by this test.
        // One input, "bot", is asked for; the program test further down expects four in its table.
        const LevelProver::Proof proof = prover.Prove(c.level, "levels/t.json", {{"bot", {}}});
        // On a failure the proof's rows are printed, so the measured run can be compared with the
        // rule that was expected.
        EXPECT_NE(Joined(proof.broken).find(c.rule), std::string::npos) << c.label << ":\n" << LevelProver::Rows(proof);
    }
}

// The same seed writes the same bytes (each level proven on the way); another seed writes other levels.
TEST(LevelGenerator, TheSameSeedGivesTheSameFilesAndAnotherSeedOthers) {
    VarnikTest::TempDir dir;
    LevelGenerator generator(Data);
    std::ostringstream log;
    // Each run gets its own folder, so the second run of seed 7 cannot overwrite the files it is
    // compared with.
    auto write = [&](uint64_t seed, const std::string& folder) {
        LevelGenerator::Options o;
        o.seed = seed;
        o.from = 41;
        o.count = 3;
        o.out = (dir.path / folder).string();
        return generator.Generate(o, log);
    };
    // All three runs share one generator, and the first has finished before the second starts.
    // Equal bytes therefore also show that nothing left over from an earlier run leaks into a
    // later one.
    const auto first = write(7, "a"), again = write(7, "b"), other = write(8, "c");
    ASSERT_EQ(first.size(), 3u);
    int differ = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        // Only the file names can match, because the full paths contain the different folders.
        EXPECT_EQ(fs::path(first[i]).filename(), fs::path(again[i]).filename());
        EXPECT_EQ(Slurp(first[i]), Slurp(again[i])) << first[i];
        if (Slurp(first[i]) != Slurp(other[i])) ++differ;
        // Written as a designer writes a level: one prop a line, the stages chained.
        const std::string text = Slurp(first[i]);
        // The search text begins with a newline and eight spaces, so it pins the indentation as
        // well as the track opening its own line. A change to the writer's layout fails here even
        // if the json means the same.
        EXPECT_NE(text.find("\n        { \"prefab\": \"prefabs/track/track.json\""), std::string::npos) << text;
        EXPECT_EQ(text.find("\"position\""), std::string::npos) << text;
    }
    EXPECT_EQ(differ, 3) << "seed 8 wrote the levels of seed 7";
}

// Later levels are harder: tougher final teeth and more saws than the first generated ones.
TEST(LevelGenerator, DifficultyRisesWithTheLevelNumber) {
    LevelGenerator generator(Data);
    // Sums over ten consecutive levels, 21 to 30 or 91 to 100, so that one unusually easy or hard
    // level does not decide the result. Compose returns the text directly, so no files are
    // involved.
    auto measure = [&](int from) {
        double health = 0, saws = 0;
        for (int n = from; n < from + 10; ++n) {
            const std::string text = generator.Compose(3, n, 0);
            for (size_t at = text.find("\"FinalToothProps\""); at != std::string::npos;
                 at = text.find("\"FinalToothProps\"", at + 1)) {
                // Cuts the props object out of the text by its layout. It starts at the first
                // brace after the key and stops four characters into "} } }", which keeps the two
                // braces that close "_data" and the props and drops the third, which belongs to
                // the object around them. Different spacing between the closing braces would break
                // the cut.
                json props =
                    json::parse(text.substr(text.find('{', at), text.find("} } }", at) - text.find('{', at) + 4));
                // Both values must be present as numbers; a missing one reads as null and get
                // throws.
                health +=
                    props["_data"]["_maxDirtiness"].get<double>() + props["_data"]["_maxCariesness"].get<double>();
            }
            for (size_t at = text.find("gates/saw.json"); at != std::string::npos;
                 at = text.find("gates/saw.json", at + 1))
                ++saws;
        }
        return std::pair(health, saws);
    };
    const auto early = measure(21), late = measure(91);
    // Both comparisons are strict, so if the searches above stopped matching anything, zero
    // against zero would fail rather than pass unnoticed.
    EXPECT_GT(late.first, 2 * early.first);
    EXPECT_GT(late.second, early.second);
}

// Pieces the generator must not build with: each is refused with one line naming the file and
// what is wrong with it.
TEST(LevelGenerator, RefusesPiecesItCannotUse) {
    auto strip = [](double at, double offset = 0) {
        return ordered_json{{"prefab", "prefabs/props/paste_strip.json"}, {"at", at}, {"offset", offset}};
    };
    // The offset is json rather than a number so that a case can also pass an easy and hard range.
    auto saw = [](double at, ordered_json offset) {
        return ordered_json{{"prefab", "prefabs/gates/saw.json"}, {"at", at}, {"offset", offset}};
    };
    auto piece = [](const std::string& stage, ordered_json length, ordered_json props) {
        return ordered_json{{"name", "bad"}, {"stage", stage}, {"length", length}, {"props", props}};
    };
    // Most pieces are sound except for the fault in the label. Ranges are judged at their hard end
    // too: a strip at 10 fits the easy length of 16 but not the hard length of 8. Likewise saws at
    // -1.2 and 2.0 stand 3.2 apart when easy, but at 1.2 only 2.4 apart, the same spacing that
    // closes the track in the case before.
    struct Case {
        const char* label;
        ordered_json piece;
        const char* expected;
    } cases[] = {
        {"no such stage kind", piece("Collekt", 10, {strip(0)}), "\"stage\" names no stage kind"},
        {"no length", ordered_json{{"stage", "Collect"}, {"props", {strip(0)}}}, "a piece needs its \"length\""},
        {"a length of nothing", piece("Collect", 0, {strip(0)}), "\"length\" is a number of units from 0 to 120"},
        {"no props", piece("Collect", 10, ordered_json::array()), "a piece needs its \"props\""},
        {"a prop past the piece's end", piece("Collect", 10, {strip(12)}), "prop 0: \"at\" 12 is off the piece"},
        {"a prop past the end only when hard", piece("Collect", {{"easy", 16}, {"hard", 8}}, {strip(10)}),
         "prop 0: \"at\" 10 is off the piece, which is 8 units long"},
        {"a prop beyond the edge", piece("Collect", 10, {strip(2, 3)}),
         "prop 0: \"offset\" 3 is beyond the track's edge"},
        {"a range with one end",
         piece("Collect", 10, {strip(0, 0), {{"prefab", "prefabs/props/paste_strip.json"}, {"at", {{"easy", 2}}}}}),
         "a range is { \"easy\": number, \"hard\": number }"},
        {"a prefab that is not there", piece("Shoot", 10, {{{"prefab", "prefabs/shooting/molar.json"}}}),
         "prop 0: no prefab prefabs/shooting/molar.json in the data folder"},
        {"a brush in a collect stage", piece("Collect", 10, {{{"prefab", "prefabs/brushes/toothbrush.json"}}}),
         "prop 0: prefabs/brushes/toothbrush.json has no place in a Collect stage"},
        {"a gate in a mouth", piece("Clean", 18, {{{"prefab", "prefabs/gates/gate.json"}}}),
         "prop 0: prefabs/gates/gate.json has no place in a Clean stage"},
        {"a mouth piece of the wrong length",
         piece("Clean", 12, {{{"prefab", "prefabs/cleaning/head.json"}, {"at", 9}}}),
         "a mouth piece is as long as the mouth's track, 18 units"},
        {"two heads in one mouth",
         piece("Clean", 18,
               {{{"prefab", "prefabs/cleaning/head.json"}, {"at", 9}},
                {{"prefab", "prefabs/cleaning/head.json"}, {"at", 9}}}),
         "a mouth piece holds one head"},
        {"saws that close the track", piece("Shoot", 10, {saw(4, -1.2), saw(4.2, 1.2)}),
         "the saws at 4 leave the tube no way past"},
        {"saws that close in when hard", piece("Collect", 10, {saw(4, -1.2), saw(4, {{"easy", 2.0}, {"hard", 1.2}})}),
         "leave the tube no way past"},
        {"a final tooth midway",
         piece("FinalShoot", 10, {{{"prefab", "prefabs/shooting/final_tooth.json"}, {"at", 5}}}),
         "a final tooth ends its stage: the piece needs \"last\": true"},
    };
    for (const Case& c : cases) {
        try {
            LevelGenerator::ReadPiece(c.piece, "pieces/bad.json", Data);
            // Reached only when ReadPiece returns normally. An exception of another type is not
            // caught here and ends the test at that case.
            ADD_FAILURE() << c.label << ": the piece was taken";
        } catch (const Engine::DataError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file's name.
            EXPECT_EQ(what.rfind("pieces/bad.json: ", 0), 0u) << c.label << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.label << ": " << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.label << ": " << what;
        }
    }
}

// The program: a level that breaks a rule makes `prove` exit 1 naming the level and the rule on
// stderr after its rows; a level that keeps them all exits 0; a bad command line exits 2 in one
// line; `generate` into a folder it cannot make stops in one line.
TEST(LevelsProgram, ExitsNonZeroNamingTheRuleAndTheLevel) {
    VarnikTest::TempDir dir;
    // Runs the program through the shell and reads both streams back before returning, since the
    // next call overwrites out.txt and err.txt. Arguments are not quoted, so a path containing a
    // space would be split.
    auto run = [&](const std::string& args) {
        const auto out = dir.path / "out.txt", err = dir.path / "err.txt";
        const int status = std::system(
            (std::string(VARNIK_LEVELS_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
        // Anything but a normal exit becomes -1, which matches none of the codes expected below.
        return VarnikTest::Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    };
    const fs::path shortLevel = dir.path / "short.json";
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the program opens it.
    std::ofstream(shortLevel) << Level({Stage("Shoot", "Shoot", 12, {Placed("prefabs/shooting/tooth.json", 6), End()}),
                                        Stage("FinalShoot", "FinalShoot", 40, {Finish()})})
                                     .dump(1);

    // One level that keeps the rules and one that does not, in the same call, show that a single
    // failure decides the exit code while both are still counted in the summary.
    auto bad = run("prove levels/level1.json " + shortLevel.string());
    EXPECT_EQ(bad.exitCode, 1) << bad.err;
    // The row is matched with its padding, so changing the table's column widths fails this line.
    EXPECT_NE(bad.out.find("levels/level1.json     bot    (level)      ends"), std::string::npos) << bad.out;
    EXPECT_NE(bad.err.find("varnik-levels: " + shortLevel.string() + ": stage \"Shoot\" (Shoot) lasts"),
              std::string::npos)
        << bad.err;
    EXPECT_EQ(bad.err.find("level1.json"), std::string::npos) << "level 1 keeps every rule: " << bad.err;
    EXPECT_NE(bad.out.find("1 of 2 levels keep every rule"), std::string::npos) << bad.out;

    auto good = run("prove levels/level1.json");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // The spaces on both sides make each name match as a separate word in the table, not as part
    // of a longer one.
    for (const char* input : {" bot ", " idle ", " left ", " right "})
        EXPECT_NE(good.out.find(input), std::string::npos) << input;

    // In order: no level named, an unknown option, a level number of 0, and an unknown command.
    for (const std::string args :
         {"prove", "prove --frobnicate", "generate --seed 1 --from 0 --count 1 --out x", "launch"}) {
        auto usage = run(args);
        EXPECT_EQ(usage.exitCode, 2) << args;
        // Exactly one newline means one complete line: a message without its line end fails as
        // surely as a longer one.
        EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << args << ": " << usage.err;
    }
    // A plain file where a parent folder is needed stops the folder from being made whatever the
    // user's permissions are, so the test also holds when run as root.
    std::ofstream(dir.path / "file") << "not a folder";
    auto unwritable = run("generate --seed 1 --from 21 --count 1 --out " + (dir.path / "file" / "levels").string());
    // The command line itself is well formed, so this failure gives 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot be made a folder"), std::string::npos) << unwritable.err;
}
