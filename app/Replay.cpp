/*
 * Feeds one frame of the script to the player, which fills the runtime's input and reports key
 * events, then folds presses and held keys into a single keyboard step.
 */
#include "app/Replay.h"

#include "app/GameSession.h"
#include "platform/ui/Screen.h"

namespace Varnik::App {

Replay::Replay(GameSession& session, Engine::InputScript script, Keys keys)
    : _session(session), _player(std::move(script)), _keys(std::move(keys)), _keyboard(session) {}

float Replay::Frame() {
    auto& runtime = _session.GetRuntime();
    const auto& screen = runtime.GetScreen();
    bool confirm = false;
    const float delta = _player.Frame(_session.Frames(), runtime.Input(), screen.Width(), screen.Height(),
                                      [&](const std::string& name, bool down) {
                                          // Press runs on each key down, even with confirm already
                                          // set, because it also acts: pausing, say, or quitting.
                                          if (down && _keys.press && _keys.press(name)) confirm = true;
                                      });
    // As the keyboard reads held keys: right minus left, however many of each are down.
    bool left = false, right = false;
    if (_keys.steer)
        for (const auto& name : _player.Held()) {
            const int way = _keys.steer(name);
            left = left || way < 0;
            right = right || way > 0;
        }
    // Both directions held give 1 - 1 = 0; two right-steering names still give 1, not 2.
    _keyboard.Frame(int(right) - int(left), confirm, delta);
    return delta;
}

}  // namespace Varnik::App
