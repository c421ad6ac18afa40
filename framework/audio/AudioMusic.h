/*
 * Pairs a music clip with its volume as serializable data; it keeps no playback state, so one
 * instance can be played repeatedly and through different services.
 */
#pragma once
#include "framework/audio/IAudioService.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/scene/Fields.h"

namespace Oskel {

// A designer's music track with its volume, played through a service.
class AudioMusic : public Engine::Serializable {
public:
    AudioMusic() = default;
    AudioMusic(Engine::Audio::AudioClipPtr musicClip, float volume)
        : _musicClip(std::move(musicClip)), _volume(volume) {}

    // A null clip is passed on as it is; HasClip lets the caller rule that out first.
    void Play(IAudioService& audioService) const { audioService.PlayMusic(_musicClip, _volume); }

    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _musicClip, _volume); }
    bool HasClip() const { return _musicClip != nullptr; }
    const Engine::Audio::AudioClipPtr& Clip() const { return _musicClip; }

private:
    Engine::Audio::AudioClipPtr _musicClip;
    float _volume = 1.0f;  // 0 to 1
};

}  // namespace Oskel
