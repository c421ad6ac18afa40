/*
 * Runs the audio service against a silent device and checks what reaches the mixer parameters and
 * the device's voices. The fixture makes the device, the random generator and the scene current,
 * then builds a root object with a music source and a sound source, each routed to its own mixer
 * group. Tests drive the service through switches, clips or the AudioMusic and AudioSound
 * wrappers, then read the outcome from the mixer, the current voices or the playback history.
 */
#include <gtest/gtest.h>

#include "framework/audio/AudioMusic.h"
#include "framework/audio/AudioService.h"
#include "framework/audio/AudioSound.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace Engine;
using namespace Engine::Audio;
using Oskel::AudioService;

namespace {

// Each call makes a separate clip, even for a repeated name. A test that needs the same clip twice
// has to keep the pointer, as the restart test does through its track.
AudioClipPtr Tone(const char* name) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(500, 100), 1000, 1);
}

// Members are built in declaration order and destroyed in reverse, so each Scope is set up after
// the object it points to and ends before that object goes away.
struct AudioServiceTest : ::testing::Test {
    SilentAudioDevice device;
    Current<IAudioDevice>::Scope deviceScope{&device};
    Random random{7};
    Current<Random>::Scope randomScope{&random};
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateMusicAndSound();
    AudioService* service = nullptr;
    AudioSource* music = nullptr;
    AudioSource* sound = nullptr;

    void SetUp() override {
        auto* root = GameObject::Create("Audio");
        music = GameObject::Create("Music", root)->AddComponent<AudioSource>();
        music->SetOutput(mixer, "Music");
        music->SetLoop(true);
        sound = GameObject::Create("Sound", root)->AddComponent<AudioSource>();
        sound->SetOutput(mixer, "Sound");
        service = root->AddComponent<AudioService>();
        service->mixer = mixer;
        service->SetSources(music, sound);
    }
    float Db(const char* parameter) const {
        // Starts at a value that neither switch position gives, so a lookup that writes nothing
        // cannot pass for 0 or -80.
        float db = 1;
        mixer->GetFloat(parameter, db);
        return db;
    }
};

TEST_F(AudioServiceTest, SwitchesSetTheirParameterToZeroOrMinus80) {
    Rx::ReactiveProperty<bool> musicOn(false), soundOn(true);
    service->BindMusic(musicOn);
    service->BindSound(soundOn);
    EXPECT_EQ(Db("MusicVolume"), -80.0f);  // at once, from the current value
    EXPECT_EQ(Db("SoundVolume"), 0.0f);

    service->PlayMusic(Tone("song"), 0.8f);
    EXPECT_EQ(device.Voices().at(0).gain, 0.0f);  // muted group: silent but playing
    // No second PlayMusic call follows: the gain must rise on the voice that is already playing.
    musicOn.SetValue(true);
    EXPECT_FLOAT_EQ(device.Voices().at(0).gain, 0.8f);
    soundOn.SetValue(false);
    EXPECT_EQ(Db("SoundVolume"), -80.0f);
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
}

TEST_F(AudioServiceTest, BindingAgainReplacesTheFirstSwitch) {
    Rx::ReactiveProperty<bool> first(true), second(true);
    service->BindMusic(first);
    service->BindMusic(second);
    // The second switch is still on here. Were the first binding still alive, this would drop the
    // parameter to -80.
    first.SetValue(false);
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    second.SetValue(false);
    EXPECT_EQ(Db("MusicVolume"), -80.0f);
}

TEST_F(AudioServiceTest, ADestroyedServiceIgnoresItsSwitches) {
    Rx::ReactiveProperty<bool> musicOn(true);
    service->BindMusic(musicOn);
    // The property outlives the service, so the change below is raised with no service left, and
    // the parameter keeps the 0 it got when bound.
    scene.DestroyImmediate(&service->GetGameObject());
    musicOn.SetValue(false);
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
}

TEST_F(AudioServiceTest, MusicRestartsAndSoundsOverlap) {
    auto song = Tone("song");
    Oskel::AudioMusic track(song, 0.6f);
    track.Play(*service);
    device.Advance(0.2f);
    track.Play(*service);  // same clip: restarted from its beginning
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_EQ(device.Voices()[0].position, 0.0f);
    EXPECT_TRUE(device.Voices()[0].loop);
    EXPECT_FLOAT_EQ(device.Voices()[0].gain, 0.6f);

    service->PlaySound(Tone("pop"), 0.3f);
    service->PlaySound(Tone("pop"), 0.9f);
    // One looping music voice plus two pops: neither sound replaces the other or the music.
    EXPECT_EQ(device.Voices().size(), 3u);
    EXPECT_FLOAT_EQ(device.History().back().gain, 0.9f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioServiceTest, AudioSoundDrawsClipThenVolume) {
    Oskel::AudioSound none({}, {0.1f, 0.9f});
    none.Play(*service);
    EXPECT_TRUE(device.History().empty());
    // Seeded like the fixture's generator, so equal first values show that the empty sound left
    // the sequence untouched.
    Random fresh{7};
    EXPECT_EQ(random.Value(), fresh.Value());  // no number was drawn

    std::vector<AudioClipPtr> clips{Tone("a"), Tone("b"), Tone("c")};
    Oskel::AudioSound fixed(clips, {0.5f, 0.5f});
    Oskel::AudioSound ranged(clips, {0.2f, 0.4f});
    random.Seed(11);
    // Repeats the draws from the same seed in the expected order, clip index first and volume
    // second. The volume call is made for the fixed 0.5 range too, to mirror what the sound does;
    // a swapped or missing draw would put later iterations out of step.
    Random replay{11};
    for (int i = 0; i < 20; ++i) {
        const auto& sound = i % 2 ? ranged : fixed;
        sound.Play(*service);
        const std::string expectedClip = clips[static_cast<size_t>(replay.Range(0, 3))]->Name();
        const float expectedVolume = i % 2 ? replay.Range(0.2f, 0.4f) : replay.Range(0.5f, 0.5f);
        EXPECT_EQ(device.History().back().clip, expectedClip);
        EXPECT_FLOAT_EQ(device.History().back().gain, expectedVolume);
        if (i % 2 == 0) {
            EXPECT_EQ(device.History().back().gain, 0.5f);
        }
    }
}

}  // namespace
