#pragma once
#include "platform/core/Math.h"

namespace Varnik::App {

class GameSession;

// The keyboard for desktop players, played through the same pointer input a player's hand gives:
// holding left or right drags a pointer sideways from the middle of the view (the tube steers as
// it would under a drag), and confirm (Space, Enter) taps where a player would: the open view on
// the main menu, the button on the win screen.
class KeyboardControls {
public:
    explicit KeyboardControls(GameSession& session) : _session(session) {}

    // Before each frame: `steer` is -1 (left), 0 or 1 (right), `confirm` whether confirm was
    // pressed since the last frame, `delta` the frame's length in seconds.
    void Frame(int steer, bool confirm, float delta);

    // Screen widths a second that a held key drags.
    static constexpr float DragSpeed = 0.6f;

private:
    void Press(Engine::Vector2 at);
    void Move(Engine::Vector2 to);
    void Lift();
    void Tap(Engine::Vector2 at);

    GameSession& _session;
    bool _dragging = false;
    Engine::Vector2 _pointer{0.0f};
};

}  // namespace Varnik::App
