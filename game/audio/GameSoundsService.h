#pragma once
#include "game/audio/GameSoundsConfig.h"
#include "game/audio/PickupStreak.h"
#include "game/level/GameFlowState.h"
#include "platform/core/Math.h"
#include "platform/di/Container.h"
#include "platform/rx/Rx.h"

namespace Oskel {
class IAudioService;
}

namespace Varnik {

class AudioSettingsStorage;
class CharacterContainerService;
class ToothPasteProps;
class ToothPastePropsTrigger;

// Gives every game event its sound from the sound table, plays the menu's music and the run's,
// and makes the audio service follow the player's switches. An effect sounds from where it
// happens on the screen (through the main camera; the UI's sounds from the centre), and a row of
// paste pickups climbs in pitch until a strip is missed. It only listens: no rule of the game
// waits on a sound.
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

    // From the centre.
    void Play(GameSound sound);
    // From where `world` shows on the screen.
    void PlayAt(GameSound sound, const Engine::Vector3& world);
    // -1 at the screen's left edge to 1 at its right, times the table's pan width; 0 without a
    // main camera.
    float PanOf(const Engine::Vector3& world) const;

    // A strip eaten by the tube at `tube`: the pickup, from the strip, at its place in the row.
    void PlayPickup(ToothPasteProps& strip, const Engine::Vector3& tube);

    // Every game event as it is heard (muted or not), for feedback that follows the same events.
    Engine::Rx::Subject<GameSound> Happened;

private:
    void OnPasteEaten(ToothPastePropsTrigger& trigger);
    void FollowFlow(GameFlowState state);
    Engine::Vector3 TubePosition() const;

    Oskel::IAudioService& _audio;
    AudioSettingsStorage& _settings;
    const GameSoundsConfig& _config;
    IGameFlowStateProvider* _flow = nullptr;
    CharacterContainerService* _character = nullptr;
    GameFlowState _lastState = GameFlowState::Init;
    const Oskel::AudioMusic* _playingMusic = nullptr;
    PickupStreak _streak;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
