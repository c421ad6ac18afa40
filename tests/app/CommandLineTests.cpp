#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"
#include "support/PngImage.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using VarnikTest::Outcome;
using VarnikTest::RunGame;
using VarnikTest::TempDir;

// Binary mode keeps the bytes as stored, which the untouched-save check relies on. A file that
// can't be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The ASSERT leaves only this helper: the test is marked as failed, but the caller goes on with
// its next statement.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// One frame on a copy of the data folder in which `file` has been changed by `edit`.
Outcome RunOnChangedData(const TempDir& dir, const std::string& file, const std::function<void(std::string&)>& edit) {
    fs::path data = dir.path / "data";
    fs::copy(VARNIK_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    std::string text = Slurp(data / file);
    edit(text);
    std::ofstream(data / file) << text;
    return RunGame("--headless --frames 1 --save " + (dir.path / "s.db").string() + " --data " + data.string(),
                   dir.path);
}

}  // namespace

// The save is written with plain SQL, not through the store class, so the table layout and the key
// names are tested too.
TEST(CommandLineTest, HeadlessRunReportsTheStoredProgressOfAPreparedSave) {
    TempDir dir;
    fs::path save = dir.path / "save.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)");
    Exec(db, "INSERT INTO prefs VALUES ('MONEY', 77), ('LEVELINDEX', 2)");
    // Closed before the launch, so that this process holds nothing on the file when the game opens
    // it.
    sqlite3_close(db);

    Outcome run = RunGame("--headless --frames 120 --save " + save.string(), dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto status = nlohmann::json::parse(run.out);
    EXPECT_EQ(status["frames"], 120);
    EXPECT_EQ(status["state"], "MainMenu");
    EXPECT_EQ(status["MONEY"], 77);
    EXPECT_EQ(status["LEVELINDEX"], 2);
    // These keys are not in the prepared save: a missing counter must read as 0.
    for (const char* key : {"POWERLEVEL", "RATELEVEL", "RANGELEVEL"}) EXPECT_EQ(status[key], 0) << key;
}

// What the game does with a save that is not what it should be: it never takes a file that is
// not its own, moves aside only a database of its own gone bad, and loses no saved progress.
TEST(CommandLineTest, BadSavesStopOrRecoverInOneLineAndLoseNothing) {
    auto prefs = [](const char* values) {
        return [values](const fs::path& save) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
            Exec(db, "PRAGMA journal_mode=WAL");  // as the game leaves it
            Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)");
            Exec(db, (std::string("INSERT INTO prefs VALUES ") + values).c_str());
            sqlite3_close(db);
        };
    };
    auto bytes = [](std::string content) {
        return [content](const fs::path& save) { std::ofstream(save, std::ios::binary) << content; };
    };
    // A save of ours whose first page lost its first bytes, as a power cut may leave it.
    auto headerGone = [prefs](const fs::path& save) {
        prefs("('LEVELINDEX', 2), ('MONEY', 40)")(save);
        std::string bytes = Slurp(save);
        std::fill(bytes.begin(), bytes.begin() + 100, '\0');
        std::ofstream(save, std::ios::binary) << bytes;
        fs::remove(fs::path(save.string() + "-wal"));
    };
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> prepare;
        const char* args;
        const char* prefix;  // before the program in the shell
        int exitCode;
        std::vector<std::string> lines;  // what each line on stderr says, in order
        nlohmann::json status;           // expected entries of the status line
        bool movedAside;
        nlohmann::json relaunch = {};  // expected entries after a plain launch on the save afterwards
    };
    const std::string scene = Slurp(VARNIK_SOURCE_DIR "/data/scene.json");
    const std::string foreign =
        "is not a save (not an SQLite database); left it untouched; move it away, or pass another --save";
    const Case cases[] = {
        {"a text file", bytes("notes, not a save\n"), "--frames 10", "", 1, {foreign}, {}, false},
        {"a data file", bytes(scene), "--frames 10", "", 1, {foreign}, {}, false},
        {"a damaged database",
         bytes(std::string("SQLite format 3\0", 16) + std::string(4000, 'x')),
         "--frames 10",
         "",
         0,
         {"is unreadable (file is not a database); moved it to"},
         {{"state", "MainMenu"}},
         true},
        {"a save whose header is gone",
         headerGone,
         "--frames 10",
         "",
         0,
         {"is unreadable (its SQLite header is gone); moved it to"},
         {{"LEVELINDEX", 0}},
         true},
        {"hand-edited counters",
         prefs("('LEVELINDEX', -5), ('MONEY', 2147483647), ('POWERLEVEL', -2147483648), ('RATELEVEL', 2147483647)"),
         "--frames 120",
         "",
         0,
         {},
         {{"LEVELINDEX", 0}, {"MONEY", 2147483647}, {"POWERLEVEL", 0}, {"RATELEVEL", 2147483647}},
         false},
        {"counters beyond an int or written as text",
         prefs("('LEVELINDEX', '7'), ('MONEY', 1099511627776)"),
         "--frames 10",
         "",
         0,
         {},
         {{"LEVELINDEX", 7}, {"MONEY", 2147483647}},
         false},
        // Files may not grow past 1 KiB: no journal page fits, as on a full disk. What the game could
        // not write by the time it quits is named in a line of its own.
        {"a full disk",
         prefs("('LEVELINDEX', 2), ('MONEY', 40)"),
         "--autoplay --levels 2",
         "trap '' XFSZ; ulimit -f 2; ",
         1,
         {"; playing on, progress not saved until it can be",
          "cannot be written; not saved: COMPLETEDLEVEL 0, LEVELINDEX 4, MONEY "},
         {{"levels_completed", 2}, {"LEVELINDEX", 4}},
         false,
         {{"LEVELINDEX", 2}, {"MONEY", 40}}},
        // Not even the first page fits (the game's own lines do): a new save plays on from memory all the same.
        {"a new save on a full disk",
         [](const fs::path&) {},
         "--autoplay --levels 1",
         "trap '' XFSZ; ulimit -f 1; ",
         1,
         {"; playing on, progress not saved until it can be",
          "cannot be written; not saved: COMPLETEDLEVEL 0, LEVELINDEX 1, MONEY "},
         {{"levels_completed", 1}, {"LEVELINDEX", 1}},
         false,
         {{"LEVELINDEX", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path save = dir.path / "save.db";
        c.prepare(save);
        const std::string before = Slurp(save);
        Outcome run = RunGame("--headless --save " + save.string() + " " + c.args, dir.path, c.prefix);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), static_cast<long>(c.lines.size())) << run.err;
        std::istringstream err(run.err);
        std::string line;
        for (const std::string& expected : c.lines) {
            std::getline(err, line);
            EXPECT_NE(line.find(expected), std::string::npos) << line;
        }
        if (!run.out.empty()) {
            auto status = nlohmann::json::parse(run.out);
            for (auto& [key, value] : c.status.items()) EXPECT_EQ(status[key], value) << key;
        } else {
            EXPECT_TRUE(c.status.empty()) << "no status line";
            EXPECT_EQ(Slurp(save), before);  // a save it would not start on: not one byte changed
        }
        size_t asides = 0;
        for (auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().filename().string().find("save.db.corrupt-") == 0) ++asides;
        EXPECT_EQ(asides, c.movedAside ? 1u : 0u);
        if (!c.relaunch.empty()) {
            Outcome again = RunGame("--headless --frames 1 --save " + save.string(), dir.path);
            ASSERT_EQ(again.exitCode, 0) << again.err;
            auto status = nlohmann::json::parse(again.out);
            for (auto& [key, value] : c.relaunch.items()) EXPECT_EQ(status[key], value) << key;
        }
    }
}

// ctest runs every test program through tests/support/isolated-home.sh: even a game started without
// --save writes to a home of the test's own, never to the player's.
TEST(CommandLineTest, TestsRunInAFreshHomeOfTheirOwn) {
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_TRUE(home && data && cache) << "run the tests through ctest";
    EXPECT_EQ(fs::path(home).parent_path(), fs::temp_directory_path()) << home;
    EXPECT_EQ(fs::path(home).filename().string().rfind("varnik-test-home.", 0), 0u) << home;
    EXPECT_EQ(fs::path(data), fs::path(home) / "data");
    EXPECT_EQ(fs::path(cache), fs::path(home) / "cache");

    TempDir dir;
    Outcome run = RunGame("--headless --frames 1", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(fs::path(data) / "varnik" / "save.db"));
    EXPECT_EQ(Engine::SqliteKeyValueStore::DefaultSavePath(), fs::path(data) / "varnik" / "save.db");
}

// Stopped at any moment, money labels in flight and all, the game reports what it saved: the
// money of every label on its way lands before the status line is written.
TEST(CommandLineTest, AStopMidLevelLeavesTheSaveAsTheStatusLineSays) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const fs::path save = dir.path / "save.db", out = dir.path / "out.txt";
        const std::string command = std::string("(") + VARNIK_BINARY +
                                    " --headless --autoplay --levels 100000 --save " + save.string() + " >" +
                                    out.string() + " 2>/dev/null & pid=$!; sleep 0." + std::to_string(15 + 9 * round) +
                                    "; kill -TERM $pid; wait $pid)";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto status = nlohmann::json::parse(Slurp(out));
        Engine::SqliteKeyValueStore store(save);
        EXPECT_EQ(store.GetInt("MONEY"), status["MONEY"]) << status;
        EXPECT_EQ(store.GetInt("LEVELINDEX"), status["LEVELINDEX"]) << status;
    }
}

// The first game keeps the save to itself until it ends; a second one stops at once.
TEST(CommandLineTest, ASecondGameOnTheSameSaveStopsInOneLine) {
    TempDir dir;
    const fs::path save = dir.path / "save.db";
    {
        // The block sets how long the save is held: the store lets go of it in its destructor at
        // the closing brace, and the last launch needs it free.
        Engine::SqliteKeyValueStore first(save);  // a game that is running
        first.SetInt("MONEY", 25);
        Outcome run = RunGame("--headless --frames 10 --save " + save.string(), dir.path);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "varnik: the save " + save.string() + " is in use by another Varnik process\n");
        EXPECT_TRUE(run.out.empty());
        // Written after the second game was turned away, to show that the first can still store:
        // the last launch must read 30, not 25.
        first.SetInt("MONEY", 30);
    }
    Outcome run = RunGame("--headless --frames 10 --save " + save.string(), dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["MONEY"], 30);
}

TEST(CommandLineTest, BadArgumentsGetOneLineAndExitCodeTwo) {
    TempDir dir;
    const std::string huge = "--" + std::string(100'000, 'x');
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--frames abc", "--frames"},
        {"--frames -3", "--frames"},
        {"--no-such-flag", "--no-such-flag"},
        {"--data /no/such/folder", "--data"},
        {"--window 12x9000000", "--window"},
        {"--window wide", "--window"},
        {"--frames 10 --screenshot shot.png --headless", "--headless"},
        {"--screenshot shot.png", "--frames"},
        // Every number is decimal digits only, and no value may be empty.
        {"--levels 0", "--levels"},
        {"--levels 0x10", "--levels"},
        {"--seed +5", "--seed"},
        {"--frames ' 5'", "--frames"},
        {"--seed ''", "--seed"},
        {"--seed 4294967296", "--seed"},
        {"--window 0x10x720", "--window"},
        {"--save ''", "--save"},
        {"--analytics ''", "--analytics"},
        {"--replay ''", "--replay"},
        {"--record ''", "--record"},
        {"--replay run.txt --autoplay", "--autoplay"},
        {"--replay run.txt --record again.txt", "--record"},
        {"--levels 1234567890123456789012345678901234567890123456789012345678901234567890", "--levels"},
        {"--level 0", "--level"},
        {"--level 100000", "--level"},  // past the last listed level
        {"--render-scale 0.1", "--render-scale"},
        {"--render-scale 1.5", "--render-scale"},
        {"--render-scale 5e-1", "--render-scale"},
        {"--render-scale .", "--render-scale"},
        {"--render-scale nan", "--render-scale"},
        {"--", "--"},  // replaced below by an unknown option of 100 KB, which CLI11 quotes whole
    };
    cases[std::size(cases) - 1].args = huge.c_str();
    for (const Case& c : cases) {
        // A value that slipped through would open the default save: keep that in the temp folder.
        Outcome run = RunGame(c.args, dir.path, "env XDG_DATA_HOME=" + dir.path.string() + " ");
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_TRUE(run.out.empty()) << c.args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << ": " << run.err;
        EXPECT_LT(run.err.size(), 130u) << c.args << ": " << run.err;
    }

    Outcome help = RunGame("--help", dir.path);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--save", "--analytics", "--data", "--seed", "--window",
                               "--fullscreen", "--no-vsync", "--fps", "--screenshot", "--joystick", "--render-scale",
                               "--record", "--replay", "events run out the game goes on with no input", "--level"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Each fault is one line naming the file and, where there is one, the place in it.
TEST(CommandLineTest, ABrokenDataFileIsOneLineNamingTheFile) {
    using Json = nlohmann::json;
    struct Case {
        const char* label;
        const char* file;
        std::function<void(std::string&)> edit;  // of the file's text
        std::string line;
    };
    auto asJson = [](std::function<void(Json&)> change) {
        return [change](std::string& text) {
            Json document = Json::parse(text, nullptr, true, true);
            change(document);
            text = document.dump(1);
        };
    };
    const Case cases[] = {
        {"an unknown component", "levels/level1.json",
         [](std::string& text) { text = R"({ "name": "Level 1", "components": [{ "type": "Levle" }] })"; },
         R"(levels/level1.json: /components/0/type: unknown component type "Levle")"},
        {"a number beyond a double", "config/level_rewards.json",
         [](std::string& text) { text = R"({"type": "LevelRewardsConfig", "_rewards": [100, 1e400]})"; },
         "config/level_rewards.json: number overflow parsing '1e400'"},
        {"an empty table", "config/level_rewards.json", asJson([](Json& j) { j["_rewards"] = Json::array(); }),
         "config/level_rewards.json: /_rewards: expected at least one entry, got []"},
        {"no levels", "config/levels_storage.json", asJson([](Json& j) { j["_levels"] = Json::array(); }),
         "config/levels_storage.json: /_levels: expected at least one entry, got []"},
        {"an empty sheet inside a stat", "config/upgrades.json",
         asJson([](Json& j) { j["_configs"]["Power"]["_costSheet"]["_values"] = Json::array(); }),
         "config/upgrades.json: /_configs/Power/_costSheet/_values: expected at least one entry, got []"},
        {"a required field left out", "config/upgrades.json",
         asJson([](Json& j) { j["_configs"]["Rate"].erase("_minMaxValue"); }),
         R"(config/upgrades.json: /_configs/Rate: expected the field "_minMaxValue", which has no default)"},
        {"a stage config without its speed", "config/stage_configs.json",
         asJson([](Json& j) { j["_levelStageConfigs"]["Collect"].erase("_characterSpeed"); }),
         R"(config/stage_configs.json: /_levelStageConfigs/Collect: expected the field "_characterSpeed", which has no default)"},
        {"a tube that never moves forward", "config/stage_configs.json", asJson([](Json& j) {
             j["_levelStageConfigs"]["Clean"]["_characterSpeed"] = {2, 0};
         }),
         "config/stage_configs.json: /_levelStageConfigs/Clean/_characterSpeed: expected a steering gain from 0 to "
         "1000 "
         "and a forward speed above 0 and at most 1000 units per second, got [2, 0]"},
        {"a sound that is not there", "config/game_sounds.json",
         asJson([](Json& j) { j["_sounds"]["PasteEaten"]["_clips"][0] = "audio/none.wav"; }),
         R"(config/game_sounds.json: /_sounds/PasteEaten/_clips: sound "audio/none.wav": cannot open the sound file)"},
        {"a sound out of the data folder", "config/game_sounds.json",
         asJson([](Json& j) { j["_music"]["_musicClip"] = "../../etc/passwd"; }),
         R"(config/game_sounds.json: /_music/_musicClip: expected a file path inside the data folder, got "../../etc/passwd")"},
        {"a configuration list entry out of the data folder", "scene.json",
         asJson([](Json& j) { j["children"][1]["components"][0]["_scriptables"][2] = "/etc/passwd"; }),
         R"(scene.json: /children/1/components/0/_scriptables/2: expected a relative path inside the data folder, got "/etc/passwd")"},
        {"no bullet template", "config/bullet_factory.json", asJson([](Json& j) { j.erase("_bullet"); }),
         R"(config/bullet_factory.json: expected the field "_bullet", which has no default)"},
        {"a bullet template of null", "config/bullet_factory.json", asJson([](Json& j) { j["_bullet"] = nullptr; }),
         "config/bullet_factory.json: /_bullet: expected a value, which has no default, got null"},
        {"a tube without its collider", "prefabs/track/character.json",
         asJson([](Json& j) { j["components"][0].erase("_collider"); }),
         "prefabs/track/character.json: Character: the Character has no _collider (the CharacterCollider that meets "
         "the "
         "props)"},
        {"a file of millions of values", "levels/level1.json",
         [](std::string& text) {
             text = "[";
             for (int i = 0; i < 9'000'000; ++i) text += "0,";
             text += "0]";
         },
         "levels/level1.json: expected a file of at most 16 MB, got 18000003 bytes"},
        {"a scene reference left out", "scene.json", asJson([](Json& j) {
             for (auto& component : j["children"][1]["components"])
                 if (component["type"] == "Bootstrap") component.erase("_storage");
         }),
         "scene.json: Bootstrap: _storage is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        Outcome run = RunOnChangedData(dir, c.file, c.edit);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "varnik: " + c.line + "\n");
    }
}

// A start remembers data that passed the whole check (under XDG_CACHE_HOME) and then loads only
// what it shows; the bot plays the same either way, and a changed file is checked again.
TEST(CommandLineTest, AStartTrustsOnlyTheDataItCheckedBefore) {
    TempDir dir;
    const fs::path data = dir.path / "data", cache = dir.path / "cache";
    fs::copy(VARNIK_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    const std::string env = "env XDG_CACHE_HOME=" + cache.string() + " ";
    const size_t listed = nlohmann::json::parse(Slurp(data / "config" / "levels_storage.json"))["_levels"].size();
    auto play = [&](const std::string& save) {
        fs::remove(dir.path / save);
        // Every shipped level and the last one again: each is loaded only when reached.
        return RunGame("--headless --autoplay --levels " + std::to_string(listed + 1) + " --seed 3 --save " +
                           (dir.path / save).string() + " --data " + data.string(),
                       dir.path, env);
    };
    const Outcome checked = play("first.db");
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    ASSERT_TRUE(fs::exists(cache / "varnik" / "checked-data"));
    const Outcome trusted = play("second.db");
    ASSERT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_EQ(trusted.out, checked.out) << "the levels play out the same, loaded as they are reached";

    // The memo holds the good data; a level broken since is not in it.
    std::string text = Slurp(data / "levels" / "level6.json");
    nlohmann::json level = nlohmann::json::parse(text);
    level["children"][1]["components"][0]["_stageType"] = "Collect";
    std::ofstream(data / "levels" / "level6.json") << level.dump(1);
    const Outcome broken = play("third.db");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("levels/level6.json"), std::string::npos) << broken.err;
}

// The variables are removed for the launched program, so the test gives the same result on a
// desktop as on a machine without a screen.
TEST(CommandLineTest, WithoutADisplayTheWindowSaysSoInOneLineAndSuggestsHeadless) {
    TempDir dir;
    Outcome run = RunGame("--frames 5 --save " + (dir.path / "s.db").string(), dir.path,
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// The screenshot is written while the program winds down (off screen here, without a display):
// a file that reads back whole when it can be written, and one line naming it and exit code 1 when
// it cannot, with the save as the status line says all the same.
TEST(CommandLineTest, AScreenshotIsWholeOrItsFailureIsOneLineNamingTheFile) {
    TempDir dir;
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const fs::path shot = dir.path / "shot.png";
    Outcome run = RunGame("--frames 2 --save " + (dir.path / "s.db").string() + " --screenshot " + shot.string(),
                          dir.path, noDisplay);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto image = VarnikTest::PngImage::Load(shot.string());
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);

    const fs::path nowhere = dir.path / "missing" / "shot.png";
    Outcome failed = RunGame("--frames 2 --save " + (dir.path / "s.db").string() + " --screenshot " + nowhere.string(),
                             dir.path, noDisplay);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    EXPECT_NE(failed.err.find(nowhere.string()), std::string::npos) << failed.err;
    EXPECT_NE(failed.out.find("\"frames\":2"), std::string::npos) << failed.out;
    EXPECT_FALSE(fs::exists(nowhere));
}

// A designer's trial of one level starts there on a save in memory: the bot plays that level, and
// the save named (or the default one) is never made or changed.
TEST(CommandLineTest, ALevelNumberPlaysThatLevelOnASaveInMemory) {
    TempDir dir;
    const fs::path save = dir.path / "save.db";
    Outcome run = RunGame("--headless --autoplay --level 7 --levels 1 --save " + save.string(), dir.path,
                          "env XDG_DATA_HOME=" + dir.path.string() + " ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto status = nlohmann::json::parse(run.out);
    EXPECT_EQ(status["levels_completed"], 1);
    EXPECT_EQ(status["LEVELINDEX"], 7) << "the seventh level's reward taken, the index moves on to the eighth";
    EXPECT_GT(status["MONEY"], 0);
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(dir.path / "varnik")) << "the default save is left alone too";
}

TEST(CommandLineTest, TheBotPlaysLevelsBuysUpgradesAndStopsAfterTheCount) {
    TempDir dir;
    fs::path save = dir.path / "save.db";
    Outcome run = RunGame("--headless --autoplay --levels 3 --frames 20000 --save " + save.string(), dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto status = nlohmann::json::parse(run.out);
    EXPECT_EQ(status["levels_completed"], 3);
    // Ending below the frame limit shows that the level count stopped the run.
    EXPECT_LT(status["frames"], 20000);
    EXPECT_EQ(status["LEVELINDEX"], 3);  // it takes the third reward before it stops
    EXPECT_EQ(status["state"], "MainMenu");
    // Which of the two upgrades the bot buys is left open; only the sum matters.
    int bought = status["POWERLEVEL"].get<int>() + status["RATELEVEL"].get<int>();
    EXPECT_GT(bought, 0) << "two rewards cover the first prices";
}

TEST(CommandLineTest, ALevelMissingARequiredPieceFailsAtLoadNamingTheFileAndTheObject) {
    struct Case {
        const char* label;
        std::function<void(nlohmann::json&)> breakLevel;
        const char* mentions;
    } cases[] = {
        {"a tooth without its caries",
         [](nlohmann::json& level) {
             level["children"][0]["children"].push_back(
                 {{"name", "BareTooth"}, {"position", {0, 0, 30}}, {"components", {{{"type", "ToothProps"}}}}});
         },
         "BareTooth: a tooth needs its caries"},
        {"brushes with too few strips after them",
         [](nlohmann::json& level) {
             auto& strips = level["children"][3]["children"];       // the collect stage after the brushes
             strips.erase(strips.begin() + 1, strips.begin() + 4);  // keeps one strip
         },
         "stage Shoot has 2 toothbrushes but the stage after it has 1 paste strips"},
        {"a chain no transition serves",
         [](nlohmann::json& level) { level["children"][1]["components"][0]["_stageType"] = "Collect"; },
         "stage \"Collect\" (Collect) is followed by stage \"Clean\" (Collect): a collect stage cannot follow another "
         "collect stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        Outcome run = RunOnChangedData(dir, "levels/level6.json", [&](std::string& text) {
            nlohmann::json level = nlohmann::json::parse(text);
            c.breakLevel(level);
            text = level.dump(1);
        });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("levels/level6.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
}
