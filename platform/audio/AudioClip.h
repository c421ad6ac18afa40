#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

// A sound held as interleaved signed 16-bit PCM. A clip read from a file remembers its path.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);
    // A clip whose samples are made on first use (a synthesised sound that may never play, as in
    // a run without a sound device). `frames` is how many sample frames `make` will return.
    AudioClip(std::string name, size_t frames, int frequency, int channels, std::function<std::vector<int16_t>()> make);
    // The same, made a share at a time: each call of `makeSome` does part of the work and returns
    // true once `out` holds every sample (a long piece of music, made between frames).
    using PiecewiseMaker = std::function<bool(std::vector<int16_t>& out)>;
    AudioClip(std::string name, size_t frames, int frequency, int channels, PiecewiseMaker makeSome);

    // Reads a 16-bit PCM WAV file; the name is the file's stem. Throws DataError naming the file.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    // Decodes a WAV image (16-bit PCM only). Throws DataError with `what` in front of the reason.
    static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes,
                                              const std::string& what = "WAV data");

    const std::string& Name() const { return _name; }
    // Makes the samples first if need be (all at once).
    const std::vector<int16_t>& Samples() const;
    // Whether the samples are there without making anything.
    bool Made() const { return !_make; }
    // One share of the making (all of it for a clip not made piecewise); true once made.
    bool MakeSome() const;
    const std::filesystem::path& Path() const { return _path; }  // empty for a clip made in code
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    size_t SampleFrames() const { return _frames; }
    // Seconds.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(_frequency); }

    // 1 for a clip as made; above 1 for a copy played faster and higher (see WithPitch).
    float Pitch() const { return _pitch; }

    // The clip as a WAV file image, for backends that load sounds from memory.
    std::vector<uint8_t> EncodeWav() const;
    void WriteWav(const std::filesystem::path& path) const;

private:
    friend std::shared_ptr<const AudioClip> WithPitch(const std::shared_ptr<const AudioClip>& clip, float pitch);

    std::string _name;
    mutable std::vector<int16_t> _samples;
    mutable PiecewiseMaker _make;
    size_t _frames = 0;
    int _frequency;
    int _channels;
    std::filesystem::path _path;
    float _pitch = 1.0f;
    // Pitched copies made so far, by pitch in cents: a streak of pickups reuses them.
    mutable std::map<int, std::shared_ptr<const AudioClip>> _pitched;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// `clip` played `pitch` times faster, so higher by that ratio (2 is an octave) and shorter:
// resampled once, when it first plays, and kept with the clip. Every device plays it as it plays
// any clip. A pitch within a cent of 1, or a null clip, gives `clip` itself.
AudioClipPtr WithPitch(const AudioClipPtr& clip, float pitch);

}  // namespace Engine::Audio
