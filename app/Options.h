#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Varnik::App {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string savePath;       // empty: the default save path
    std::string analyticsPath;  // empty: off
    std::string dataDir;
    uint32_t seed = 0;
    bool autoplay = false;
    std::optional<int> levels;  // stop after this many completed levels
    std::optional<int> level;   // 1-based: start at this level, on a save in memory
    std::string recordPath;     // write the run's input here (empty: off)
    std::string replayPath;     // play the input recorded here (empty: the player's own)
    // The window.
    int windowWidth = 720;
    int windowHeight = 1280;
    bool fullscreen = false;
    bool vsync = true;
    bool fps = false;            // frame time display (F3 toggles it)
    std::string screenshotPath;  // with frames: write that frame to a PNG and exit
    bool joystick = false;       // an on-screen joystick under the finger (steers nothing)
    float renderScale = 1.0f;    // the share of the window's width and height the 3D scene is drawn at
};

// Parses the command line. Returns the options, or the exit code to leave with
// (0 after --help, 2 after one line about an unknown flag or a bad value).
struct ParseResult {
    Options options;
    std::optional<int> exitCode;
};
ParseResult ParseOptions(int argc, const char* const* argv);

}  // namespace Varnik::App
