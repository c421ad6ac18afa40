/*
 * Stops a run by setting the frame loop's time scale to zero, and puts the former scale back on
 * resuming.
 */
#include "game/level/GamePause.h"

#include "platform/time/FrameLoop.h"

namespace Varnik {

void GamePause::Initialize() {
    auto& loop = Engine::Time::Loop();
    _subscriptions.Add(loop.OnApplicationFocus().Subscribe([this](bool focused) {
        if (!focused) Pause();
    }));
    _subscriptions.Add(loop.OnApplicationPause().Subscribe([this](bool paused) {
        if (paused) Pause();
    }));
}

void GamePause::SetRunning(bool running) {
    // The pause ends first, while the run still counts as going, so the clock isn't left at zero.
    if (!running) Resume();
    _running.SetValue(running);
}

bool GamePause::Pause() {
    if (!_running.Value()) return false;
    // A second pause must stop here: it would save the scale 0, and Resume() would leave the clock
    // standing.
    if (_paused.Value()) return true;
    auto& loop = Engine::Time::Loop();
    _timeScale = loop.TimeScale();
    loop.SetTimeScale(0.0f);
    _paused.SetValue(true);
    return true;
}

void GamePause::Resume() {
    if (!_paused.Value()) return;
    Engine::Time::Loop().SetTimeScale(_timeScale);
    _paused.SetValue(false);
}

void GamePause::Restart() {
    Resume();
    _restart.OnNext(Engine::Rx::Unit{});
}

}  // namespace Varnik
