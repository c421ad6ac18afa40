/*
 * Carries two on/off switches and the play requests to a pair of audio sources and their mixer. A
 * bound property reaches its toggle through Follow, and the toggle writes a level to the mixer,
 * while play calls go straight to a source. Switching music off therefore changes only the mixer
 * and does not stop the source. A missing source or mixer turns the matching call into a no-op.
 */
#include "framework/audio/AudioService.h"

namespace Oskel {

namespace {
constexpr float OnDecibels = 0.0f;
constexpr float OffDecibels = -80.0f;
}  // namespace

Engine::Rx::DisposablePtr AudioService::Follow(Engine::Rx::IReadOnlyReactiveProperty<bool>& property,
                                               void (AudioService::*toggle)(bool)) {
    // The switch may outlive the service: the handle tells a late value that nobody listens.
    Engine::Ref<AudioService> self(this);
    return property.Subscribe([self, toggle](const bool& isOn) {
        if (AudioService* service = self.Get()) (service->*toggle)(isOn);
    });
}

void AudioService::Awake() {
    // SetOutput takes the mixer and the group together, so each source's own group is read back
    // and passed in unchanged.
    for (Engine::Audio::AudioSource* source : {_musicSource.Get(), _soundSource.Get()})
        if (source) source->SetOutput(mixer, source->OutputGroup());
}

void AudioService::BindMusic(Engine::Rx::IReadOnlyReactiveProperty<bool>& musicProperty) {
    // The old subscription ends first, so two properties never drive the same mixer parameter.
    // Subscribing delivers the current value at once, so the mixer must already be set or that
    // value is dropped.
    if (_musicDisposable) _musicDisposable->Dispose();
    _musicDisposable = nullptr;
    _musicDisposable = Follow(musicProperty, &AudioService::ToggleMusic);
}

void AudioService::BindSound(Engine::Rx::IReadOnlyReactiveProperty<bool>& soundProperty) {
    if (_soundDisposable) _soundDisposable->Dispose();
    _soundDisposable = nullptr;
    _soundDisposable = Follow(soundProperty, &AudioService::ToggleSound);
}

void AudioService::ToggleMusic(bool isOn) {
    if (mixer) mixer->SetFloat(_musicVolumeID, isOn ? OnDecibels : OffDecibels);
}

void AudioService::ToggleSound(bool isOn) {
    if (mixer) mixer->SetFloat(_soundVolumeID, isOn ? OnDecibels : OffDecibels);
}

void AudioService::PlayMusic(const Engine::Audio::AudioClipPtr& clip, float volume) {
    if (!_musicSource) return;
    Engine::Audio::AudioSource& source = *_musicSource;
    source.Stop();
    source.SetClip(clip);
    // Set before Play, so the new track does not start at the previous one's volume.
    source.SetVolume(volume);
    source.Play();
}

void AudioService::PlaySound(const Engine::Audio::AudioClipPtr& clip, float volume) {
    if (_soundSource) _soundSource->PlayOneShot(clip, volume);
}

void AudioService::PlaySoundAt(const Engine::Audio::AudioClipPtr& clip, float volume, float pan, float pitch) {
    if (_soundSource) _soundSource->PlayOneShot(clip, volume, pan, pitch);
}

}  // namespace Oskel
