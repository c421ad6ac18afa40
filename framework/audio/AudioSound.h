#pragma once
#include <vector>

#include "framework/audio/IAudioService.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace Oskel {

// Interchangeable effects: each Play picks one clip and a volume at random, from Current<Random>.
struct AudioSound : public Engine::Serializable {
    AudioSound() = default;
    AudioSound(std::vector<Engine::Audio::AudioClipPtr> clips, Engine::Vector2 minMaxVolume)
        : _clips(std::move(clips)), _minMaxVolume(minMaxVolume) {}

    // Nothing, and no random draw, when there are no clips. The clip is drawn before the volume.
    void Play(IAudioService& audioService) const;
    // The same draws, played at `pan` and `pitch` (see IAudioService::PlaySoundAt).
    void Play(IAudioService& audioService, float pan, float pitch) const;

    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _clips, _minMaxVolume); }

    std::vector<Engine::Audio::AudioClipPtr> _clips;
    Engine::Vector2 _minMaxVolume{1.0f, 1.0f};  // smallest and largest volume
};

}  // namespace Oskel
