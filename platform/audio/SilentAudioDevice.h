#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace Engine::Audio {

// The headless device: plays nothing aloud but keeps what was played, and with what gain, so
// that a test or a run log can check the sound. Time moves only through Advance, which the
// runtime calls with each frame's unscaled step (sound ignores the game's time scale).
class SilentAudioDevice final : public IAudioDevice {
public:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float gain = 0;  // the current gain, following SetGain
        bool loop = false;
        float position = 0;  // seconds into the clip
    };
    // One entry per Play, with the gain it started at.
    struct PlayRecord {
        VoiceId id = 0;
        std::string clip;
        float gain = 0;
        bool loop = false;
        float pan = 0;
        float pitch = 1;  // the clip's
    };

    VoiceId Play(const AudioClipPtr& clip, float gain, bool loop, float pan = 0.0f) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return Find(voice) != nullptr; }

    // Ends the voices that reach the end of a non-looping clip; looping voices wrap around.
    void Advance(float seconds);

    const std::vector<PlayRecord>& History() const { return _history; }
    void ClearHistory() { _history.clear(); }
    // Voices now playing, oldest first.
    const std::vector<Voice>& Voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;

private:
    std::vector<Voice> _voices;
    std::vector<PlayRecord> _history;
    VoiceId _nextId = 1;
};

}  // namespace Engine::Audio
