/*
 * Simulates playback by bookkeeping: Play adds a live voice and a lasting history record under one
 * id, and Advance moves the voices along and drops those that have ended. Stopping a voice leaves
 * its record.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

VoiceId SilentAudioDevice::Play(const AudioClipPtr& clip, float gain, bool loop, float pan) {
    if (!clip) return 0;
    // Ids count up from 1, which keeps 0 free to mean no voice.
    VoiceId id = _nextId++;
    _voices.push_back({id, clip, gain, loop, 0.0f});
    _history.push_back({id, clip->Name(), gain, loop, std::clamp(pan, -1.0f, 1.0f), clip->Pitch()});
    return id;
}

void SilentAudioDevice::SetGain(VoiceId voice, float gain) {
    for (Voice& v : _voices)
        if (v.id == voice) v.gain = gain;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void SilentAudioDevice::Advance(float seconds) {
    for (Voice& v : _voices) {
        v.position += seconds;
        const float length = v.clip->Length();
        // A 2 s loop at 1.9 s, advanced by 0.3 s, goes on at 0.2 s. The length test avoids fmod by
        // zero, which gives NaN.
        if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    }
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= v.clip->Length(); });
}

}  // namespace Engine::Audio
