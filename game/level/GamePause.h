#pragma once
#include <functional>

#include "platform/di/Container.h"
#include "platform/rx/Rx.h"

namespace Varnik {

// The pause of a run. While it lasts the game's clock stands still: the tube, its tweens, the
// physics, the gun and the money labels on their way all wait, and steering does nothing. Only a
// run pauses; the window losing focus (or the page being hidden) pauses it as the player would.
class GamePause : public Engine::DI::IInitializable, public Engine::DI::IDisposableService {
public:
    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    Engine::Rx::IReadOnlyReactiveProperty<bool>& Paused() { return _paused; }
    // Whether a run is going, which the game flow says as runs begin and end; a run that ends
    // takes its pause with it.
    Engine::Rx::IReadOnlyReactiveProperty<bool>& Running() { return _running; }
    void SetRunning(bool running);
    // False (and nothing changes) when no run is going.
    bool Pause();
    void Resume();
    // Resumes and asks for the run to start again (the game flow rebuilds the level).
    void Restart();
    Engine::Rx::Observable<Engine::Rx::Unit> RestartRequested() const { return _restart.AsObservable(); }

    // A front end that can close the program (the desktop window) says how; the pause panel
    // offers to quit only then.
    void SetQuit(std::function<void()> quit) { _quit = std::move(quit); }
    bool CanQuit() const { return bool(_quit); }
    void Quit() {
        if (_quit) _quit();
    }

private:
    Engine::Rx::ReactiveProperty<bool> _paused{false};
    Engine::Rx::ReactiveProperty<bool> _running{false};
    Engine::Rx::Subject<Engine::Rx::Unit> _restart;
    std::function<void()> _quit;
    float _timeScale = 1.0f;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
