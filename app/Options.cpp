/*
 * Turns the command line into an `Options` value, or into an exit code when the program should
 * stop. Options are first declared to CLI11 with their checks, then `Parse` runs them, and only
 * after that are the values held as text converted into their fields. Rules that one option's
 * check cannot express come last: a screenshot needs a frame count, and a start level must exist
 * in the data folder's list. The order matters, since the conversions rely on the checks having
 * passed and the level rule on the final data folder.
 */
#include "app/Options.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "app/CommandLine.h"

namespace Varnik::App {

namespace {

using namespace CommandLine;

// Used both by the check on --window and by the later `ParseSize`, so text that passed the first
// also reads in the second.
constexpr long long MinWindowSide = 64, MaxWindowSide = 16384;
// The renderer's floor (Engine::Gl::SceneRenderer::MinRenderScale; it clamps to it as well).
constexpr double MinRenderScale = 0.25;

}  // namespace

// A set `exitCode` tells the caller to stop with that code; it stays unset when the options are
// ready to use.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    // Set before --data is declared, so it stands when that option is not given.
    o.dataDir = VARNIK_DATA_DIR;

    CLI::App app{"Varnik: steer a toothpaste tube through the teeth.", "varnik"};
    app.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
    // Numbers are kept as text and read by ParseWhole once checked: CLI11's own conversion takes hex
    // and signs, and its range check prints the whole range of a double.
    constexpr long long maxFrames = std::numeric_limits<long>::max();
    // Each limit is the largest value of the type the number is cast to below, so the casts cannot
    // lose anything: a seed, for instance, goes up to 4294967295.
    constexpr long long maxLevels = std::numeric_limits<int>::max();
    constexpr long long maxSeed = std::numeric_limits<uint32_t>::max();
    std::string frames, levels, level, seed;
    app.add_option("--frames", frames, "Stop after N frames")->check(WholeNumber(0, maxFrames))->type_name("N");
    app.add_option("--save", o.savePath,
                   "Save database (default: $XDG_DATA_HOME/varnik/save.db or ~/.local/share/varnik/save.db)")
        ->check(NonEmpty())
        ->type_name("PATH");
    app.add_option("--analytics", o.analyticsPath, "Append analytics events to this JSON-lines file")
        ->check(NonEmpty())
        ->type_name("PATH");
    // The blank description keeps the folder check from adding its own text to the help.
    app.add_option("--data", o.dataDir, "Game data folder (default: the repository's data/)")
        ->check(NonEmpty())
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_flag("--autoplay", o.autoplay, "A bot plays: buys upgrades, starts, steers, takes the reward");
    app.add_option("--levels", levels, "Stop after N completed levels")
        ->check(WholeNumber(1, maxLevels))
        ->type_name("N");
    app.add_option("--level", level, "Start at level N (1-based) on a save in memory; the player's save is not touched")
        ->check(WholeNumber(1, maxLevels))
        ->type_name("N");
    app.add_option("--seed", seed, "Seed of the random source (default 0)")
        ->check(WholeNumber(0, maxSeed))
        ->type_name("N");
    std::string window;
    app.add_option(
           "--window", window,
           "Window size in screen units (default 720x1280); headless, the size of the screen the game lays out for")
        ->type_name("WxH")
        ->check(Size(MinWindowSide, MaxWindowSide));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles it)");
    // The flag is negative and the field positive, so it is read into a local and inverted after
    // parsing.
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Draw as fast as possible instead of at the display's rate");
    app.add_flag("--fps", o.fps, "Show the frame time and frame rate (F3 toggles it)");
    auto* screenshot =
        app.add_option("--screenshot", o.screenshotPath,
                       "Render frame N of --frames N to this PNG file and exit (works without a display)")
            ->check(NonEmpty())
            ->type_name("PATH");
    std::string renderScale;
    app.add_option("--render-scale", renderScale,
                   "Draw the 3D scene at this share of the window's width and height, stretched to fit; the UI "
                   "stays at full size (" +
                       fmt::format("{} to 1, default 1", MinRenderScale) + ")")
        ->check(Decimal(MinRenderScale, 1.0))
        ->type_name("X");
    auto* record = app.add_option("--record", o.recordPath,
                                  "Write every input of the run (touches, mouse, keys) with its frame and each frame's "
                                  "time step to this text file (see Replays in the README)")
                       ->check(NonEmpty())
                       ->type_name("FILE");
    auto* replay =
        app.add_option("--replay", o.replayPath,
                       "Play the run from input written by --record (or by hand), in the window or headless; "
                       "once its events run out the game goes on with no input")
            ->check(NonEmpty())
            ->type_name("FILE");
    // A replay brings its own input, so neither the bot nor a recording may run beside it. CLI11
    // applies an exclusion in both directions, whichever option comes first. `get_option` throws
    // for an unknown name, so --autoplay must be declared above.
    replay->excludes(app.get_option("--autoplay"));
    replay->excludes(record);
    app.add_flag("--joystick", o.joystick, "Show an on-screen joystick under the finger or mouse while dragging");
    screenshot->excludes(app.get_option("--headless"));

    // The assignment in the condition is meant. What counts is whether a code is set, not its
    // value, so a code of 0 returns here too.
    if ((result.exitCode = Parse(app, argc, argv))) return result;
    // Empty text means the option was not given, and the field keeps its default. The bounds
    // repeat those of the check, so the parse yields a value to dereference; change both together.
    if (!frames.empty()) o.frames = static_cast<long>(*ParseWhole(frames, 0, maxFrames));
    if (!seed.empty()) o.seed = static_cast<uint32_t>(*ParseWhole(seed, 0, maxSeed));
    if (!renderScale.empty()) o.renderScale = static_cast<float>(*ParseDecimal(renderScale, MinRenderScale, 1.0));
    // The pair is unpacked width first: "720x1280" gives a width of 720 and a height of 1280.
    if (!window.empty()) std::tie(o.windowWidth, o.windowHeight) = *ParseSize(window, MinWindowSide, MaxWindowSide);
    o.vsync = !noVsync;
    // Has to follow the conversion of `frames` above, because it tests the field and not the text.
    if (!o.screenshotPath.empty() && !o.frames) {
        std::cerr << "varnik: --screenshot needs --frames N, the frame to write (see --help)\n";
        result.exitCode = 2;
        return result;
    }
    if (!levels.empty()) o.levels = static_cast<int>(*ParseWhole(levels, 1, maxLevels));
    if (!level.empty()) {
        o.level = static_cast<int>(*ParseWhole(level, 1, maxLevels));
        // Past the end the game would build the last level again: say so instead. A list that
        // cannot be read is the game's to report, as a broken data file.
        std::ifstream in(o.dataDir + "/config/levels_storage.json");
        // A file that did not open leaves this text empty. With exceptions turned off the parse
        // then gives a discarded value, which is not an object, and the range test below is
        // skipped.
        std::stringstream text;
        text << in.rdbuf();
        // Parsed as a view, like the data files: one parser in the program, not one per input type.
        const auto list = nlohmann::json::parse(std::string_view(text.str()), nullptr, false);
        // The tests go from outer to inner, so `_levels` is looked up only in an object and sized
        // only as an array. Levels count from 1: with 40 in the list, 40 is accepted and 41 is
        // refused.
        if (list.is_object() && list.contains("_levels") && list["_levels"].is_array() &&
            *o.level > static_cast<int>(list["_levels"].size())) {
            std::cerr << "varnik: --level: expected a level from 1 to " << list["_levels"].size() << ", got "
                      << *o.level << " (see --help)\n";
            result.exitCode = 2;
            return result;
        }
    }
    return result;
}

}  // namespace Varnik::App
