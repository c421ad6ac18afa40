#pragma once
#include "game/audio/GameSoundsConfig.h"
#include "platform/di/Container.h"
#include "platform/rx/Rx.h"

namespace Oskel {
class IAudioService;
}

namespace Varnik {

class AudioSettingsStorage;

// Gives every game event its sound from the sound table, plays the music, and makes the audio
// service follow the player's switches. It only listens: no rule of the game waits on a sound.
class GameSoundsService : public Engine::DI::IInitializable, public Engine::DI::IDisposableService {
public:
    // Listens from construction, ahead of the services that handle the same events, so that it
    // sees a gate before passing it switches it off. Services missing from the container are
    // simply not listened to.
    GameSoundsService(Oskel::IAudioService& audio, AudioSettingsStorage& settings, const GameSoundsConfig& config,
                      const Engine::DI::Container& container);
    GameSoundsService(const GameSoundsService&) = delete;
    GameSoundsService& operator=(const GameSoundsService&) = delete;

    // Loads the switches, binds them and starts the music.
    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    void Play(GameSound sound);

private:
    Oskel::IAudioService& _audio;
    AudioSettingsStorage& _settings;
    const GameSoundsConfig& _config;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
