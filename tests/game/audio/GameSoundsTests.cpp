// The game's sounds, played headless into the recording device: which clip each event plays, with
// what gain, and the player's switches kept in the save.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "app/Autoplay.h"
#include "game/audio/GameHapticsService.h"
#include "game/audio/GameSoundsService.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/haptics/Haptics.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "game/progress/LevelResultService.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/ui/WinscreenUI.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"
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

// The order of the members matters. The scope makes the silent device the current one before the
// world is built, and destruction runs in reverse, so the world is gone before the scope ends and
// the device dies. The constructor starts the world, so the menu's music is already in the history
// when a test begins.
struct SoundWorld {
    SilentAudioDevice device;
    Engine::Current<Engine::Audio::IAudioDevice>::Scope deviceScope{&device};
    Testing::HeadlessWorld world;

    explicit SoundWorld(Engine::MemoryKeyValueStore* shared = nullptr) : world(shared) { world.Start(); }

    // Searches from the newest record backwards, so a clip played several times gives its latest
    // play. Null means that it has not been played since the history was last cleared.
    const SilentAudioDevice::PlayRecord* Last(const std::string& clip) const {
        const auto& history = device.History();
        auto it = std::find_if(history.rbegin(), history.rend(), [&](const auto& r) { return r.clip == clip; });
        return it == history.rend() ? nullptr : &*it;
    }
    // Whether a played clip is one of those the sound table gives `event`: a test follows the
    // event, whatever clips a designer points it at.
    bool OfEvent(const std::string& clip, GameSound event) {
        // The match is by clip name, so a clip listed under two events counts as a play of either.
        const auto& clips = world.Resolve<GameSoundsConfig>().Sound(event)._clips;
        return std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c->Name() == clip; });
    }
    // Same backward search, but a record matches when its clip is any of the event's clips, since
    // an event may have several.
    const SilentAudioDevice::PlayRecord* Last(GameSound event) {
        const auto& history = device.History();
        auto it = std::find_if(history.rbegin(), history.rend(), [&](const auto& r) { return OfEvent(r.clip, event); });
        return it == history.rend() ? nullptr : &*it;
    }
    // Lets the bot play until `event` plays again, at most `frames` frames.
    bool PlayUntil(GameSound event, int frames) {
        App::Autoplay bot(world.Session(), world.input);
        // Each call makes a new bot, but it drives the same session, so the game goes on from
        // wherever the previous call or the test left it.
        const size_t before = device.History().size();
        // The first `before` records are skipped, so a play from earlier in the test cannot
        // satisfy the wait. The history is checked after every step, and the loop ends in the
        // frame in which the event sounds.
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
    // Takes the first looping voice as the music. The result -1 means that nothing loops, which
    // keeps it apart from music that is playing but muted, whose gain is 0.
    float MusicGain() const {
        for (const auto& voice : device.Voices())
            if (voice.loop) return voice.gain;
        return -1.0f;
    }
};

TEST(GameSounds, EveryEventOfTheShippedTableHasAClipAndTheMusicLoops) {
    SoundWorld s;
    auto& config = s.world.Resolve<GameSoundsConfig>();
    // Count is the end marker of the enum, so the loop visits the values from 0 to Count - 1 and a
    // newly added event is checked without a change here.
    for (size_t i = 0; i < size_t(GameSound::Count); ++i) {
        const auto& sound = config.Sound(GameSound(i));
        EXPECT_FALSE(sound._clips.empty()) << ToString(GameSound(i)) << " has no clip";
        for (const auto& clip : sound._clips) EXPECT_GT(clip->Length(), 0.0f) << ToString(GameSound(i));
    }
    // The menu's music starts with the main menu, at full group gain times its volume, and loops.
    const std::string menu = s.world.Resolve<GameSoundsConfig>().Music().Clip()->Name();
    ASSERT_NE(s.Last(menu), nullptr);
    EXPECT_TRUE(s.Last(menu)->loop);
    EXPECT_FLOAT_EQ(s.MusicGain(), 0.5f);
}

TEST(GameSounds, TheMenuAndTheRunEachLoopAMinuteOfTheirOwnMusic) {
    SoundWorld s;
    s.world.Step(2);
    const auto& config = s.world.Resolve<GameSoundsConfig>();
    for (const Oskel::AudioMusic* music : {&config.Music(), &config.RunMusic()}) {
        ASSERT_TRUE(music->HasClip());
    }
    // With exactly one voice on the device, front() below can only be the menu's loop. The clip is
    // taken now, before the tap replaces that voice.
    ASSERT_EQ(s.device.Voices().size(), 1u);
    const auto menu = s.device.Voices().front().clip;
    EXPECT_GE(menu->Length(), 60.0f);
    s.world.input.Tap({360, 700});
    s.world.Step(3);
    ASSERT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::Game);
    const auto* run = s.Last(config.RunMusic().Clip()->Name());
    ASSERT_NE(run, nullptr) << "the run did not change the music";
    EXPECT_TRUE(run->loop);
    // A history record stays after its voice has ended. Looking the voice up by the record's id
    // shows that the run's music is still playing, and gives access to the clip itself for its
    // length.
    ASSERT_NE(s.device.Find(run->id), nullptr);
    EXPECT_GE(s.device.Find(run->id)->clip->Length(), 60.0f);
    EXPECT_EQ(std::count_if(s.device.Voices().begin(), s.device.Voices().end(), [](const auto& v) { return v.loop; }),
              1)
        << "the menu's loop must stop when the run's starts";
    // Back on the menu after the level: its own loop again, from the start.
    const size_t before = s.device.History().size();
    // The level is completed by a direct call instead of being played through. The 3.5 seconds
    // that follow give the win screen time to come up before its button is tapped.
    s.world.Resolve<LevelResultService>().CommitLevelCompletion();
    s.world.RunFor(3.5f);
    auto& button = *s.world.Resolve<WinscreenUI>()._button;
    s.world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
    s.world.Step(5);
    ASSERT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::MainMenu);
    const auto& history = s.device.History();
    // The menu's clip was already played once at launch, so only a record added after `before`
    // proves that it was started again.
    EXPECT_TRUE(std::any_of(history.begin() + long(before), history.end(),
                            [&](const auto& r) { return r.clip == config.Music().Clip()->Name(); }));
}

namespace {

// A stage of its own in front of the menu's camera: strips one after the other along the view,
// each at its own distance to the side.
struct StreakWorld : SoundWorld {
    Engine::GameObject* stage = nullptr;
    std::vector<ToothPasteProps*> strips;
    Engine::Vector3 forward{0.0f}, right{0.0f}, origin{0.0f};

    explicit StreakWorld(const std::vector<float>& sideOffsets) {
        // One step runs before the camera is read, because the whole stage is laid out from the
        // camera's position and direction.
        world.Step();
        const Engine::Camera* camera = Engine::Camera::Main();
        forward = camera->GetTransform().Forward();
        // The view direction is flattened onto the ground and brought back to length 1, so that
        // distances along it are true world units. This needs a camera that does not look straight
        // down, as the flattened vector would then have no length.
        forward.y = 0;
        forward = glm::normalize(forward);
        // Up cross forward gives the right-hand side in this order: (0,1,0) x (0,0,1) = (1,0,0).
        // Swapping the operands would mirror each side offset and with it the expected pan.
        right = glm::normalize(glm::cross(Engine::Vector3{0, 1, 0}, forward));
        origin = camera->GetTransform().Position();
        origin.y = 0;
        stage = Engine::GameObject::Create("StreakStage");
        stage->AddComponent<LevelStage>();
        // Its track runs along the strips' line.
        Engine::GameObject* track = Engine::GameObject::Create("Track", stage);
        auto* spline = track->AddComponent<Engine::Spline>();
        spline->SetPoints({Engine::SplinePoint(origin), Engine::SplinePoint(origin + forward * 200.0f)});
        track->AddComponent<LevelTrack>();
        const auto prefab = world.Session().Prefabs().Load("prefabs/props/paste_strip.json");
        for (size_t i = 0; i < sideOffsets.size(); ++i) {
            Engine::GameObject* strip = Engine::Instantiate(*prefab, stage);
            // Strip i lies 12 + 6 * i units ahead: the first at 12, the fifth at 36, the
            // fourteenth at 90. That keeps the longest row of the table well inside the 200 unit
            // track.
            strip->GetTransform().SetPosition(origin + forward * (12.0f + 6.0f * float(i)) + right * sideOffsets[i]);
            // Turns the strip to face along the row. The yaw is atan2(x, z), so a view along +z
            // gives 0 and one along +x gives 90; it is converted because the Euler angles are in
            // degrees.
            strip->GetTransform().SetEulerAngles({0, glm::degrees(std::atan2(forward.x, forward.z)), 0});
            strips.push_back(strip->GetComponent<ToothPasteProps>());
        }
    }
    // The tube on the strip, half way along it.
    Engine::Vector3 On(size_t i) const {
        return strips[i]->GetTransform().Position() + strips[i]->GetTransform().Forward() * 2.0f;
    }
};

// `eaten` holds indices into `offsets`, and `semitones` runs parallel to `eaten`, so both must
// have the same length. A strip eaten twice therefore has two entries: eating {0, 1, 1, 2} expects
// {0, 2, 2, 4}.
struct PickupCase {
    const char* name;
    std::vector<float> offsets;  // of the strips, across the view
    std::vector<size_t> eaten;   // strips in the order the tube eats them
    std::vector<int> semitones;  // expected, one per pickup
};
// Printed by name, so the test's full name is the same in every build.
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// The pickups climb the table's steps while the row holds, start again after a strip is left
// uneaten, and sound from the strip's side of the screen.
class PickupStreakTest : public ::testing::TestWithParam<PickupCase> {};

TEST_P(PickupStreakTest, PitchFollowsTheRowAndPanFollowsTheScreen) {
    const PickupCase& c = GetParam();
    StreakWorld s(c.offsets);
    auto& sounds = s.world.Resolve<GameSoundsService>();
    const auto& config = s.world.Resolve<GameSoundsConfig>();
    // Launching the world has already recorded the menu's music. After clearing, record k belongs
    // to pickup k, which the indexing below relies on.
    s.device.ClearHistory();
    // The service is called directly, without the tube or its trigger, so the order of the pickups
    // is exactly that of the table, including skipped and repeated strips.
    for (size_t i : c.eaten) sounds.PlayPickup(*s.strips[i], s.On(i));
    const auto& history = s.device.History();
    ASSERT_EQ(history.size(), c.eaten.size());
    for (size_t k = 0; k < history.size(); ++k) {
        const float offset = c.offsets[c.eaten[k]];
        EXPECT_TRUE(s.OfEvent(history[k].clip, GameSound::PasteEaten)) << history[k].clip;
        // A semitone multiplies the pitch by the twelfth root of two: 0 gives 1.0, 7 gives about
        // 1.498, 12 gives 2.0 and the top step, 19, about 2.997.
        EXPECT_NEAR(history[k].pitch, std::exp2(c.semitones[k] / 12.0f), 0.002f) << "pickup " << k;
        EXPECT_LE(std::abs(history[k].pan), config.PanWidth() + 1e-6f);
        // Offsets are literals from the table, so the exact comparison with zero is reliable. A
        // strip on the right has to pan by more than 0.05, which keeps a nearly centred sound from
        // passing as one from the right.
        if (offset == 0.0f)
            EXPECT_NEAR(history[k].pan, 0.0f, 0.02f) << "pickup " << k << " is not centred";
        else
            EXPECT_EQ(history[k].pan > 0.05f, offset > 0)
                << "pickup " << k << " pans the wrong way: " << history[k].pan;
    }
}

// The expected steps follow a major scale from 0 up to 19, where the long row stays. In the missed
// strip case, strip 2 is left out, so the climb 0, 2 falls back to 0 at strip 3 and goes on to 2
// at strip 4. The last argument makes the case name part of the test's name, so names must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, PickupStreakTest,
    ::testing::Values(PickupCase{"ARowClimbsTheScale", {0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, {0, 2, 4, 5, 7}},
                      PickupCase{"AMissedStripStartsAgain", {0, 0, 0, 0, 0}, {0, 1, 3, 4}, {0, 2, 0, 2}},
                      PickupCase{"ComingBackIntoAStripIsNoNewStep", {0, 0, 0}, {0, 1, 1, 2}, {0, 2, 2, 4}},
                      PickupCase{"LeftAndRightOfTheScreen", {-2.5f, 2.5f, -1.0f, 1.0f}, {0, 1, 2, 3}, {0, 2, 4, 5}},
                      PickupCase{"ALongRowHoldsTheTopStep",
                                 std::vector<float>(14, 0.0f),
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                                 {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 19, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, EffectsSoundFromTheirSideOfTheScreenAndTheBotsPickupsClimb) {
    SoundWorld s;
    s.world.Step();
    auto& sounds = s.world.Resolve<GameSoundsService>();
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Uses the camera's full view direction, not one flattened to the ground, so a point with side
    // 0 lies in the middle of the picture.
    const Engine::Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f;
    const Engine::Vector3 right = camera->GetTransform().Right();
    struct Case {
        float side;  // world units to the right of the view's centre line, 10 units ahead
        float pan;   // expected, within 0.05; NaN: only the sign and the table's bound
    };
    // Clearing lets record i stand for case i; the button press played after the loop is then the
    // last record.
    s.device.ClearHistory();
    const std::vector<Case> cases{{0, 0}, {-3, NAN}, {3, NAN}, {-1000, -0.8f}, {1000, 0.8f}};
    for (const Case& c : cases) sounds.PlayAt(GameSound::SawHit, ahead + right * c.side);
    sounds.Play(GameSound::ButtonPress);
    const auto& history = s.device.History();
    ASSERT_EQ(history.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        // NaN is not equal to anything, itself included, so it has to be found with isnan. For 3
        // units to either side the pan must have the right sign and lie between 0.1 and 0.8, while
        // 1000 units must end up at the limit of 0.8.
        if (std::isnan(cases[i].pan)) {
            EXPECT_EQ(history[i].pan > 0, cases[i].side > 0) << cases[i].side;
            EXPECT_GT(std::abs(history[i].pan), 0.1f) << cases[i].side;
            EXPECT_LT(std::abs(history[i].pan), 0.8f) << cases[i].side;
        } else {
            EXPECT_NEAR(history[i].pan, cases[i].pan, 0.05f) << cases[i].side;
        }
    }
    EXPECT_EQ(history.back().pan, 0.0f) << "the UI's sounds come from the centre";

    // The real strips, eaten by the bot through the tube's trigger: the row climbs.
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900));
    // This call counts only plays made after it starts, so the two waits together guarantee at
    // least two pickups.
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900));
    std::vector<float> pitches;
    // The history still holds the saw hits and the button press from above, so the pickups are
    // filtered out by event, in the order they were played.
    for (const auto& r : s.device.History())
        if (s.OfEvent(r.clip, GameSound::PasteEaten)) pitches.push_back(r.pitch);
    ASSERT_GE(pitches.size(), 2u);
    // Pitch 1 is zero semitones, the first step of a new row.
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_GT(pitches[1], pitches[0]) << "the second strip in a row sounds no higher";
}

TEST(GameSounds, EatingAStripPlaysThePickupAndTheSoundSwitchSilencesIt) {
    SoundWorld s;
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900)) << "the bot ate no strip";
    EXPECT_GT(s.Last(GameSound::PasteEaten)->gain, 0.5f);

    auto& settings = s.world.Resolve<AudioSettingsStorage>();
    settings.Sound.SetValue(false);
    // A muted effect still reaches the device, with gain 0. The wait depends on that, because
    // PlayUntil looks for a record and would otherwise run out of frames.
    ASSERT_TRUE(s.PlayUntil(GameSound::PasteEaten, 900));
    EXPECT_EQ(s.Last(GameSound::PasteEaten)->gain, 0.0f) << "a muted effect must be silent";
    EXPECT_GT(s.MusicGain(), 0.0f) << "the sound switch leaves the music alone";
}

TEST(GameSounds, TheSwitchesAndTheMKeyPersistUnderTheirOwnKeys) {
    // The store is declared outside both worlds, so it outlives the first and hands its values to
    // the second, as a save does between two launches.
    Engine::MemoryKeyValueStore store;
    {
        SoundWorld first(&store);
        auto& settings = first.world.Resolve<AudioSettingsStorage>();
        EXPECT_TRUE(settings.Music.Value());
        EXPECT_TRUE(settings.Sound.Value());
        settings.Music.SetValue(false);
        // Read without a step in between: the switch has to act on the voice that is already
        // playing, not just on the next one.
        EXPECT_EQ(first.MusicGain(), 0.0f);
    }
    // The default of -1 tells a missing key from a stored 0, so this passes only if the switch was
    // really written.
    EXPECT_EQ(store.GetInt("MUSIC", -1), 0);
    EXPECT_FALSE(store.HasKey("SOUND")) << "an untouched switch keeps its default";
    {
        SoundWorld second(&store);
        auto& settings = second.world.Resolve<AudioSettingsStorage>();
        EXPECT_FALSE(settings.Music.Value());
        EXPECT_EQ(second.MusicGain(), 0.0f) << "the relaunched game starts its music muted";
        // Music is off and sound is on here, so a single switch that is on is enough to make the
        // toggle turn both off.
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
    // Finds the tap point from the button's rectangle as laid out, so the test does not depend on
    // where the scene places the switches.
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

    // The same point starts the run in the music test, so the run begins with a tap that misses
    // the switches.
    s.world.input.Tap({360, 700});
    s.world.Step(3);
    ASSERT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::Game);
    // ActiveInHierarchy also takes the parents into account, so it does not matter whether the
    // panel itself or something above it was switched off.
    EXPECT_FALSE(switches->_panel->GetGameObject().ActiveInHierarchy());
}

}  // namespace

namespace {

// A purchase on the menu: the Rate card, tapped, bought at the bottom of its press.
void BuyRate(SoundWorld& s) {
    auto& screen = s.world.Resolve<UpgradeScreenUI>();
    // A failed ASSERT leaves this helper but not the test that called it. The caller notices
    // through its own check of the stored level.
    ASSERT_FALSE(screen.Buttons().empty());
    auto& card = *screen.Buttons().front();
    auto* canvas = s.world.Session().SceneRoot()->Find("Canvas")->GetComponent<Engine::UI::Canvas>();
    // The layout is brought up to date first, so that the card's rectangle, and the tap in its
    // middle, match the current screen.
    canvas->UpdateLayout();
    s.world.input.Tap(canvas->RectOf(*card.GetGameObject().GetRectTransform()).Center());
    s.world.RunFor(0.6f);
}

}  // namespace

TEST(GameHaptics, APurchaseIsFeltWhileTheVibrationSwitchIsOnAndTheSwitchShowsOnlyWhereSomethingCanBeFelt) {
    Engine::MemoryKeyValueStore store;
    // The money is stored before a world is built on this store, so the game starts with enough
    // for both purchases below.
    store.SetInt("MONEY", 100000);
    Engine::Haptics::RecordingHaptics haptics;
    // The scope covers both worlds, so they share one recorder and its pulses add up over the
    // whole test.
    Engine::Current<Engine::Haptics::IHaptics>::Scope hapticsScope{&haptics};
    {
        SoundWorld s(&store);
        s.world.Step(2);
        auto* switches =
            s.world.Session().SceneRoot()->Find("Canvas/HUD/AudioSwitches")->GetComponent<AudioSwitchesUI>();
        ASSERT_NE(switches, nullptr);
        ASSERT_TRUE(switches->_vibrationButton->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(switches->_vibrationLabel->text, "VIBRATION ON");

        BuyRate(s);
        EXPECT_EQ(store.GetInt("RATELEVEL", 0), 1);
        ASSERT_EQ(haptics.Pulses().size(), 1u) << "the purchase was not felt";
        EXPECT_GT(haptics.Pulses()[0].strength, 0.0f);
        // Felt as the game's events happen, muted or not, and not for the events that are only heard.
        s.world.Resolve<GameSoundsService>().Play(GameSound::ButtonPress);
        // The count stays at 1, so a button press is heard without being felt.
        EXPECT_EQ(haptics.Pulses().size(), 1u);
        // PulseOf is asked directly and nothing is played, so this loop leaves the number of
        // recorded pulses unchanged for the checks that follow.
        for (GameSound felt : {GameSound::SawHit, GameSound::GateUp, GameSound::GateDown, GameSound::FinalToothBroken})
            EXPECT_GT(GameHapticsService::PulseOf(felt).strength, 0.0f) << ToString(felt);

        // The pause panel has the same switch, shown as soon as the panel opens.
        Engine::GameObject* pausePanel = s.world.Session().SceneRoot()->Find("Canvas/PauseMenu/Panel");
        ASSERT_NE(pausePanel, nullptr);
        pausePanel->SetActive(true);
        // No step runs between opening the panel and these checks, so the switches must have their
        // label and visibility ready on activation.
        auto* paused =
            s.world.Session().SceneRoot()->Find("Canvas/PauseMenu/Panel/Switches")->GetComponent<AudioSwitchesUI>();
        ASSERT_NE(paused, nullptr);
        ASSERT_TRUE(paused->_vibrationButton && paused->_vibrationButton->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(paused->_vibrationLabel->text, "VIBRATION ON");
        // The panel is closed again before the tap, so that the tap goes to the switch on the
        // menu.
        pausePanel->SetActive(false);

        s.world.input.Tap(
            Engine::UI::Canvas::WorldRectOf(*switches->_vibrationButton->GetGameObject().GetRectTransform()).Center());
        s.world.Step(3);
        EXPECT_EQ(switches->_vibrationLabel->text, "VIBRATION OFF");
        EXPECT_EQ(store.GetInt("VIBRATION", -1), 0);
        EXPECT_EQ(s.world.Resolve<GameStateMachine>().CurrentState(), GameStateMachine::State::MainMenu);
        BuyRate(s);
        // The level rising to 2 proves that the second purchase went through. The unchanged pulse
        // count is therefore due to the switch and not to a failed purchase.
        EXPECT_EQ(store.GetInt("RATELEVEL", 0), 2);
        EXPECT_EQ(haptics.Pulses().size(), 1u) << "felt with the switch off";
    }
    // Relaunched on a device with nothing to feel: the switch keeps its setting but is not shown.
    haptics.SetAvailable(false);
    // The first world ended with its block, and the device was made unavailable before this one is
    // built, so the game finds it that way from launch.
    SoundWorld s(&store);
    s.world.Step(2);
    auto* switches = s.world.Session().SceneRoot()->Find("Canvas/HUD/AudioSwitches")->GetComponent<AudioSwitchesUI>();
    EXPECT_FALSE(s.world.Resolve<AudioSettingsStorage>().Vibration.Value());
    EXPECT_FALSE(switches->_vibrationButton->GetGameObject().ActiveInHierarchy());
    // The neighbouring switches stay visible, so hiding the vibration switch must not hide the row
    // it belongs to.
    EXPECT_TRUE(switches->_musicButton->GetGameObject().ActiveInHierarchy());
    s.world.Session().SceneRoot()->Find("Canvas/PauseMenu/Panel")->SetActive(true);
    auto* paused =
        s.world.Session().SceneRoot()->Find("Canvas/PauseMenu/Panel/Switches")->GetComponent<AudioSwitchesUI>();
    EXPECT_FALSE(paused->_vibrationButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(paused->_soundButton->GetGameObject().ActiveInHierarchy());
}
