/*
 * Plays one replaceable main voice and a list of overlapping one-shots on the installed device.
 * Voices start at a gain worked out from volume, mute and mixer group; the setters and the mixer's
 * change signal then lead to ApplyGain, which pushes the new gain to the voices still held. The
 * device is looked up at each call rather than stored, and without one nothing starts.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"

namespace Engine::Audio {

namespace {
IAudioDevice* Device() { return Current<IAudioDevice>::Get(); }
}  // namespace

AudioSource::~AudioSource() {
    // The subscription's callback holds a bare `this`, so it must end before the object does.
    if (_mixerSubscription) _mixerSubscription->Dispose();
    Stop();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, std::string group) {
    // Checked before anything changes: a throw leaves the old routing in place.
    if (mixer && !group.empty() && !mixer->HasGroup(group))
        throw InvalidOperationException("The mixer has no group " + group);
    if (_mixerSubscription) _mixerSubscription->Dispose();
    _mixerSubscription = nullptr;
    _mixer = std::move(mixer);
    _group = _mixer ? std::move(group) : std::string();
    if (_mixer) _mixerSubscription = _mixer->Changed().Subscribe([this](const Rx::Unit&) { ApplyGain(); });
    ApplyGain();
}

float AudioSource::CurrentGain() const {
    if (_mute) return 0.0f;
    return _volume * (_mixer ? _mixer->GroupGain(_group) : 1.0f);
}

// A source without an owner has no active state to respect, so a device is enough for it.
bool AudioSource::CanPlay() const { return Device() && (!HasOwner() || IsActiveAndEnabled()); }

void AudioSource::Play() {
    IAudioDevice* device = Device();
    if (device && _voice) device->Stop(_voice);
    // The old voice is forgotten even if no new one can start: Play without a clip, or on a
    // disabled source, leaves the main voice silent.
    _voice = 0;
    if (!_clip || !CanPlay()) return;
    _voice = device->Play(_clip, CurrentGain(), _loop);
}

void AudioSource::Stop() {
    IAudioDevice* device = Device();
    if (device) {
        if (_voice) device->Stop(_voice);
        for (const OneShot& shot : _oneShots) device->Stop(shot.id);
    }
    _voice = 0;
    _oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale, float pan, float pitch) {
    if (!clip || !CanPlay()) return;
    IAudioDevice* device = Device();
    // Finished one-shots are dropped here, before a new one is added, so the list does not grow
    // with every sound played.
    std::erase_if(_oneShots, [device](const OneShot& shot) { return !device->IsPlaying(shot.id); });
    VoiceId id = device->Play(WithPitch(clip, pitch), CurrentGain() * volumeScale, false, std::clamp(pan, -1.0f, 1.0f));
    if (id) _oneShots.push_back({id, volumeScale});
}

bool AudioSource::IsPlaying() const {
    IAudioDevice* device = Device();
    return device && _voice && device->IsPlaying(_voice);
}

void AudioSource::ApplyGain() {
    IAudioDevice* device = Device();
    if (!device) return;
    const float gain = CurrentGain();
    if (_voice) device->SetGain(_voice, gain);
    // Each one-shot keeps its own scale: at 0.5, a source gain going from 0.8 to 0.4 takes the
    // shot from 0.4 to 0.2.
    for (const OneShot& shot : _oneShots) device->SetGain(shot.id, gain * shot.scale);
}

void AudioSource::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, _clip, _volume, _loop, _mute);
    // The group only: the mixer comes from whoever owns the source (an audio service).
    v.Field("_output", _group);
}

}  // namespace Engine::Audio
