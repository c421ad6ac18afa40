#pragma once
#include <vector>

namespace Engine::Haptics {

// Something the player feels: a phone's vibration motor, a game controller's rumble. Installed
// by the front end as Current<IHaptics>; without one nothing is felt.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    // Whether there is anything to feel it on now (a controller may be plugged in later).
    virtual bool Available() const = 0;
    // One pulse, `strength` from 0 to 1, `seconds` long. Ignored when not available.
    virtual void Pulse(float strength, float seconds) = 0;
};

// Feels nothing, keeps every pulse: for tests and headless runs.
class RecordingHaptics final : public IHaptics {
public:
    struct Record {
        float strength;
        float seconds;
    };

    explicit RecordingHaptics(bool available = true) : _available(available) {}
    bool Available() const override { return _available; }
    void SetAvailable(bool available) { _available = available; }
    void Pulse(float strength, float seconds) override {
        if (_available) _pulses.push_back({strength, seconds});
    }
    const std::vector<Record>& Pulses() const { return _pulses; }

private:
    bool _available;
    std::vector<Record> _pulses;
};

}  // namespace Engine::Haptics
