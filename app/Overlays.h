#pragma once
#include <functional>
#include <vector>

#include "platform/rx/Disposable.h"

namespace Engine {
class GameObject;
}

namespace Varnik::App {

class GameSession;

// The frame-time display, on its own object so that F3 can switch it; shown when `visible`.
Engine::GameObject* AddFpsDisplay(GameSession& session, bool visible);

// An on-screen joystick on the main canvas, fed by the input service's three touch streams. It
// steers nothing (the game steers by drag); it shows what the joystick would read. Keep the
// subscriptions for as long as it should follow the finger.
std::vector<Engine::Rx::DisposablePtr> AddJoystick(GameSession& session);

// A small "progress not saved" line at the bottom of the screen for as long as `unsaved` says so
// (the save cannot be written: the disk is full). The game plays on meanwhile.
void AddSaveNotice(GameSession& session, std::function<bool()> unsaved);

}  // namespace Varnik::App
