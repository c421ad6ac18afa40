/*
 * Translates a steering direction and a confirm key into the pointer events a finger or mouse
 * would produce. Frame is the entry point: it holds one drag across frames while steering in the
 * Game state, and otherwise lets confirm tap through the menu and the win screen. Press, Move and
 * Lift share the last pointer position, so a drag has to open with Press.
 */
#include "app/KeyboardControls.h"

#include "app/GameSession.h"
#include "game/flow/GameStateMachine.h"
#include "game/ui/WinscreenUI.h"
#include "platform/input/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace Varnik::App {

namespace {
// Far from any real finger's id.
constexpr int KeyboardFinger = 1 << 20;
}  // namespace

void KeyboardControls::Press(Engine::Vector2 at) {
    auto& input = _session.GetRuntime().Input();
    _pointer = at;
    if (input.HasTouchDevice()) {
        input.FingerDown(KeyboardFinger, at);
    } else {
        input.MouseMove(at);
        input.MouseButtonDown(0);
    }
}

void KeyboardControls::Move(Engine::Vector2 to) {
    auto& input = _session.GetRuntime().Input();
    _pointer = to;
    if (input.HasTouchDevice())
        input.FingerMove(KeyboardFinger, to);
    else
        input.MouseMove(to);
}

void KeyboardControls::Lift() {
    auto& input = _session.GetRuntime().Input();
    // A finger must be lifted at a position, so the last one pressed or moved to is used.
    if (input.HasTouchDevice())
        input.FingerUp(KeyboardFinger, _pointer);
    else
        input.MouseButtonUp(0);
}

void KeyboardControls::Tap(Engine::Vector2 at) {
    // Press and release together: the input shows the press first, as a quick tap.
    Press(at);
    Lift();
}

void KeyboardControls::Frame(int steer, bool confirm, float delta) {
    using State = GameStateMachine::State;
    const State state = _session.FlowState();
    const auto& screen = _session.GetRuntime().GetScreen();

    // Ends the drag when the key is released or the run is over, before anything else can press.
    // Returning here leaves confirm to a later frame.
    if (_dragging && (steer == 0 || state != State::Game)) {
        Lift();
        _dragging = false;
        return;
    }
    if (steer != 0 && state == State::Game) {
        // Scaled by screen width and frame time, so the same hold covers the same share of any
        // screen at any frame rate. The value is used only while a drag is already open.
        const float x = _pointer.x + float(steer) * DragSpeed * float(screen.Width()) * delta;
        if (!_dragging) {
            // The open field lies at half the width, which leaves equal room to drag either way.
            Press(_session.OpenField());
            _dragging = true;
        } else if (x < 0.0f || x > float(screen.Width())) {
            // Out of room: lift, and the next frame starts again from the middle.
            Lift();
            _dragging = false;
        } else {
            Move({x, _pointer.y});
        }
        return;
    }
    if (!confirm) return;
    if (state == State::MainMenu) {
        Tap(_session.OpenField());
    } else if (state == State::Result) {
        auto& winscreen = _session.Resolve<WinscreenUI>();
        Engine::UI::Button* button = winscreen._button.Get();
        // While the button is hidden, confirm is dropped and not kept for later.
        if (!button || !button->GetGameObject().ActiveInHierarchy()) return;
        // The layout is brought up to date first, or the centre could come from an old rectangle.
        if (auto* canvas = Engine::UI::Canvas::RootOf(button->GetGameObject())) canvas->UpdateLayout();
        Tap(Engine::UI::Canvas::WorldRectOf(*button->GetGameObject().GetRectTransform()).Center());
    }
}

}  // namespace Varnik::App
