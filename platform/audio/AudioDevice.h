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
    // Starts `clip` from its beginning; a looping voice runs until stopped. `pan` places it from
    // -1 (all left) through 0 (centre, as the clip is) to 1 (all right).
    virtual VoiceId Play(const AudioClipPtr& clip, float gain, bool loop, float pan = 0.0f) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // Unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Gets `clip` ready to play at once (made, converted, uploaded), for a long clip that is
    // needed later, at a moment when a pause does not show.
    virtual void Preload(const AudioClipPtr& clip) { (void)clip; }
};

}  // namespace Engine::Audio
