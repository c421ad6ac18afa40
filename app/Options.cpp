#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>

#include "platform/core/Excerpt.h"

namespace Varnik::App {

namespace {

// Every whole-number option reads the same way: decimal digits only, so "0x10", "+5", " 5" and
// "" are mistakes, not numbers.
std::optional<long long> ParseWhole(const std::string& text, long long min, long long max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// A value echoed in an error line stays short, however long it was.
std::string Quoted(const std::string& text) { return "\"" + Engine::Excerpt(text, 40) + "\""; }

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (ParseWhole(text, min, max)) return {};
            return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                   Quoted(text);
        },
        "");
}

const CLI::Validator NonEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a value, got an empty one" : ""; }, "");

constexpr long long MinWindowSide = 64, MaxWindowSide = 16384;

// "720x1280": two whole numbers of the same kind as every other option.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseWhole(text.substr(0, x), MinWindowSide, MaxWindowSide);
    auto h = ParseWhole(text.substr(x + 1), MinWindowSide, MaxWindowSide);
    if (!w || !h) return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    o.dataDir = VARNIK_DATA_DIR;

    CLI::App app{"Varnik: steer a toothpaste tube through the teeth.", "varnik"};
    app.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
    // Numbers are kept as text and read by ParseWhole once checked: CLI11's own conversion takes hex
    // and signs, and its range check prints the whole range of a double.
    constexpr long long maxFrames = std::numeric_limits<long>::max();
    constexpr long long maxLevels = std::numeric_limits<int>::max();
    constexpr long long maxSeed = std::numeric_limits<uint32_t>::max();
    std::string frames, levels, seed;
    app.add_option("--frames", frames, "Stop after N frames")->check(WholeNumber(0, maxFrames))->type_name("N");
    app.add_option("--save", o.savePath,
                   "Save database (default: $XDG_DATA_HOME/varnik/save.db or ~/.local/share/varnik/save.db)")
        ->check(NonEmpty)
        ->type_name("PATH");
    app.add_option("--analytics", o.analyticsPath, "Append analytics events to this JSON-lines file")
        ->check(NonEmpty)
        ->type_name("PATH");
    app.add_option("--data", o.dataDir, "Game data folder (default: the repository's data/)")
        ->check(NonEmpty)
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_flag("--autoplay", o.autoplay, "A bot plays: buys upgrades, starts, steers, takes the reward");
    app.add_option("--levels", levels, "Stop after N completed levels")
        ->check(WholeNumber(1, maxLevels))
        ->type_name("N");
    app.add_option("--seed", seed, "Seed of the random source (default 0)")
        ->check(WholeNumber(0, maxSeed))
        ->type_name("N");
    std::string window;
    app.add_option("--window", window, "Window size in screen units (default 720x1280); headless, the size of the screen the game lays out for")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (ParseSize(text)) return {};
                return "expected a size like 720x1280 (" + std::to_string(MinWindowSide) + " to " +
                       std::to_string(MaxWindowSide) + " each), got " + Quoted(text);
            },
            ""));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles it)");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Draw as fast as possible instead of at the display's rate");
    app.add_flag("--fps", o.fps, "Show the frame time and frame rate (F3 toggles it)");
    auto* screenshot = app.add_option("--screenshot", o.screenshotPath,
                                      "Render frame N of --frames N to this PNG file and exit (works without a display)")
                           ->check(NonEmpty)
                           ->type_name("PATH");
    auto* record = app.add_option("--record", o.recordPath,
                                  "Write every input of the run (touches, mouse, keys) with its frame and each frame's "
                                  "time step to this text file (see Replays in the README)")
                       ->check(NonEmpty)
                       ->type_name("FILE");
    auto* replay = app.add_option("--replay", o.replayPath,
                                  "Play the run from input written by --record (or by hand), in the window or headless; "
                                  "once its events run out the game goes on with no input")
                       ->check(NonEmpty)
                       ->type_name("FILE");
    replay->excludes(app.get_option("--autoplay"));
    replay->excludes(record);
    app.add_flag("--joystick", o.joystick, "Show an on-screen joystick under the finger or mouse while dragging");
    screenshot->excludes(app.get_option("--headless"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        for (auto& c : what)
            if (c == '\n') c = ' ';
        std::cerr << "varnik: " << what << " (see --help)\n";
        result.exitCode = 2;
        return result;
    }
    if (!frames.empty()) o.frames = static_cast<long>(*ParseWhole(frames, 0, maxFrames));
    if (!seed.empty()) o.seed = static_cast<uint32_t>(*ParseWhole(seed, 0, maxSeed));
    if (!window.empty()) std::tie(o.windowWidth, o.windowHeight) = *ParseSize(window);
    o.vsync = !noVsync;
    if (!o.screenshotPath.empty() && !o.frames) {
        std::cerr << "varnik: --screenshot needs --frames N, the frame to write (see --help)\n";
        result.exitCode = 2;
        return result;
    }
    if (!levels.empty()) o.levels = static_cast<int>(*ParseWhole(levels, 1, maxLevels));
    return result;
}

}  // namespace Varnik::App
