#include "game/audio/GameHapticsService.h"

#include "game/audio/AudioSettingsStorage.h"
#include "game/audio/GameSoundsService.h"
#include "platform/core/Current.h"
#include "platform/haptics/Haptics.h"

namespace Varnik {

GameHapticsService::PulseShape GameHapticsService::PulseOf(GameSound sound) {
    switch (sound) {
    case GameSound::SawHit: return {1.0f, 0.18f};            // a knock back: the hardest
    case GameSound::SawShattered: return {1.0f, 0.3f};       // and a saw that breaks on the third
    case GameSound::FinalToothBroken: return {0.9f, 0.25f};  // the level's big moment
    case GameSound::GateUp:
    case GameSound::GateDown: return {0.45f, 0.05f};  // a tick as the gate goes by
    case GameSound::UpgradeBought: return {0.6f, 0.06f};
    default: return {0.0f, 0.0f};
    }
}

GameHapticsService::GameHapticsService(AudioSettingsStorage& settings, GameSoundsService& sounds)
    : _settings(settings) {
    _subscriptions.Add(sounds.Happened.Subscribe([this](const GameSound& sound) {
        const PulseShape pulse = PulseOf(sound);
        if (pulse.strength <= 0.0f || !_settings.Vibration.Value()) return;
        auto* haptics = Engine::Current<Engine::Haptics::IHaptics>::Get();
        if (haptics && haptics->Available()) haptics->Pulse(pulse.strength, pulse.seconds);
    }));
}

}  // namespace Varnik
