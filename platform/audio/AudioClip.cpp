/*
 * Holds 16-bit PCM sound, converts it to and from WAV images and builds resampled copies at other
 * pitches. A clip either starts with its samples or carries a maker that Samples runs to the end
 * through MakeSome; encoding and pitched copies fetch samples that way, so they set off the
 * making. The frame count is fixed at construction, so the length is known before samples exist.
 * Making and pitch caching change mutable members inside const calls without a lock, so callers
 * must not use one clip from two threads at once.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Exceptions.h"

namespace Engine::Audio {

namespace {

// WAV numbers are little-endian; shifting writes the low byte first whatever the host's byte
// order. 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
// The top byte is widened to unsigned before its shift, because a value of 128 or more shifted by
// 24 would not fit a signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : _name(std::move(name)), _samples(std::move(samples)), _frequency(frequency), _channels(channels) {
    // Samples must form whole frames: 8 samples in 2 channels are 4 frames, 7 are refused. The
    // channel test comes first so that the remainder never divides by zero.
    if (frequency <= 0 || channels <= 0 || _samples.size() % static_cast<size_t>(channels) != 0)
        throw InvalidOperationException("Bad audio clip format: " + _name);
    _frames = _samples.size() / static_cast<size_t>(channels);
}

// Wraps `make` as a maker that finishes in one call. An empty `make` is passed on as an empty
// maker, because a lambda wrapped around it would look valid and slip past the check in the next
// constructor.
AudioClip::AudioClip(std::string name, size_t frames, int frequency, int channels,
                     std::function<std::vector<int16_t>()> make)
    : AudioClip(std::move(name), frames, frequency, channels,
                make ? PiecewiseMaker([make = std::move(make)](std::vector<int16_t>& out) {
                    out = make();
                    return true;
                })
                     : PiecewiseMaker()) {}

AudioClip::AudioClip(std::string name, size_t frames, int frequency, int channels, PiecewiseMaker makeSome)
    : _name(std::move(name)), _make(std::move(makeSome)), _frames(frames), _frequency(frequency), _channels(channels) {
    if (frequency <= 0 || channels <= 0 || !_make) throw InvalidOperationException("Bad audio clip format: " + _name);
}

// An empty _make is the mark of a finished clip, so further calls return true at once.
bool AudioClip::MakeSome() const {
    if (!_make) return true;
    if (!_make(_samples)) return false;
    // Marks the clip as made and releases whatever the maker captured.
    _make = nullptr;
    // Holds the samples to the declared frame count: a short result is padded with silence, a long
    // one cut.
    _samples.resize(_frames * static_cast<size_t>(_channels));
    return true;
}

// Blocks until the last share is done. The reference points into the clip and lives no longer than
// it does.
const std::vector<int16_t>& AudioClip::Samples() const {
    while (!MakeSome()) {
    }
    return _samples;
}

std::vector<uint8_t> AudioClip::EncodeWav() const {
    const std::vector<int16_t>& samples = Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header, hence 36 of the 44 header bytes. 100 stereo
    // frames are 400 data bytes, giving 436 here.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(_channels));
    Put32(out, static_cast<uint32_t>(_frequency));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, static_cast<uint32_t>(_frequency * _channels * 2));
    Put16(out, static_cast<uint16_t>(_channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

void AudioClip::WriteWav(const std::filesystem::path& path) const {
    auto bytes = EncodeWav();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, since writing to a failed stream leaves it failed.
    if (!file) throw DataError(path.string() + ": cannot write the sound file");
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<uint8_t>& bytes,
                                              const std::string& what) {
    // Always throws; the return type only lets callers write `return fail(...)`.
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> { throw DataError(what + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    int channels = 0, frequency = 0, bits = 0, format = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    // Chunks may come in any order; unknown ones (LIST, fact) are skipped.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = Get32(chunk + 4);
        // Compares with the bytes left, which the loop condition keeps from going negative. Adding
        // size to `at` instead could wrap where size_t has 32 bits.
        if (size > bytes.size() - at - 8) return fail("truncated chunk");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = Get16(chunk + 8);
            channels = Get16(chunk + 10);
            frequency = static_cast<int>(Get32(chunk + 12));
            bits = Get16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Also refuses a file with no usable format chunk, as both values are then still 0.
    if (format != 1 || bits != 16) return fail("expected 16-bit PCM");
    if (channels <= 0 || frequency <= 0) return fail("bad format chunk");
    if (!data) return fail("no data chunk");
    std::vector<int16_t> samples(dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Get16(data + 2 * i));
    // Drops an incomplete last frame, which the constructor would reject: 7 stereo samples become
    // 6.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DataError(path.string() + ": cannot open the sound file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto clip = FromWav(path.stem().string(), bytes, path.string());
    // Set only here; clips decoded straight from memory keep an empty path.
    clip->_path = path;
    return clip;
}

AudioClipPtr WithPitch(const AudioClipPtr& clip, float pitch) {
    // Written as a negation so that NaN is turned away along with zero and negative pitches.
    if (!clip || !(pitch > 0.0f)) return clip;
    // Rounding to whole cents lets nearly equal pitches share a copy: 1.5 gives 702, while 1.0002
    // gives 0 and returns the clip itself.
    const int cents = static_cast<int>(std::lround(1200.0 * std::log2(static_cast<double>(pitch))));
    if (cents == 0) return clip;
    if (auto it = clip->_pitched.find(cents); it != clip->_pitched.end()) return it->second;
    // Rebuilt from the rounded cents, so the copy matches its cache key whichever pitch asked for
    // it first.
    const double ratio = std::exp2(cents / 1200.0);
    // Rounded up, and at least one frame: 1001 frames at ratio 2 become 501.
    const size_t frames =
        std::max<size_t>(1, static_cast<size_t>(std::ceil(static_cast<double>(clip->SampleFrames()) / ratio)));
    const int channels = clip->Channels();
    // The copy reads its source when first played; it holds it weakly, as the source keeps the copy.
    std::weak_ptr<const AudioClip> source = clip;
    auto pitched = std::make_shared<AudioClip>(
        clip->Name(), frames, clip->Frequency(), channels, [source, ratio, frames, channels] {
            std::vector<int16_t> out(frames * static_cast<size_t>(channels), 0);
            auto original = source.lock();
            // With the source gone, the copy is silence of the promised length.
            if (!original) return out;
            const std::vector<int16_t>& in = original->Samples();
            const size_t inFrames = original->SampleFrames();
            for (size_t i = 0; i < frames; ++i) {
                // Linear interpolation between the two neighbouring source frames.
                const double at = static_cast<double>(i) * ratio;
                const size_t a = static_cast<size_t>(at);
                // Leaves the remaining frames silent. It also covers an empty source, before
                // inFrames - 1 could wrap.
                if (a >= inFrames) break;
                const size_t b = std::min(a + 1, inFrames - 1);
                const double t = at - static_cast<double>(a);
                for (int c = 0; c < channels; ++c) {
                    // At ratio 1.5, output frame 1 falls at 1.5, the even mix of source frames 1
                    // and 2. A mix lies between its two inputs, so it fits 16 bits.
                    const double v = (1.0 - t) * in[a * channels + c] + t * in[b * channels + c];
                    out[i * channels + c] = static_cast<int16_t>(std::lround(v));
                }
            }
            return out;
        });
    // Relative to the clip passed in, even if that is itself a pitched copy.
    pitched->_pitch = static_cast<float>(ratio);
    clip->_pitched.emplace(cents, pitched);
    return pitched;
}

}  // namespace Engine::Audio
