/*
 * Puts the game's audio into the container in two steps. The component binds the audio service and
 * the switches that the scene data gives it through Fields, so both references must be set before
 * InstallBindings runs. InstallAudio then registers the component and asset types and declares the
 * sound and haptics services built on those bindings.
 */
#include "game/audio/AudioInstaller.h"
#include "platform/scene/Fields.h"

#include "framework/audio/AudioService.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/audio/GameHapticsService.h"
#include "game/audio/GameSoundsConfig.h"
#include "game/audio/GameSoundsService.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioMixerAsset.h"

namespace Varnik {

void AudioInstaller::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _audioService, _settings); }

void AudioInstaller::InstallBindings(Engine::DI::Container& c) {
    c.Bind<Oskel::AudioService, Oskel::IAudioService>(
        Oskel::RequiredField(_audioService, "AudioInstaller", "_audioService"));
    c.Bind<AudioSettingsStorage>(Oskel::RequiredField(_settings, "AudioInstaller", "_settings"));
}

void RegisterAudioComponents(Engine::ComponentRegistry& registry) {
    registry.Register<AudioInstaller>();
    registry.Register<AudioSettingsStorage>();
}

void RegisterAudioAssets(Engine::AssetRegistry& registry) { registry.Register<GameSoundsConfig>(); }

void InstallAudio(Oskel::Features& f) {
    f.Components(RegisterAudioComponents);
    f.Assets(RegisterAudioAssets);
    f.Assets(Engine::Audio::RegisterAudioAssets);
    // Built by a lambda because the constructor also takes the container itself, in which it looks
    // up its event sources with TryResolve.
    f.Service<GameSoundsService>()
        .Make<Oskel::AudioService, AudioSettingsStorage, GameSoundsConfig, Engine::DI::Container>(
            [](Oskel::AudioService& audio, AudioSettingsStorage& settings, GameSoundsConfig& config,
               const Engine::DI::Container& c) {
                return std::make_unique<GameSoundsService>(audio, settings, config, c);
            });
    // Depends on the sounds service because its constructor subscribes to that service's Happened
    // stream.
    f.Service<GameHapticsService>().Needs<AudioSettingsStorage, GameSoundsService>();
}

}  // namespace Varnik
