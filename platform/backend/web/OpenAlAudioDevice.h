#pragma once
#include <map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace Engine::Audio {

// Plays through the browser's Web Audio, by way of emscripten's OpenAL: one buffer per clip (made
// the first time it plays), a fixed set of sources as the voices. A voice is panned by placing its
// source on a circle of radius 1 around the listener (Web Audio's equal-power panner; at the
// reference distance nothing is lost to distance). A pitched clip is a resampled copy, as on the
// desktop. A page may start sound only
// after the player touched it, so the device resumes its audio context on the first touch, click
// or key; what plays before that is silent, not an error.
class OpenAlAudioDevice final : public IAudioDevice {
public:
    // Throws std::runtime_error when the browser has no Web Audio.
    OpenAlAudioDevice();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId Play(const AudioClipPtr& clip, float gain, bool loop, float pan = 0.0f) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Preload(const AudioClipPtr& clip) override {
        if (clip && clip->SampleFrames() > 0) BufferFor(clip);
    }

private:
    int SourceOf(VoiceId voice) const;
    unsigned BufferFor(const AudioClipPtr& clip);

    struct CachedBuffer {
        AudioClipPtr clip;  // held so the address key is never reused for another clip
        unsigned buffer;
    };

    void* _device = nullptr;
    void* _context = nullptr;
    std::vector<unsigned> _sources;
    std::vector<VoiceId> _sourceVoices;
    std::map<const AudioClip*, CachedBuffer> _buffers;
    VoiceId _nextId = 1;
};

}  // namespace Engine::Audio
