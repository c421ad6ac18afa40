/*
 * Sends level start, duration and outcome events, timing each level on a clock that stands still
 * during pauses and lost focus. Each callback sets its own flag through Change, which stops or
 * restarts the clock only when the combined state flips. StartLevel resets the clock and
 * FinishLevel reads it; a repeated call of either sends nothing.
 */
#include "game/flow/AnalyticService.h"

#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/core/Current.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

namespace {
float Now() { return Engine::Time::unscaledTime(); }
Engine::Analytics::IAnalyticsSink& Sdk() { return Engine::Current<Engine::Analytics::IAnalyticsSink>::Ref(); }
}  // namespace

AnalyticService::GameTimer::GameTimer() {
    auto& loop = Engine::Time::Loop();
    _composits.Add(loop.OnApplicationFocus().Subscribe([this](bool focus) { OnFocus(focus); }));
    _composits.Add(loop.OnApplicationPause().Subscribe([this](bool pause) { OnPause(pause); }));
}

// The flags stay as they are, so a reset during a pause counts nothing until play resumes.
void AnalyticService::GameTimer::Reset() {
    _accumulator = 0;
    _last = Now();
}

// With 10 seconds banked and the clock resumed at 100, a call at 105 gives 15.
float AnalyticService::GameTimer::Duration() const { return _accumulator + (Running() ? Now() - _last : 0.0f); }

void AnalyticService::GameTimer::OnFocus(bool isFocus) { Change(_unfocused, !isFocus); }

void AnalyticService::GameTimer::OnPause(bool isPause) { Change(_paused, isPause); }

// Focus lost at 20, pause at 21, focus back at 30, pause over at 31: it banks at 20 and restarts
// at 31.
void AnalyticService::GameTimer::Change(bool& reason, bool value) {
    bool wasRunning = Running();
    reason = value;
    if (wasRunning && !Running()) _accumulator += Now() - _last;
    if (!wasRunning && Running()) _last = Now();
}

void AnalyticService::LevelAnalytic::StartLevel(int levelIndex) {
    if (IsLevelStarted) return;
    IsLevelStarted = true;
    Sdk().ProgressionEvent(Engine::Analytics::ProgressionStatus::Start, "Level " + std::to_string(levelIndex), 0);
    _gameTimer.Reset();
}

void AnalyticService::LevelAnalytic::FinishLevel(int levelIndex, bool isComplete) {
    if (!IsLevelStarted) return;
    IsLevelStarted = false;
    float duration = _gameTimer.Duration();
    Sdk().DesignEvent("Levels:Duration:" + std::to_string(levelIndex), duration);
    Sdk().ProgressionEvent(
        isComplete ? Engine::Analytics::ProgressionStatus::Complete : Engine::Analytics::ProgressionStatus::Fail,
        "Level " + std::to_string(levelIndex), 0);
}

}  // namespace Varnik
