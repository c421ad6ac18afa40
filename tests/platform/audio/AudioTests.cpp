/*
 * Exercises mixer gains, audio sources and clips without real sound output. A source combines its
 * volume, mute flag and mixer group into a gain and starts voices on the current device; the
 * silent device keeps the voices still playing and a history of those started, and its time moves
 * only when a test advances it. Clip tests write generated sounds as WAV files, read them back and
 * check the samples themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/Scene.h"

using namespace Engine;
using namespace Engine::Audio;

namespace {

// One channel at 1000 Hz: `seconds` long, quiet but not silent.
AudioClipPtr Tone(const char* name, float seconds) {
    // At 1000 Hz the sample count is the length in milliseconds: 0.5 s gives 500 samples.
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100), 1000, 1);
}

TEST(AudioMixerTest, DecibelsBecomeLinearGainWithMinus80AsSilence) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB/20): -20 dB gives 0.1 and 20 dB gives 10. From -80 dB downwards the result is
    // zero instead.
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{20, 10}, Case{-80, 0}, Case{-120, 0}})
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    // Just above the floor the formula still applies and gives about 0.0001, so silence is a
    // cut-off, not a fade.
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.0f);
}

TEST(AudioMixerTest, OnlyExposedParametersAndKnownGroups) {
    auto mixer = AudioMixer::CreateMusicAndSound();
    // Starts at a value other than the expected 0, so the check below proves that GetFloat wrote
    // to it.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    // An unknown parameter is reported by a false return, while an unknown group throws, as the
    // checks below show.
    EXPECT_FALSE(mixer->SetFloat("Unknown", -10));
    EXPECT_FALSE(mixer->GetFloat("Unknown", db));
    EXPECT_TRUE(mixer->SetFloat("SoundVolume", -80));
    EXPECT_EQ(mixer->GroupGain("Sound"), 0.0f);
    EXPECT_EQ(mixer->GroupGain("Music"), 1.0f);
    EXPECT_THROW(mixer->GroupGain("Voice"), InvalidOperationException);
    AudioSource source;
    EXPECT_THROW(source.SetOutput(mixer, "Voice"), InvalidOperationException);
}

// Each scope makes the object declared just above it current. Members are destroyed in reverse
// order, so a scope ends before its object does; keep these pairs in order.
struct AudioSourceTest : ::testing::Test {
    SilentAudioDevice device;
    Current<IAudioDevice>::Scope deviceScope{&device};
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateMusicAndSound();

    AudioSource* MakeSource(const char* group) {
        auto* source = GameObject::Create(group)->AddComponent<AudioSource>();
        source->SetOutput(mixer, group);
        return source;
    }
    // Returns -1 for a voice that is no longer playing. No expected gain is negative, so an ended
    // voice fails the comparison instead of passing as muted.
    float GainOf(VoiceId id) const {
        auto* voice = device.Find(id);
        return voice ? voice->gain : -1.0f;
    }
};

TEST_F(AudioSourceTest, GainIsVolumeTimesMuteTimesGroupAndFollowsChangesWhilePlaying) {
    struct Case {
        float volume;
        bool mute;
        float groupDb;
        float gain;
    };
    // The factors multiply: volume 0.8 at -6.0206 dB gives 0.8 * 0.5 = 0.4. A volume of 1.5 counts
    // as 1.
    const Case cases[] = {{1, false, 0, 1},   {0.5f, false, 0, 0.5f},        {0.5f, true, 0, 0},
                          {1, false, -80, 0}, {0.8f, false, -6.0206f, 0.4f}, {1.5f, false, 0, 1}};
    AudioSource* music = MakeSource("Music");
    music->SetClip(Tone("tone", 1));
    music->SetLoop(true);
    music->Play();
    ASSERT_TRUE(music->IsPlaying());
    // The id is taken once, before the loop, so every case must change this same running voice; a
    // restart under a new id would make GainOf return -1.
    const VoiceId voice = device.Voices().at(0).id;
    AudioSource* shots = MakeSource("Music");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " mute " << c.mute << " " << c.groupDb << " dB");
        music->SetVolume(c.volume);
        music->SetMute(c.mute);
        mixer->SetFloat("MusicVolume", c.groupDb);
        EXPECT_NEAR(GainOf(voice), c.gain, 1e-4f);  // the playing voice follows
        shots->SetVolume(c.volume);
        shots->SetMute(c.mute);
        // The second argument scales this shot only, on top of the source's gain: 0.4 becomes 0.2.
        shots->PlayOneShot(Tone("shot", 0.1f), 0.5f);
        EXPECT_NEAR(device.History().back().gain, c.gain * 0.5f, 1e-4f);  // a new voice starts there
    }
    // The other group is untouched by the music parameter.
    AudioSource* sound = MakeSource("Sound");
    sound->PlayOneShot(Tone("shot", 0.1f));
    EXPECT_EQ(device.History().back().gain, 1.0f);
}

TEST_F(AudioSourceTest, LoopingMusicKeepsPlayingAndPlayRestarts) {
    AudioSource* music = MakeSource("Music");
    music->SetClip(Tone("song", 0.5f));
    music->SetLoop(true);
    music->Play();
    device.Advance(1.3f);
    ASSERT_TRUE(music->IsPlaying());
    // 1.3 s into a 0.5 s loop is two full passes plus 0.3 s.
    EXPECT_NEAR(device.Voices().at(0).position, 0.3f, 1e-4f);

    music->Play();  // same clip again: from the beginning, replacing the old voice
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_EQ(device.Voices().at(0).position, 0.0f);
    // History counts each voice ever started, whereas Voices holds only those still playing, so
    // the replaced voice appears here alone.
    EXPECT_EQ(device.History().size(), 2u);
    EXPECT_TRUE(device.History().back().loop);

    music->SetLoop(false);
    music->Play();
    // Without looping, 0.6 s runs past the end of the 0.5 s clip and the voice ends by itself.
    device.Advance(0.6f);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecorded) {
    AudioSource* sound = MakeSource("Sound");
    sound->SetVolume(0.5f);
    auto pop = Tone("pop", 0.2f);
    sound->PlayOneShot(pop, 1.0f);
    device.Advance(0.1f);
    sound->PlayOneShot(pop, 0.4f);
    EXPECT_EQ(device.Voices().size(), 2u);
    EXPECT_FALSE(sound->IsPlaying());  // one-shots are not the main voice
    ASSERT_EQ(device.History().size(), 2u);
    EXPECT_EQ(device.History()[0].clip, "pop");
    EXPECT_FLOAT_EQ(device.History()[0].gain, 0.5f);
    // The source volume of 0.5 times the shot's 0.4.
    EXPECT_FLOAT_EQ(device.History()[1].gain, 0.2f);
    EXPECT_FALSE(device.History()[1].loop);
    // At 0.25 s in total, the first 0.2 s pop is over and the second, started at 0.1 s, has 0.05 s
    // left.
    device.Advance(0.15f);
    EXPECT_EQ(device.Voices().size(), 1u);  // the first one ran out
    // Stop ends one-shots too, even though IsPlaying does not count them.
    sound->Stop();
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, InactiveSourcesAreSilentAndDeactivationStops) {
    AudioSource* music = MakeSource("Music");
    music->SetClip(Tone("song", 1));
    music->SetLoop(true);
    music->Play();
    music->GetGameObject().SetActive(false);
    EXPECT_TRUE(device.Voices().empty());
    // Play requests on an inactive object are dropped, not queued: the history below still holds
    // just the first voice.
    music->Play();
    music->PlayOneShot(Tone("pop", 0.1f));
    EXPECT_TRUE(device.Voices().empty());
    EXPECT_EQ(device.History().size(), 1u);
}

TEST(AudioSourceNoDeviceTest, NothingPlaysWithoutADevice) {
    // A null scope leaves no current device. The calls below must then do nothing rather than
    // fail.
    Current<IAudioDevice>::Scope none{nullptr};
    AudioSource source;
    source.SetClip(Tone("song", 1));
    source.Play();
    source.PlayOneShot(Tone("pop", 0.1f));
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioClipTest, WavRoundTripAndBadFiles) {
    const auto folder = std::filesystem::temp_directory_path() / ("varnik-audio-" + std::to_string(::getpid()));
    GeneratedClips::WriteAll(folder);
    for (const AudioClipPtr& generated : {GeneratedClips::MusicLoop(), GeneratedClips::Pop()}) {
        // Compares pointers, so it relies on MusicLoop() returning the same shared clip on each
        // call; a new clip each time would pair the music with pop.wav.
        auto path = folder / (generated == GeneratedClips::MusicLoop() ? "music_loop.wav" : "pop.wav");
        auto loaded = AudioClip::FromFile(path);
        EXPECT_EQ(loaded->Samples(), generated->Samples());
        EXPECT_EQ(loaded->Frequency(), GeneratedClips::Frequency);
        EXPECT_EQ(loaded->Channels(), 1);
        EXPECT_EQ(loaded->Path(), path);
    }
    std::vector<uint8_t> wav = GeneratedClips::Pop()->EncodeWav();
    // In a standard 44-byte WAV header, offset 34 is the low byte of the bits-per-sample field, so
    // this turns 16 into 8 and leaves the rest valid.
    wav[34] = 8;  // 8-bit samples
    EXPECT_THROW(AudioClip::FromWav("x", wav), DataError);
    // The data stops right after the opening tag, so the parser must check the length before it
    // reads header fields.
    EXPECT_THROW(AudioClip::FromWav("x", {'R', 'I', 'F', 'F'}), DataError);
    EXPECT_THROW(AudioClip::FromFile(folder / "missing.wav"), DataError);
    std::filesystem::remove_all(folder);
}

TEST(AudioClipTest, GeneratedClipsAreAudibleAndTheLoopJoinsSilently) {
    auto music = GeneratedClips::MusicLoop();
    auto pop = GeneratedClips::Pop();
    EXPECT_NEAR(music->Length(), 8.0f, 0.01f);
    EXPECT_NEAR(pop->Length(), 0.12f, 0.001f);
    for (const auto& clip : {music, pop}) {
        int peak = 0;
        // Widening to int gives -32768 a positive counterpart, which int16_t cannot hold.
        for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << clip->Name();
    }
    // No click where the loop wraps around.
    EXPECT_LT(std::abs(static_cast<int>(music->Samples().front())), 200);
    // The last sample is followed by the first when the clip loops. With both within 200 of zero,
    // the step between them stays below 400.
    EXPECT_LT(std::abs(static_cast<int>(music->Samples().back())), 200);
}

}  // namespace
