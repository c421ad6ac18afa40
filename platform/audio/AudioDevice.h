#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Engine::Audio {

// One playing sound on a device; 0 is no voice.
using VoiceId = uint64_t;

// What a backend plays sounds through, installed as Current<IAudioDevice>. Gains are linear
// factors (source volume times mixer group gain), already worked out by the caller.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts `clip` from its beginning; a looping voice runs until stopped.
    virtual VoiceId Play(const AudioClipPtr& clip, float gain, bool loop) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // Unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace Engine::Audio
