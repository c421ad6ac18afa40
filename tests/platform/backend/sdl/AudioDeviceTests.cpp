#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/backend/sdl/audio/SdlAudioDevice.h"

namespace {

// SDL's disk driver writes the mix to a file: what the mixer played can be heard back.
TEST(SdlAudioDevice, PlaysGeneratedClipsThroughTheMixerAtTheirGain) {
    const auto path =
        std::filesystem::temp_directory_path() / ("varnik_audio_mix_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(path);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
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
        for (int i = 0; i < 100 && device.IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(device.IsPlaying(voice));  // the 0.12 s pop ended
        EXPECT_TRUE(device.IsPlaying(muted));   // the loop goes on
        device.Stop(muted);
        EXPECT_FALSE(device.IsPlaying(muted));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t sample = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (std::abs(sample) > 1000) ++loud;
    }
    EXPECT_GT(loud, 100u) << "the pop was not heard in the mix";
    std::filesystem::remove(path);
}

// The pop played once at each pan, alone in the mix: the energy of each channel.
struct ChannelEnergy {
    double left = 0, right = 0;
};

ChannelEnergy HearPanned(float pan) {
    // One file per test process: other runs of the suite may share the temporary folder.
    const auto path =
        std::filesystem::temp_directory_path() / ("varnik_audio_pan_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(path);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        Engine::Audio::SdlAudioDevice device("disk");
        auto voice = device.Play(Engine::Audio::GeneratedClips::Pop(), 1.0f, false, pan);
        for (int i = 0; i < 100 && device.IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(device.IsPlaying(voice));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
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
