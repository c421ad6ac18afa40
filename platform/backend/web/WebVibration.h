#pragma once
#include "platform/haptics/Haptics.h"

namespace Engine::Web {

// The browser's haptics: navigator.vibrate, on a touch device whose browser has it (phones with
// Chrome or Firefox; not iOS Safari, nor a desktop, where the call exists but nothing moves).
class WebVibration final : public Haptics::IHaptics {
public:
    WebVibration();
    bool Available() const override { return _available; }
    // The browser sets no strength: a stronger pulse is a slightly longer one.
    void Pulse(float strength, float seconds) override;

private:
    bool _available;
};

}  // namespace Engine::Web
