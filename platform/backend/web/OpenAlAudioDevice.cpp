#include "platform/backend/web/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int Voices = 32;

// Browsers hold a new audio context suspended until a user gesture; these are the events that
// count as one.
EM_JS(void, varnik_resume_audio_on_gesture, (), {
    var gestures = ["touchend", "pointerup", "mousedown", "keydown"];
    var resume = function() {
        var running = true;
        Object.keys(AL.contexts).forEach(function(id) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state !== "running") {
                running = false;
                context.audioCtx.resume();
            }
        });
        if (running) gestures.forEach(function(name) { document.removeEventListener(name, resume, true); });
    };
    gestures.forEach(function(name) { document.addEventListener(name, resume, true); });
    // For the browser tests: the state of the game's audio context ("suspended", "running").
    window.varnikAudioState = function() {
        var ids = Object.keys(AL.contexts);
        return ids.length && AL.contexts[ids[0]].audioCtx ? AL.contexts[ids[0]].audioCtx.state : "none";
    };
    // And where the last few hundred voices stood across the stereo field (-1 left, 1 right), as
    // Web Audio's panners had them when they started.
    window.varnikAudioPans = function() { return (window.varnikPans || []).slice(); };
    // And how many looping voices (the music) are playing now.
    window.varnikLoopsPlaying = function() {
        var ctx = AL.currentCtx;
        if (!ctx) return 0;
        return Object.keys(ctx.sources).filter(function(id) {
            var s = ctx.sources[id];
            return s && s.looping && s.state === 0x1012 /* AL_PLAYING */ && s.bufQueue.length > 0 && s.bufQueue[0].id !== 0;
        }).length;
    };
});

EM_JS(void, varnik_note_pan, (unsigned source), {
    var s = AL.currentCtx && AL.currentCtx.sources[source];
    if (!s || !s.panner || !s.panner.positionX) return;
    var pans = window.varnikPans = window.varnikPans || [];
    pans.push(s.panner.positionX.value);
    if (pans.length > 256) pans.shift();
});

}  // namespace

namespace Engine::Audio {

OpenAlAudioDevice::OpenAlAudioDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) throw std::runtime_error("cannot open audio: no Web Audio in this browser");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        throw std::runtime_error("cannot open audio: no audio context");
    }
    _device = device;
    _context = context;
    // Emscripten's OpenAL starts the listener with no orientation at all (forward and up both
    // zero), which turns every listener-relative position into the centre: face it down -z, up +y,
    // as OpenAL's own default has it, so that a pan to the side is heard to the side.
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    _sources.resize(Voices);
    alGenSources(Voices, _sources.data());
    _sourceVoices.assign(Voices, 0);
    varnik_resume_audio_on_gesture();
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context must outlast both.
    for (unsigned source : _sources) alSourceStop(source);
    alDeleteSources(ALsizei(_sources.size()), _sources.data());
    for (auto& [key, cached] : _buffers) alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClipPtr& clip) {
    if (auto it = _buffers.find(clip.get()); it != _buffers.end()) return it->second.buffer;
    const auto& samples = clip->Samples();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 1000 stored samples, both channels counted, make 2000.
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(int16_t)), clip->Frequency());
    _buffers.emplace(clip.get(), CachedBuffer{clip, buffer});
    return buffer;
}

bool OpenAlAudioDevice::MadeLater(const AudioClipPtr& clip) {
    // A few seconds of samples are made in a moment even on a slow phone.
    return !clip->Made() && clip->Length() > 4.0f;
}

void OpenAlAudioDevice::Preload(const AudioClipPtr& clip) {
    if (!clip || clip->SampleFrames() == 0) return;
    if (!MadeLater(clip)) {
        BufferFor(clip);
        return;
    }
    if (std::find(_toMake.begin(), _toMake.end(), clip) == _toMake.end()) _toMake.push_back(clip);
}

VoiceId OpenAlAudioDevice::Play(const AudioClipPtr& clip, float gain, bool loop, float pan) {
    if (!clip || clip->SampleFrames() == 0) return 0;
    // The first source that is neither playing nor held for a waiting voice; all busy: the sound
    // is dropped.
    for (size_t i = 0; i < _sources.size(); ++i) {
        if (_sourceVoices[i] && std::any_of(_waiting.begin(), _waiting.end(),
                                            [&](const Waiting& w) { return w.voice == _sourceVoices[i]; }))
            continue;
        ALint state = 0;
        alGetSourcei(_sources[i], AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) continue;
        const VoiceId id = _nextId++;
        _sourceVoices[i] = id;
        alSourcef(_sources[i], AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
        if (MadeLater(clip)) {
            _waiting.push_back({id, clip, loop, pan});
            // Its clip goes to the front of the queue.
            _toMake.erase(std::remove(_toMake.begin(), _toMake.end(), clip), _toMake.end());
            _toMake.insert(_toMake.begin(), clip);
        } else {
            Start(i, clip, gain, loop, pan);
        }
        return id;
    }
    return 0;
}

void OpenAlAudioDevice::Start(size_t index, const AudioClipPtr& clip, float gain, bool loop, float pan) {
    const ALuint source = _sources[index];
    alSourcei(source, AL_BUFFER, ALint(BufferFor(clip)));
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Relative to the listener, in front of it (-z), `pan` to the side.
    const float x = std::clamp(pan, -1.0f, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    alSourcePlay(source);
    varnik_note_pan(source);
}

bool OpenAlAudioDevice::MakeSome(float budget) {
    const auto begin = std::chrono::steady_clock::now();
    while (!_toMake.empty()) {
        const AudioClipPtr clip = _toMake.front();
        if (!clip->MakeSome()) {
            if (std::chrono::duration<float>(std::chrono::steady_clock::now() - begin).count() >= budget) return true;
            continue;
        }
        _toMake.erase(_toMake.begin());
        // Made: its waiting voices start, at the gain they were last given.
        for (auto it = _waiting.begin(); it != _waiting.end();) {
            if (it->clip != clip) {
                ++it;
                continue;
            }
            if (const int i = SourceOf(it->voice); i >= 0) {
                ALfloat gain = 1.0f;
                alGetSourcef(_sources[size_t(i)], AL_GAIN, &gain);
                Start(size_t(i), clip, gain, it->loop, it->pan);
            }
            it = _waiting.erase(it);
        }
        BufferFor(clip);
        if (std::chrono::duration<float>(std::chrono::steady_clock::now() - begin).count() >= budget) break;
    }
    return !_toMake.empty();
}

int OpenAlAudioDevice::SourceOf(VoiceId voice) const {
    // Unused slots hold 0, so searching for voice 0 would find one of them.
    if (!voice) return -1;
    auto it = std::find(_sourceVoices.begin(), _sourceVoices.end(), voice);
    return it == _sourceVoices.end() ? -1 : int(it - _sourceVoices.begin());
}

void OpenAlAudioDevice::SetGain(VoiceId voice, float gain) {
    if (int i = SourceOf(voice); i >= 0) alSourcef(_sources[size_t(i)], AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    // A waiting voice is forgotten; its clip is still made, for the next time it plays.
    std::erase_if(_waiting, [voice](const Waiting& w) { return w.voice == voice; });
    if (int i = SourceOf(voice); i >= 0) {
        alSourceStop(_sources[size_t(i)]);
        _sourceVoices[size_t(i)] = 0;
    }
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const int i = SourceOf(voice);
    if (i < 0) return false;
    for (const Waiting& w : _waiting)
        if (w.voice == voice) return true;
    ALint state = 0;
    alGetSourcei(_sources[size_t(i)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace Engine::Audio
