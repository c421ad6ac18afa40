#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace Varnik::App {

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    o.dataDir = VARNIK_DATA_DIR;

    CLI::App app{"Varnik: steer a toothpaste tube through the teeth.", "varnik"};
    app.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
    long frames = -1;
    // A whole number of frames; the stock range check prints the whole range of a double.
    const CLI::Validator wholeCount(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            long value = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || errno == ERANGE || value < 0)
                return "expected a whole number of frames, 0 or more, got \"" + text + "\"";
            return {};
        },
        "");
    app.add_option("--frames", frames, "Stop after N frames")->check(wholeCount)->type_name("N");
    app.add_option("--save", o.savePath,
                   "Save database (default: $XDG_DATA_HOME/varnik/save.db or ~/.local/share/varnik/save.db)")
        ->type_name("PATH");
    app.add_option("--analytics", o.analyticsPath, "Append analytics events to this JSON-lines file")
        ->type_name("PATH");
    app.add_option("--data", o.dataDir, "Game data folder (default: the repository's data/)")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_flag("--autoplay", o.autoplay, "A bot plays: buys upgrades, starts, steers, takes the reward");
    int levels = -1;
    app.add_option("--levels", levels, "Stop after N completed levels")->check(CLI::PositiveNumber.description(""))->type_name("N");
    app.add_option("--seed", o.seed, "Seed of the random source (default 0)")->type_name("N");
    std::string window;
    app.add_option("--window", window, "Window size in screen units (default 720x1280)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int w = 0, h = 0;
                char extra = 0;
                if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 16384 ||
                    h > 16384)
                    return "expected a size like 720x1280 (64 to 16384 each), got \"" + text + "\"";
                return {};
            },
            ""));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles it)");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Draw as fast as possible instead of at the display's rate");
    app.add_flag("--fps", o.fps, "Show the frame time and frame rate (F3 toggles it)");
    auto* screenshot = app.add_option("--screenshot", o.screenshotPath,
                                      "Render frame N of --frames N to this PNG file and exit (works without a display)")
                           ->type_name("PATH");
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
    if (frames >= 0) o.frames = frames;
    if (!window.empty()) std::sscanf(window.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    o.vsync = !noVsync;
    if (!o.screenshotPath.empty() && !o.frames) {
        std::cerr << "varnik: --screenshot needs --frames N, the frame to write (see --help)\n";
        result.exitCode = 2;
        return result;
    }
    if (levels > 0) o.levels = levels;
    return result;
}

}  // namespace Varnik::App
