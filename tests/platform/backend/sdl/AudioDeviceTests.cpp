#include <gtest/gtest.h>
#include <stdlib.h>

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
    const auto path = std::filesystem::temp_directory_path() / "varnik_audio_mix.raw";
    std::filesystem::remove(path);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        Engine::Audio::SdlAudioDevice device("disk");
        EXPECT_EQ(device.Driver(), "disk");
        auto pop = Engine::Audio::GeneratedClips::Pop();
        auto voice = device.Play(pop, Engine::Audio::AudioMixer::DecibelsToGain(0.0f), false);
        EXPECT_TRUE(device.IsPlaying(voice));
        // A muted voice plays too, silently: a switch back on must not restart the music.
        auto muted = device.Play(Engine::Audio::GeneratedClips::MusicLoop(),
                                 Engine::Audio::AudioMixer::DecibelsToGain(Engine::Audio::AudioMixer::SilentDecibels),
                                 true);
        EXPECT_TRUE(device.IsPlaying(muted));
        for (int i = 0; i < 100 && device.IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

}  // namespace
