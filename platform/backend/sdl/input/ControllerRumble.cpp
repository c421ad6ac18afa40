/*
 * Keeps open handles to the controllers that can rumble and sends each pulse to all of them;
 * asking for availability or a pulse first refreshes that list.
 */
#include "platform/backend/sdl/input/ControllerRumble.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

ControllerRumble::ControllerRumble() { _open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// Handles are closed while the subsystem is still up, and it is quit only if its start succeeded,
// since SDL counts each start.
ControllerRumble::~ControllerRumble() {
    for (SDL_GameController* controller : _controllers) SDL_GameControllerClose(controller);
    if (_open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::Rescan() const {
    if (!_open) return;
    SDL_GameControllerUpdate();
    const int count = SDL_NumJoysticks();
    // The stored count begins at -1, so the first call scans even with 0 joysticks.
    if (count == _joysticks) return;
    _joysticks = count;
    for (SDL_GameController* controller : _controllers) SDL_GameControllerClose(controller);
    _controllers.clear();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(controller))
                _controllers.push_back(controller);
            else
                SDL_GameControllerClose(controller);
        }
    }
}

bool ControllerRumble::Available() const {
    Rescan();
    return !_controllers.empty();
}

void ControllerRumble::Pulse(float strength, float seconds) {
    Rescan();
    // Clamped first so the level fits 16 bits: strength 0.5 gives 32768, and the heavy motor gets
    // 16384 + 8192 = 24576.
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f));
    // The heavy motor a little softer than the light one: a short knock rather than a drone.
    for (SDL_GameController* controller : _controllers)
        SDL_GameControllerRumble(controller, level / 2 + level / 4, level, ms);
}

}  // namespace Engine::Sdl
