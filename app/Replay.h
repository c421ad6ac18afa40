#pragma once
#include <functional>
#include <string>

#include "app/KeyboardControls.h"
#include "platform/input/InputScript.h"

namespace Varnik::App {

class GameSession;

// A recorded run played again: the script's pointer goes into the game's input as the player's
// hand did, and its keys play as the keyboard plays them (held steering keys drag, confirm taps).
// What a key name is to the program is the front end's own key table (`keys`), so a replayed key
// does what the same key does under the player's hand. Once the script runs out the game goes on
// with no input.
class Replay {
public:
    struct Keys {
        // -1 (steers left), 0 or 1 (steers right) while the named key is held.
        std::function<int(const std::string& name)> steer;
        // The named key was pressed: does what it does; true when it confirms (Space, Return).
        std::function<bool(const std::string& name)> press;
    };

    Replay(GameSession& session, Engine::InputScript script, Keys keys);

    // Before the session steps its next frame: that frame's input. Returns the frame's time step.
    float Frame();
    bool Finished() const { return _player.Finished(); }

private:
    GameSession& _session;
    Engine::InputScriptPlayer _player;
    Keys _keys;
    KeyboardControls _keyboard;
};

}  // namespace Varnik::App
