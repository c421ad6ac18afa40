#pragma once
#include <vector>

#include "platform/haptics/Haptics.h"

struct _SDL_GameController;

namespace Engine::Sdl {

// The desktop's haptics: every plugged-in game controller that can rumble rumbles. Controllers
// are looked for again whenever the number of joysticks changes, so one plugged in while the
// game runs counts at once.
class ControllerRumble final : public Haptics::IHaptics {
public:
    // Opens SDL's game controller subsystem; without it nothing is ever available.
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    bool Available() const override;
    void Pulse(float strength, float seconds) override;

private:
    void Rescan() const;

    bool _open = false;
    mutable int _joysticks = -1;
    mutable std::vector<_SDL_GameController*> _controllers;
};

}  // namespace Engine::Sdl
