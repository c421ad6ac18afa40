/*
 * Checks gain arithmetic, voice lifetimes, WAV and pitch handling, and music synthesis without
 * sound hardware. Sources in the playback tests send their voices to a silent device installed
 * through a scope. Its live voices show what sounds now and its history shows what was started, so
 * a test can tell a refused sound from one that ended. Time moves there only through explicit
 * Advance calls, which makes positions and endings exact. The clip and music tests mostly look at
 * the samples themselves, comparing peaks, lengths and pitch.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/audio/Music.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/Scene.h"

using namespace Engine;
using namespace Engine::Audio;

namespace {

// One channel at 1000 Hz: `seconds` long, quiet but not silent.
AudioClipPtr Tone(const char* name, float seconds) {
    // At 1000 frames a second the sample count is the length in milliseconds: 0.5 s gives 500
    // samples.
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100), 1000, 1);
}

TEST(AudioMixerTest, DecibelsBecomeLinearGainWithMinus80AsSilence) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1 and 20 dB gives 10. At -80 dB and below the result
    // is cut to silence.
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{20, 10}, Case{-80, 0}, Case{-120, 0}})
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    // The formula gives about 0.0001 here, as small as the tolerance above, so only a strict
    // comparison shows that the cut has not begun yet.
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.0f);
}

TEST(AudioMixerTest, OnlyExposedParametersAndKnownGroups) {
    auto mixer = AudioMixer::CreateMusicAndSound();
    // Starts away from the expected 0 so that the check below fails if GetFloat reports success
    // without writing the value.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer->SetFloat("Unknown", -10));
    EXPECT_FALSE(mixer->GetFloat("Unknown", db));
    EXPECT_TRUE(mixer->SetFloat("SoundVolume", -80));
    // Compared exactly: the plain formula would leave 0.0001 at -80 dB, and a group turned fully
    // down must give true zero.
    EXPECT_EQ(mixer->GroupGain("Sound"), 0.0f);
    EXPECT_EQ(mixer->GroupGain("Music"), 1.0f);
    EXPECT_THROW(mixer->GroupGain("Voice"), InvalidOperationException);
    AudioSource source;
    // A wrong group name is refused when the source is wired up, before anything is played.
    EXPECT_THROW(source.SetOutput(mixer, "Voice"), InvalidOperationException);
}

// Member order matters: each scope is declared after the object it points to, and members are
// destroyed in reverse, so a scope ends before its device or scene does. Every test gets a new
// set, so history starts empty.
struct AudioSourceTest : ::testing::Test {
    SilentAudioDevice device;
    Current<IAudioDevice>::Scope deviceScope{&device};
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateMusicAndSound();

    // The group name doubles as the object's name, and must be one the mixer has, since SetOutput
    // throws on others.
    AudioSource* MakeSource(const char* group) {
        auto* source = GameObject::Create(group)->AddComponent<AudioSource>();
        source->SetOutput(mixer, group);
        return source;
    }
    float GainOf(VoiceId id) const {
        auto* voice = device.Find(id);
        // No real gain is negative, so -1 makes a comparison fail when the voice has gone, where 0
        // would look like a muted one.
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
    // The fifth case multiplies 0.8 by the group's 0.5 to get 0.4. The last shows volume limited
    // to 1 before it reaches the voice.
    const Case cases[] = {{1, false, 0, 1},   {0.5f, false, 0, 0.5f},        {0.5f, true, 0, 0},
                          {1, false, -80, 0}, {0.8f, false, -6.0206f, 0.4f}, {1.5f, false, 0, 1}};
    AudioSource* music = MakeSource("Music");
    music->SetClip(Tone("tone", 1));
    music->SetLoop(true);
    music->Play();
    ASSERT_TRUE(music->IsPlaying());
    // The id is taken once and used for all cases, so a setter that restarted the music as a new
    // voice would not pass.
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
        shots->PlayOneShot(Tone("shot", 0.1f), 0.5f);
        // The one-shot's own 0.5 is a further factor: 0.8 * 0.5 * 0.5 = 0.2. A muted shot must
        // still be recorded, with gain 0, or the newest entry would be the previous case's 0.25.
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
    // 1.3 s through a 0.5 s loop is two whole passes and 0.3 s of the third.
    EXPECT_NEAR(device.Voices().at(0).position, 0.3f, 1e-4f);

    music->Play();  // same clip again: from the beginning, replacing the old voice
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_EQ(device.Voices().at(0).position, 0.0f);
    // The history keeps the replaced voice, so it counts both starts while only one voice is live.
    EXPECT_EQ(device.History().size(), 2u);
    EXPECT_TRUE(device.History().back().loop);

    music->SetLoop(false);
    music->Play();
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
    // IsPlaying follows the voice begun by Play, so it stays false even with two one-shots
    // sounding.
    EXPECT_FALSE(sound->IsPlaying());  // one-shots are not the main voice
    ASSERT_EQ(device.History().size(), 2u);
    EXPECT_EQ(device.History()[0].clip, "pop");
    EXPECT_FLOAT_EQ(device.History()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(device.History()[1].gain, 0.2f);
    EXPECT_FALSE(device.History()[1].loop);
    // The first pop would now be at 0.25 s, past its 0.2 s length, while the second is at 0.15 s
    // and still sounds.
    device.Advance(0.15f);
    EXPECT_EQ(device.Voices().size(), 1u);  // the first one ran out
    // Stop ends one-shots as well as the main voice.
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
    music->Play();
    music->PlayOneShot(Tone("pop", 0.1f));
    EXPECT_TRUE(device.Voices().empty());
    // Still only the first Play: the two calls on the inactive object never reached the device,
    // which an empty voice list alone would not prove.
    EXPECT_EQ(device.History().size(), 1u);
}

TEST(AudioSourceNoDeviceTest, NothingPlaysWithoutADevice) {
    // Installs a null device explicitly, so playing has to cope with having none.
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
        // This compares pointers, so it picks the right file only while MusicLoop returns the same
        // clip object on each call.
        auto path = folder / (generated == GeneratedClips::MusicLoop() ? "music_loop.wav" : "pop.wav");
        auto loaded = AudioClip::FromFile(path);
        EXPECT_EQ(loaded->Samples(), generated->Samples());
        EXPECT_EQ(loaded->Frequency(), GeneratedClips::Frequency);
        EXPECT_EQ(loaded->Channels(), 1);
        EXPECT_EQ(loaded->Path(), path);
    }
    std::vector<uint8_t> wav = GeneratedClips::Pop()->EncodeWav();
    // Offset 34 is the low byte of the bits-per-sample field in a plain PCM header. The rest stays
    // valid, so the sample depth alone causes the refusal.
    wav[34] = 8;  // 8-bit samples
    EXPECT_THROW(AudioClip::FromWav("x", wav), DataError);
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
        for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << clip->Name();
    }
    // No click where the loop wraps around.
    EXPECT_LT(std::abs(static_cast<int>(music->Samples().front())), 200);
    // With both ends under 200, the jump at the wrap stays below 400 of a 32767 range.
    EXPECT_LT(std::abs(static_cast<int>(music->Samples().back())), 200);
}

// Upward zero crossings per second of a mono clip: its pitch, roughly.
double CrossingsPerSecond(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    size_t crossings = 0;
    // Starts at 1 because each step looks at a pair of neighbours; an empty clip gives no
    // crossings.
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    // Dividing by length makes clips of different duration comparable: the same waves in two
    // thirds of the time give 1.5 times the rate.
    return static_cast<double>(crossings) / clip.Length();
}

TEST(AudioClipTest, APitchedCopyIsHigherAndShorterAndEveryDeviceHearsItAsAClip) {
    auto pop = GeneratedClips::Pop();
    const auto fifth = WithPitch(pop, 1.5f);
    // Pitch 1 hands back the very same clip, not an equal copy.
    EXPECT_EQ(WithPitch(pop, 1.0f), pop);
    EXPECT_EQ(WithPitch(pop, 1.5f), fifth) << "a pitch once made is reused";
    EXPECT_NEAR(fifth->Pitch(), 1.5f, 0.001f);
    EXPECT_EQ(fifth->Name(), pop->Name());
    EXPECT_NEAR(fifth->Length(), pop->Length() / 1.5f, 0.001f);
    EXPECT_NEAR(CrossingsPerSecond(*fifth) / CrossingsPerSecond(*pop), 1.5, 0.1);

    SilentAudioDevice device;
    Current<IAudioDevice>::Scope deviceScope{&device};
    AudioSource source;
    source.PlayOneShot(pop, 1.0f, -0.5f, 1.5f);
    source.PlayOneShot(pop, 1.0f, 3.0f);
    ASSERT_EQ(device.History().size(), 2u);
    EXPECT_FLOAT_EQ(device.History()[0].pan, -0.5f);
    EXPECT_NEAR(device.History()[0].pitch, 1.5f, 0.001f);
    EXPECT_FLOAT_EQ(device.History()[1].pan, 1.0f) << "a pan is kept within the two speakers";
    EXPECT_FLOAT_EQ(device.History()[1].pitch, 1.0f);
}

// The browser makes a long piece between frames, a share at a time: it comes out the same as a
// piece made at once, and until the last share the clip says it is not made.
TEST(MusicTest, APieceMadeAShareAtATimeIsThePieceMadeAtOnce) {
    const auto m = ReadMusicParameters(nlohmann::json::parse(R"({
        "type": "music", "tempo": 240, "stepsPerBeat": 4, "sampleRate": 8000,
        "instruments": { "bell": { "wave": "sine", "length": 3, "release": 0.05, "volume": 0.8 },
                         "hiss": { "wave": "noise", "length": 1, "volume": 0.3, "gain": 0.5 } },
        "sections": { "a": { "bell": "0 4 7 12 0,4,7 . 7 4", "hiss": "0 0 . 0" },
                      "b": { "hiss": "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" } },
        "arrangement": ["a", "b", "a", "a", "b", "a"] })"),
                                       "song.json");
    // Neither clip is made yet. The first is left whole until Samples is asked for, the second is
    // driven by MakeSome below.
    const auto atOnce = SynthesizeMusic("song", m), inShares = SynthesizeMusic("song", m);
    EXPECT_FALSE(inShares->Made());
    // Starts at 1 to count the final share, whose true result ends the loop before the body runs.
    int shares = 1;
    while (!inShares->MakeSome()) {
        EXPECT_FALSE(inShares->Made());
        ++shares;
    }
    EXPECT_TRUE(inShares->Made());
    EXPECT_GT(shares, 2);
    EXPECT_EQ(inShares->Samples(), atOnce->Samples());
    EXPECT_EQ(inShares->Samples().size(), inShares->SampleFrames());
}

TEST(MusicTest, SectionsPlayInTheirOrderShortRowsRepeatAndTheLoopHasNoSeam) {
    const auto j = nlohmann::json::parse(R"({
        "type": "music", "tempo": 120, "stepsPerBeat": 2, "sampleRate": 8000,
        "instruments": { "bell": { "wave": "sine", "frequency": 440, "length": 3, "release": 0.05, "volume": 0.8 },
                         "tick": { "wave": "noise", "length": 1, "volume": 0.3, "gain": 0.5 } },
        "sections": { "quiet": { "tick": ". . . ." },
                      "tune": { "bell": ["0 . 7 .", "0,4,7 . . ."], "tick": "0 ." } },
        "arrangement": ["quiet", "tune", "quiet"] })");
    ASSERT_TRUE(IsMusic(j));
    const MusicParameters m = ReadMusicParameters(j, "song.json");
    EXPECT_EQ(m.SectionSteps("tune"), 8u) << "two bars of four steps";
    // A step lasts 60 / 120 / 2 = 0.25 s. The tune has 8 steps because its two bell rows are
    // joined, and the two-step tick row repeats to fill them.
    EXPECT_NEAR(m.Length(), (4 + 8 + 4) * 0.25, 1e-9);
    const auto clip = SynthesizeMusic("song", m);
    EXPECT_NEAR(clip->Length(), 4.0f, 0.001f);
    const auto& samples = clip->Samples();
    auto peak = [&](double from, double to) {
        int p = 0;
        // Seconds become sample indexes at the piece's 8000 Hz; the range must stay within the
        // clip, as nothing here checks it.
        for (size_t i = size_t(from * 8000); i < size_t(to * 8000); ++i) p = std::max(p, std::abs(int(samples[i])));
        return p;
    };
    EXPECT_EQ(peak(0.0, 1.0), 0) << "the quiet section is all rests";
    EXPECT_GT(peak(1.0, 3.0), 5000) << "the tune plays in the middle";
    // The last bell chord (at 2.5 s, three steps long) ends inside the quiet section; nothing
    // rings into the start, so both ends are silent.
    EXPECT_EQ(peak(3.5, 4.0), 0);
    // A note on the last step that rings two steps long comes in again at the start.
    const auto tail = SynthesizeMusic("tail", ReadMusicParameters(nlohmann::json::parse(R"({
        "type": "music", "tempo": 120, "stepsPerBeat": 2, "sampleRate": 8000,
        "instruments": { "bell": { "wave": "sine", "length": 2, "attack": 0, "release": 0, "volume": 0.8 } },
        "sections": { "a": { "bell": ". . . 0" } }, "arrangement": ["a"] })"),
                                                                  "tail.json"));
    int head = 0;
    // The loop lasts 1 s and the note runs from 0.75 s to 1.25 s, so its second half belongs in
    // the first 2000 samples. Looking at 1000 stays well inside it.
    for (size_t i = 0; i < 1000; ++i) head = std::max(head, std::abs(int(tail->Samples()[i])));
    EXPECT_GT(head, 5000) << "the ringing note does not wrap around to the start";

    for (const auto& [text, fault] : std::vector<std::pair<const char*, const char*>>{
             {R"({"type":"music","instruments":{},"sections":{"a":{"x":"0"}},"arrangement":["a"]})",
              "not an instrument"},
             {R"({"type":"music","instruments":{"x":{}},"sections":{"a":{"x":"0 y"}},"arrangement":["a"]})",
              "\"y\" is not a note"},
             {R"({"type":"music","instruments":{"x":{}},"sections":{"a":{"x":"0"}},"arrangement":["b"]})",
              "names \"b\""}}) {
        try {
            ReadMusicParameters(nlohmann::json::parse(text), "song.json");
            // Reached only when nothing was thrown. It records the failure without stopping, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DataError& e) {
            // The message has to name the file as well as the fault, so that whoever wrote the
            // piece can find it.
            EXPECT_NE(std::string(e.what()).find("song.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
}

}  // namespace
