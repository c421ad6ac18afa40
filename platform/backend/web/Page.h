#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Web {

// What the program tells the page it runs in (index.html shows it; tests read it).

// A line for the player in place of the game (no WebGL2, a broken data file), also on the console.
void ShowError(const std::string& line);
// The first frame is on screen: the loading bar goes; the time is kept as window.varnikFirstFrame.
void MarkFirstFrame();
// The run's JSON status line, also kept as window.varnikStatus.
void PublishStatus(const std::string& json);
// A picture of a frame, kept as window.varnikScreenshot = {name, png: "data:image/png;base64,..."}.
void PublishScreenshot(const std::string& name, const std::vector<uint8_t>& png);
void SetTitle(const std::string& title);
// What window.varnikProbe() returns while the game runs (a JSON text).
void SetProbe(std::function<std::string()> probe);
// A text file from the page's server (relative to the page), read at once; nullopt with the
// reason in `error` when it cannot be had.
std::optional<std::string> FetchText(const std::string& url, std::string& error);
// The page's query as command-line words: "?autoplay&levels=1" is {"--autoplay", "--levels", "1"}.
std::vector<std::string> QueryArguments();

}  // namespace Engine::Web
