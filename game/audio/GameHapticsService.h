#pragma once
#include "game/audio/GameSoundsConfig.h"
#include "platform/di/Container.h"
#include "platform/rx/Rx.h"

namespace Varnik {

class AudioSettingsStorage;
class GameSoundsService;

// The moments a player should feel: a saw's hit, a gate passed, the final tooth breaking and a
// purchase, each a pulse through Current<IHaptics> (a phone's vibration, a controller's rumble)
// while the VIBRATION switch is on. It follows the events the sounds follow.
class GameHapticsService : public Engine::DI::IDisposableService {
public:
    struct PulseShape {
        float strength;
        float seconds;
    };

    GameHapticsService(AudioSettingsStorage& settings, GameSoundsService& sounds);
    GameHapticsService(const GameHapticsService&) = delete;
    GameHapticsService& operator=(const GameHapticsService&) = delete;

    void Dispose() override { _subscriptions.Dispose(); }

    // The pulse of an event, or none (strength 0).
    static PulseShape PulseOf(GameSound sound);

private:
    AudioSettingsStorage& _settings;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
