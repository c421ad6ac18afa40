// The game's sounds, played headless into the recording device: which clip each event plays, with
// what gain, and the player's switches kept in the save.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Autoplay.h"
#include "framework/audio/AudioService.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/audio/AudioSwitchesUI.h"
#include "game/flow/GameStateMachine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "game/audio/GameSoundsConfig.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Current.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using Engine::Audio::SilentAudioDevice;

namespace {

struct SoundWorld {
    SilentAudioDevice device;
    Engine::Current<Engine::Audio::IAudioDevice>::Scope deviceScope{&device};
    Testing::HeadlessWorld world;

    explicit SoundWorld(Engine::MemoryKeyValueStore* shared = nullptr) : world(shared) { world.Start(); }

    const SilentAudioDevice::PlayRecord* Last(const std::string& clip) const {
        const auto& history = device.History();
        auto it = std::find_if(history.rbegin(), history.rend(), [&](const auto& r) { return r.clip == clip; });
        return it == history.rend() ? nullptr : &*it;
    }
    // Whether a played clip is one of those the sound table gives `event`: a test follows the
    // event, whatever clips a designer points it at.
    bool OfEvent(const std::string& clip, GameSound event) {
        const auto& clips = world.Resolve<GameSoundsConfig>().Sound(event)._clips;
        return std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c->Name() == clip; });
    }
    const SilentAudioDevice::PlayRecord* Last(GameSound event) {
        const auto& history = device.History();
        auto it = std::find_if(history.rbegin(), history.rend(), [&](const auto& r) { return OfEvent(r.clip, event); });
        return it == history.rend() ? nullptr : &*it;
    }
    // Lets the bot play until `event` plays again, at most `frames` frames.
    bool PlayUntil(GameSound event, int frames) {
        App::Autoplay bot(world.Session(), world.input);
        const size_t before = device.History().size();
        for (int i = 0; i < frames; ++i) {
            bot.Frame();
            world.Step();
            const auto& history = device.History();
            if (std::any_of(history.begin() + long(before), history.end(),
                            [&](const auto& r) { return OfEvent(r.clip, event); }))
                return true;
        }
        return false;
    }
    float MusicGain() const {
        for (const auto& voice : device.Voices())
            if (voice.loop) return voice.gain;
        return -1.0f;
    }
};

TEST(GameSounds, EveryEventOfTheShippedTableHasAClipAndTheMusicLoops) {
    SoundWorld s;
    auto& config = s.world.Resolve<GameSoundsConfig>();
    for (size_t i = 0; i < size_t(GameSound::Count); ++i) {
        const auto& sound = config.Sound(GameSound(i));
        EXPECT_FALSE(sound._clips.empty()) << ToString(GameSound(i)) << " has no clip";
        for (const auto& clip : sound._clips) EXPECT_GT(clip->Length(), 0.0f) << ToString(GameSound(i));
    }
    // The music starts with the main menu, at full group gain times its volume, and loops.
    ASSERT_NE(s.Last("music_loop"), nullptr);
    EXPECT_TRUE(s.Last("music_loop")->loop);
    EXPECT_FLOAT_EQ(s.MusicGain(), 0.5f);
}

TEST(GameSounds, EatingAStripPlaysThePickupAndTheSoundSwitchSilencesIt) {
    SoundWorld s;
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900)) << "the bot ate no strip";
    EXPECT_GT(s.Last(GameSound::PasteEaten)->gain, 0.5f);

    auto& settings = s.world.Resolve<AudioSettingsStorage>();
    settings.Sound.SetValue(false);
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900));
    EXPECT_EQ(s.Last(GameSound::PasteEaten)->gain, 0.0f) << "a muted effect must be silent";
    EXPECT_GT(s.MusicGain(), 0.0f) << "the sound switch leaves the music alone";
}

TEST(GameSounds, TheSwitchesAndTheMKeyPersistUnderTheirOwnKeys) {
    Engine::MemoryKeyValueStore store;
    {
        SoundWorld first(&store);
        auto& settings = first.world.Resolve<AudioSettingsStorage>();
        EXPECT_TRUE(settings.Music.Value());
        EXPECT_TRUE(settings.Sound.Value());
        settings.Music.SetValue(false);
        EXPECT_EQ(first.MusicGain(), 0.0f);
    }
    EXPECT_EQ(store.GetInt("MUSIC", -1), 0);
    EXPECT_FALSE(store.HasKey("SOUND")) << "an untouched switch keeps its default";
    {
        SoundWorld second(&store);
        auto& settings = second.world.Resolve<AudioSettingsStorage>();
        EXPECT_FALSE(settings.Music.Value());
        EXPECT_EQ(second.MusicGain(), 0.0f) << "the relaunched game starts its music muted";
        settings.ToggleAll();  // something plays: all off
        EXPECT_FALSE(settings.Sound.Value());
        settings.ToggleAll();  // nothing plays: all on
        EXPECT_TRUE(settings.Music.Value() && settings.Sound.Value());
        EXPECT_GT(second.MusicGain(), 0.0f);
    }
}

TEST(GameSounds, TheMainMenusSwitchesFlipTheSettingsAndLeaveWithTheMenu) {
    SoundWorld s;
    s.world.Step();
    auto* switches = s.world.Session().SceneRoot()->Find("Canvas/HUD/AudioSwitches")->GetComponent<AudioSwitchesUI>();
    ASSERT_NE(switches, nullptr);
    auto& settings = s.world.Resolve<AudioSettingsStorage>();
    EXPECT_EQ(switches->_musicLabel->text, "MUSIC ON");
    auto centre = [](Engine::Component& c) {
        return Engine::UI::Canvas::WorldRectOf(*c.GetGameObject().GetRectTransform()).Center();
    };
    s.world.input.Tap(centre(*switches->_musicButton));
    s.world.Step(3);
    EXPECT_FALSE(settings.Music.Value());
    EXPECT_TRUE(settings.Sound.Value());
    EXPECT_EQ(switches->_musicLabel->text, "MUSIC OFF");
    EXPECT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::MainMenu)
        << "a tap on a switch must not start the run";
    s.world.input.Tap(centre(*switches->_soundButton));
    s.world.Step(3);
    EXPECT_EQ(switches->_soundLabel->text, "SOUND OFF");

    s.world.input.Tap({360, 700});
    s.world.Step(3);
    ASSERT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::Game);
    EXPECT_FALSE(switches->_panel->GetGameObject().ActiveInHierarchy());
}

}  // namespace
