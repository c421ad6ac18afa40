#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

// A sound held as interleaved signed 16-bit PCM. A clip read from a file remembers its path.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);

    // Reads a 16-bit PCM WAV file; the name is the file's stem. Throws DataError naming the file.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    // Decodes a WAV image (16-bit PCM only). Throws DataError with `what` in front of the reason.
    static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes,
                                              const std::string& what = "WAV data");

    const std::string& Name() const { return _name; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    const std::filesystem::path& Path() const { return _path; }  // empty for a clip made in code
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    size_t SampleFrames() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(_frequency); }

    // The clip as a WAV file image, for backends that load sounds from memory.
    std::vector<uint8_t> EncodeWav() const;
    void WriteWav(const std::filesystem::path& path) const;

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _frequency;
    int _channels;
    std::filesystem::path _path;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine::Audio
