#pragma once
#include <memory>
#include <string>

#include "framework/audio/IAudioService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerAsset.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace Oskel {

// Music on one source, overlapping effects on another, and the two mixer groups switched fully
// on (0 dB) or off (-80 dB) by two bool properties, typically persisted settings.
class AudioService : public Engine::Component, public IAudioService {
public:
    AudioService() = default;

    // Each switch keeps one subscription; binding again ends the previous one. The service does
    // not end them when destroyed (their owners outlive it), but a destroyed service ignores them.
    void BindMusic(Engine::Rx::IReadOnlyReactiveProperty<bool>& musicProperty) override;
    void BindSound(Engine::Rx::IReadOnlyReactiveProperty<bool>& soundProperty) override;
    // Restarts the music source with `clip` from its beginning.
    void PlayMusic(const Engine::Audio::AudioClipPtr& clip, float volume) override;
    // One shot on the sound source, over what already plays.
    void PlaySound(const Engine::Audio::AudioClipPtr& clip, float volume) override;
    void PlaySoundAt(const Engine::Audio::AudioClipPtr& clip, float volume, float pan, float pitch) override;

    // For scenes built in code; scene data sets the sources by reference.
    void SetSources(Engine::Audio::AudioSource* musicSource, Engine::Audio::AudioSource* soundSource) {
        _musicSource = musicSource;
        _soundSource = soundSource;
    }

    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, mixer, _musicSource, _soundSource); }
    // Routes both sources through the mixer, each to the group its data names.
    void Awake() override;

    // An asset, not a scene object: scene data names its file.
    std::shared_ptr<Engine::Audio::AudioMixer> mixer;

private:
    void ToggleMusic(bool isOn);
    void ToggleSound(bool isOn);
    Engine::Rx::DisposablePtr Follow(Engine::Rx::IReadOnlyReactiveProperty<bool>& property,
                                     void (AudioService::*toggle)(bool));

    Engine::Ref<Engine::Audio::AudioSource> _musicSource;
    Engine::Ref<Engine::Audio::AudioSource> _soundSource;
    Engine::Rx::DisposablePtr _musicDisposable;
    Engine::Rx::DisposablePtr _soundDisposable;
    std::string _musicVolumeID = "MusicVolume";
    std::string _soundVolumeID = "SoundVolume";
};

}  // namespace Oskel
