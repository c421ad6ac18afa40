#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/backend/sdl/audio/SdlAudioDevice.h"

namespace {

// SDL's disk driver writes the mix to a file (one per test process: other runs of the suite may
// share the temporary folder): what the mixer played can be heard back. Open devices after it.
class DiskMix {
public:
    explicit DiskMix(const std::string& name)
        : _path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".raw")) {
        std::filesystem::remove(_path);
        setenv("SDL_DISKAUDIOFILE", _path.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    ~DiskMix() {
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::filesystem::remove(_path);
    }
    bool Started() const { return std::filesystem::exists(_path); }
    // After the device has closed: the mix as bytes, interleaved 16-bit stereo.
    std::vector<char> Bytes() const {
        std::ifstream in(_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _path;
};

TEST(SdlAudioDevice, PlaysGeneratedClipsThroughTheMixerAtTheirGain) {
    DiskMix mix("varnik_audio_mix");
    {
        Engine::Audio::SdlAudioDevice device("disk");
        EXPECT_EQ(device.Driver(), "disk");
        EXPECT_EQ(device.Frequency(), 44100);
        EXPECT_EQ(device.OutputChannels(), 2);
        auto pop = Engine::Audio::GeneratedClips::Pop();
        auto voice = device.Play(pop, Engine::Audio::AudioMixer::DecibelsToGain(0.0f), false);
        EXPECT_TRUE(device.IsPlaying(voice));
        // A muted voice plays too, silently: a switch back on must not restart the music.
        auto muted =
            device.Play(Engine::Audio::GeneratedClips::MusicLoop(),
                        Engine::Audio::AudioMixer::DecibelsToGain(Engine::Audio::AudioMixer::SilentDecibels), true);
        EXPECT_TRUE(device.IsPlaying(muted));
        for (int i = 0; i < 500 && device.IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(device.IsPlaying(voice));  // the 0.12 s pop ended
        EXPECT_TRUE(device.IsPlaying(muted));   // the loop goes on
        device.Stop(muted);
        EXPECT_FALSE(device.IsPlaying(muted));
    }
    const std::vector<char> bytes = mix.Bytes();
    ASSERT_GT(bytes.size(), 1000u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t sample = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (std::abs(sample) > 1000) ++loud;
    }
    EXPECT_GT(loud, 100u) << "the pop was not heard in the mix";
}

// Music is made on the device's worker: the caller's frame never waits for a minute of synthesis.
// A clip whose making the test holds back shows it: Play returns while it is being made, the
// voice counts as playing and takes its gain meanwhile, and it is heard once made; a voice
// stopped before then never sounds.
TEST(SdlAudioDevice, LongClipsAreMadeOffTheCallersThreadAndStartWhenReady) {
    DiskMix mix("varnik_audio_late");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Where the clips were made; a device that made them here would wait out the hold first.
    auto madeOn = std::make_shared<std::vector<std::thread::id>>();
    auto held = [released, madeOn](double frequency) {
        constexpr int rate = 22050;
        constexpr size_t frames = size_t(3 * rate);  // longer than the device makes at once
        auto tone = [released, madeOn, frequency] {
            released.wait_for(std::chrono::seconds(2));
            madeOn->push_back(std::this_thread::get_id());
            std::vector<int16_t> samples(frames);
            for (size_t i = 0; i < frames; ++i)
                samples[i] = int16_t(12000.0 * std::sin(6.283185307 * frequency * double(i) / rate));
            return samples;
        };
        return std::make_shared<Engine::Audio::AudioClip>("held", frames, rate, 1, tone);
    };
    auto stopped = held(440.0), played = held(660.0);
    ASSERT_GT(played->Length(), Engine::Audio::SdlAudioDevice::BackgroundSeconds);
    {
        Engine::Audio::SdlAudioDevice device("disk");
        const auto early = device.Play(stopped, 1.0f, true);
        const auto voice = device.Play(played, 0.0f, true);  // returns with the clip not made
        EXPECT_NE(voice, 0u);
        EXPECT_TRUE(device.IsPlaying(early));
        EXPECT_TRUE(device.IsPlaying(voice));
        device.Stop(early);
        EXPECT_FALSE(device.IsPlaying(early));
        device.SetGain(voice, 1.0f);
        release.set_value();
        // Made, converted and started on the worker; still the same voice.
        for (int i = 0; i < 200 && !mix.Started(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(device.IsPlaying(voice));
        device.Stop(voice);
        EXPECT_FALSE(device.IsPlaying(voice));
    }
    ASSERT_FALSE(madeOn->empty());
    for (std::thread::id id : *madeOn)
        EXPECT_NE(id, std::this_thread::get_id()) << "a long clip was made by its caller";
    const std::vector<char> bytes = mix.Bytes();
    // The left channel: the 660 Hz tone at full gain, never with the stopped 440 Hz one on top
    // (the two together pass the one tone's peak).
    int peak = 0;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        peak = std::max(peak, std::abs(int(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)))));
    EXPECT_GT(peak, 9000) << "the late clip was not heard at its gain";
    EXPECT_LT(peak, 14000) << "the stopped clip played along";
}

// The pop played once at each pan, alone in the mix: the energy of each channel.
struct ChannelEnergy {
    double left = 0, right = 0;
};

ChannelEnergy HearPanned(float pan) {
    DiskMix mix("varnik_audio_pan");
    {
        Engine::Audio::SdlAudioDevice device("disk");
        auto voice = device.Play(Engine::Audio::GeneratedClips::Pop(), 1.0f, false, pan);
        // Up to five seconds: on a loaded machine the disk device may fall behind the clock.
        for (int i = 0; i < 500 && device.IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(device.IsPlaying(voice));
    }
    const std::vector<char> bytes = mix.Bytes();
    ChannelEnergy e;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const double l = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        const double r = int16_t(uint8_t(bytes[i + 2]) | (uint8_t(bytes[i + 3]) << 8));
        e.left += l * l;
        e.right += r * r;
    }
    return e;
}

TEST(SdlAudioDevice, PanMovesASoundBetweenTheChannelsAndTheCentreKeepsItsLevel) {
    const ChannelEnergy centre = HearPanned(0.0f);
    ASSERT_GT(centre.left, 0.0);
    EXPECT_NEAR(centre.right / centre.left, 1.0, 0.01) << "a centred sound differs between the channels";
    struct Case {
        float pan;
        double left, right;  // each channel's energy against the centred sound's, within 10 %
    };
    // A balance: the near side keeps the full level, the far side's gain falls to 1 - |pan|.
    for (Case c : {Case{-1.0f, 1.0, 0.0}, Case{-0.6f, 1.0, 0.16}, Case{0.5f, 0.25, 1.0}, Case{1.0f, 0.0, 1.0}}) {
        const ChannelEnergy e = HearPanned(c.pan);
        EXPECT_NEAR(e.left / centre.left, c.left, 0.1)
            << "pan " << c.pan << ", left energy " << e.left << " against " << centre.left;
        EXPECT_NEAR(e.right / centre.right, c.right, 0.1)
            << "pan " << c.pan << ", right energy " << e.right << " against " << centre.right;
    }
}

}  // namespace
