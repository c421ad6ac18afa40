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
    // An effect placed on the stereo field, `pan` from -1 (left) to 1 (right), and played `pitch`
    // times faster (2 is an octave up). A service that cannot place sounds plays it as PlaySound.
    virtual void PlaySoundAt(const Engine::Audio::AudioClipPtr& clip, float volume, float pan, float pitch) {
        (void)pan;
        (void)pitch;
        PlaySound(clip, volume);
    }
};

}  // namespace Oskel
