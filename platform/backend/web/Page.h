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
// How far the start has come (0..1), for the loading bar.
void ReportLoading(float share);
// Keeps the screen on (a screen wake lock) while `awake`, as long as the page is shown; the
// browser drops the lock when the page is hidden and it is taken again when it comes back.
void KeepScreenAwake(bool awake);
// While `levelRunning`, the page keeps a history entry of its own, so that the back gesture
// (Android's swipe, a browser's back button) lands in the game instead of leaving it.
void CatchBackGesture(bool levelRunning);
// Whether the back gesture came since the last call.
bool TakeBackGesture();
// What window.varnikPause() does (the page calls it when its landscape notice covers the game or
// on the back gesture); it returns whether a run was paused.
void SetPauseRequest(std::function<bool()> request);
// A run has begun: the page calls window.varnikRunStarted, if it has one.
void RunStarted();
// A text file from the page's server (relative to the page), read at once; nullopt with the
// reason in `error` when it cannot be had.
std::optional<std::string> FetchText(const std::string& url, std::string& error);
// The page's query as command-line words: "?autoplay&levels=1" is {"--autoplay", "--levels", "1"}.
std::vector<std::string> QueryArguments();

}  // namespace Engine::Web
