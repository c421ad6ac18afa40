#pragma once
#include <map>
#include <memory>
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
//
// A long clip not made yet (a piece of music) is not made the moment it is asked for: that would
// hold a slower phone's page for most of a second. Its voice waits, holding its source, while
// MakeSome makes the clip a share at a time between frames, and starts once it is made; until
// then it counts as playing. Preload queues a clip the same way.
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
    void Preload(const AudioClipPtr& clip) override;
    // Makes waiting clips for about `budget` seconds (one share at least); the frame loop calls
    // it once a frame. Returns whether anything is still waiting.
    bool MakeSome(float budget);

private:
    int SourceOf(VoiceId voice) const;
    unsigned BufferFor(const AudioClipPtr& clip);
    void Start(size_t index, const AudioClipPtr& clip, float gain, bool loop, float pan);
    // Made at once (short) or a share at a time (long, not made yet).
    static bool MadeLater(const AudioClipPtr& clip);

    // A voice whose clip is being made: its source is held, not playing.
    struct Waiting {
        VoiceId voice;
        AudioClipPtr clip;
        bool loop;
        float pan;
    };
    std::vector<Waiting> _waiting;
    std::vector<AudioClipPtr> _toMake;  // in the order asked for; the waiting voices' clips first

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
