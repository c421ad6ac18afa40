#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/rx/Rx.h"

namespace Oskel {

class IAudioService {
public:
    virtual ~IAudioService() = default;
    // The music or sound group follows an on/off switch from now on (its current value at once).
    virtual void BindMusic(Engine::Rx::IReadOnlyReactiveProperty<bool>& musicProperty) = 0;
    virtual void BindSound(Engine::Rx::IReadOnlyReactiveProperty<bool>& soundProperty) = 0;
    virtual void PlayMusic(const Engine::Audio::AudioClipPtr& clip, float volume) = 0;
    virtual void PlaySound(const Engine::Audio::AudioClipPtr& clip, float volume) = 0;
};

}  // namespace Oskel
