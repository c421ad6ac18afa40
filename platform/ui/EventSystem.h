#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Object.h"

namespace Engine {
class InputState;
}

namespace Engine::UI {

class Button;
class Graphic;

// Sends pointer input to the UI (installed as Current<EventSystem>). Process, run once per frame
// right after the input poll, follows one pointer: the first touch, or the left mouse button
// when no finger is down. A press and the following release on the same interactable button
// click it. It also answers InputState's pointer-over-UI query, so that taps on buttons do not
// steer the game.
class EventSystem {
public:
    // The pointer id that stands for the mouse.
    static constexpr int MousePointerId = -1;

    explicit EventSystem(InputState& input);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void Process();

    // Whether a graphic that takes pointers is under a point in screen pixels. Until the next
    // Process, also true when this frame's press went to a button: a quick click that hides its
    // screen must not reach what shows up under the pointer in the same frame.
    bool IsPointerOverGameObject(Vector2 screenPosition);
    // The same for a pointer by id: a finger id, or MousePointerId for the mouse.
    bool IsPointerOverGameObject(int pointerId);

    // Graphics that take pointers at a point, the top-most first: canvases by sorting order,
    // then within a canvas later siblings and children over earlier ones. Inactive objects,
    // disabled graphics and groups that do not block raycasts are passed over.
    std::vector<Graphic*> RaycastAll(Vector2 screenPosition);
    Graphic* Raycast(Vector2 screenPosition);

    // One Unit for every button that a tap clicked (for a click sound, say).
    Rx::Observable<Rx::Unit> Clicked() const { return _clicked.AsObservable(); }

    // The button held down by the pointer, or null.
    Button* PressedButton() const { return _pressed.Get(); }

private:
    void Press(Vector2 position, int pointerId);
    void Release(Vector2 position, int pointerId);
    void CancelPress();
    // The enabled button on the hit object or its nearest ancestor that has one.
    static Button* ButtonAt(Graphic* hit);

    InputState& _input;
    Ref<Button> _pressed;
    int _pressedPointer = 0;
    Rx::Subject<Rx::Unit> _clicked;
    bool _pressTaken = false;
};

}  // namespace Engine::UI
