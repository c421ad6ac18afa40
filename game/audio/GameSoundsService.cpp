/*
 * Subscribes in the constructor to whichever event sources the container holds and turns their
 * events into sounds from the table. Play, PlayAt and PlayPickup each hand the sound to the audio
 * service and then raise Happened, which the haptics follow. Initialize comes later: it loads and
 * binds the switches, starts the menu's music and begins to follow the flow state. The pickup
 * streak is shared between the pickup handler, which advances it, and the stage and level changes,
 * which reset it.
 */
#include "game/audio/GameSoundsService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/audio/IAudioService.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/progress/LevelResultService.h"
#include "game/props/GateProps.h"
#include "game/props/GatePropsTrigger.h"
#include "game/props/ObstacleHandlerService.h"
#include "game/props/SawPropsTrigger.h"
#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothProps.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Current.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/EventSystem.h"

namespace Varnik {

namespace {

// Objects that have made their once-only sound (a full brush, a broken final tooth).
template <class T>
bool FirstTime(std::vector<Engine::Ref<T>>& done, T& object) {
    // Empty references are dropped first, so the list does not grow with objects that are gone.
    std::erase_if(done, [](const Engine::Ref<T>& ref) { return !ref; });
    if (std::any_of(done.begin(), done.end(), [&](const Engine::Ref<T>& ref) { return ref.Get() == &object; }))
        return false;
    done.emplace_back(&object);
    return true;
}

}  // namespace

GameSoundsService::GameSoundsService(Oskel::IAudioService& audio, AudioSettingsStorage& settings,
                                     const GameSoundsConfig& config, const Engine::DI::Container& c)
    : _audio(audio), _settings(settings), _config(config) {
    _flow = c.TryResolve<IGameFlowStateProvider>();
    _character = c.TryResolve<CharacterContainerService>();
    // Makes a handler that ignores whatever its event carries, so one helper fits streams of
    // different types.
    auto sound = [this](GameSound s) { return [this, s](auto&&...) { Play(s); }; };
    // A prop's sound comes from the prop.
    auto soundAt = [this](GameSound s) {
        return [this, s](Engine::Component& trigger) { PlayAt(s, trigger.GetTransform().Position()); };
    };
    if (auto* triggers = c.TryResolve<CharacterTriggerHandlerService>()) {
        _subscriptions.Add(
            triggers->RegisterEnter<ToothPastePropsTrigger>([this](ToothPastePropsTrigger& t) { OnPasteEaten(t); }));
        _subscriptions.Add(triggers->RegisterEnter<SawPropsTrigger>(soundAt(GameSound::SawHit)));
        _subscriptions.Add(triggers->RegisterEnter<LevelStageTransitionTrigger>([this](auto&) {
            _streak.Reset();
            Play(GameSound::StageTransition);
        }));
        _subscriptions.Add(triggers->RegisterEnter<GatePropsTrigger>([this](GatePropsTrigger& trigger) {
            // Heard before the gate handler switches the gate off; a spent gate is silent.
            GateProps* gate = trigger.Component();
            // The sign of the gate's value at this moment picks the sound; zero counts as down.
            if (gate && gate->IsActive())
                PlayAt(gate->Value() > 0 ? GameSound::GateUp : GameSound::GateDown, trigger.GetTransform().Position());
        }));
    }
    if (auto* obstacles = c.TryResolve<ObstacleHandlerService>())
        // Where the saw struck: at the tube.
        _subscriptions.Add(
            obstacles->SawShattered.Subscribe([this](auto&&) { PlayAt(GameSound::SawShattered, TubePosition()); }));
    if (auto* labels = c.TryResolve<GameStatsLabelsUI>()) {
        // The cleaned tooth is heard when its money label appears, and the coin when that label
        // lands.
        _subscriptions.Add(labels->MoneyLabelShown.Subscribe(sound(GameSound::ToothCleaned)));
        _subscriptions.Add(labels->MoneyLabelLanded.Subscribe(sound(GameSound::CoinLanded)));
    }
    // The factor is a stream of progress values; only those that reach 1 count as a shot, so the
    // steps below it stay silent.
    if (auto* shooting = c.TryResolve<ToothPasteShootService>())
        _subscriptions.Add(shooting->ShootTimeFactor.Subscribe([this](const float& factor) {
            if (factor >= 1.0f) PlayAt(GameSound::BulletFired, TubePosition());
        }));
    if (auto* hits = c.TryResolve<ToothPasteShootHandlerService>()) {
        // The lists are shared so that they live as long as the handler and every copy of it sees
        // the same ones.
        auto fullBrushes = std::make_shared<std::vector<Engine::Ref<ToothBrushProps>>>();
        auto brokenTeeth = std::make_shared<std::vector<Engine::Ref<FinalToothProps>>>();
        _subscriptions.Add(hits->Handled.Subscribe([this, fullBrushes,
                                                    brokenTeeth](const ToothPasteBullet::HitData& hit) {
            // Where the bullet struck.
            const Engine::Vector3 at = hit.Collider ? hit.Collider->GetTransform().Position()
                                       : hit.Bullet ? hit.Bullet->GetTransform().Position()
                                                    : TubePosition();
            if (auto* brush = dynamic_cast<ToothBrushProps*>(hit.Shootable)) {
                // FirstTime is asked only once the brush is full, so earlier hits do not use up
                // its one BrushFull. Later hits on the full brush sound as BrushHit again.
                PlayAt(brush->IsFull() && FirstTime(*fullBrushes, *brush) ? GameSound::BrushFull : GameSound::BrushHit,
                       at);
            } else if (dynamic_cast<GateProps*>(hit.Shootable)) {
                PlayAt(GameSound::GateHit, at);
            } else if (auto* final = dynamic_cast<FinalToothProps*>(hit.Shootable)) {
                // As with the brush, the hit that brings health to 0 or below is the break, and
                // further hits are plain ToothHit.
                const bool broken = final->CalculateHealth() <= 0 && FirstTime(*brokenTeeth, *final);
                PlayAt(broken ? GameSound::FinalToothBroken : GameSound::ToothHit, at);
            } else {
                // Also reached when the hit has no shootable, since a dynamic_cast of null gives
                // null.
                PlayAt(GameSound::ToothHit, at);
            }
        }));
    }
    if (auto* result = c.TryResolve<LevelResultService>())
        _subscriptions.Add(result->Complete.Subscribe(sound(GameSound::LevelComplete)));
    if (auto* upgrades = c.TryResolve<UpgradeScreenUI>())
        _subscriptions.Add(upgrades->Purchases.Subscribe(
            [this](const bool& bought) { Play(bought ? GameSound::UpgradeBought : GameSound::UpgradeRefused); }));
    // Taken once, at construction: if no event system is current by then, button presses stay
    // silent.
    if (auto* events = Engine::Current<Engine::UI::EventSystem>::Get())
        _subscriptions.Add(events->Clicked().Subscribe(sound(GameSound::ButtonPress)));
}

void GameSoundsService::Initialize() {
    // Loaded before binding, so the audio service is bound to the saved values.
    _settings.Load();
    _audio.BindMusic(_settings.Music);
    _audio.BindSound(_settings.Sound);
    if (_config.Music().HasClip()) {
        _config.Music().Play(_audio);
        _playingMusic = &_config.Music();
    }
    // The run's loop is made now, while the game loads, not at the tap that starts the run.
    if (auto* device = Engine::Current<Engine::Audio::IAudioDevice>::Get()) device->Preload(_config.RunMusic().Clip());
    // Subscribed last, so that a state arriving at once finds the switches bound and _playingMusic
    // set, and does not start the menu's loop a second time.
    if (_flow)
        _subscriptions.Add(_flow->StateStream().Subscribe([this](const GameFlowState& state) { FollowFlow(state); }));
}

void GameSoundsService::FollowFlow(GameFlowState state) {
    // A repeated state is ignored, and so is Init if it comes first, since _lastState starts
    // there.
    if (state == _lastState) return;
    _lastState = state;
    // The run has its own loop from the first touch to the win screen; the menu has the other.
    const Oskel::AudioMusic* music = nullptr;
    // Other states leave music null and the current loop playing. So does Game when the run has no
    // clip, which lets the menu's music carry on.
    if (state == GameFlowState::MainMenu)
        music = &_config.Music();
    else if (state == GameFlowState::Game && _config.RunMusic().HasClip())
        music = &_config.RunMusic();
    if (state == GameFlowState::LoadLevel) _streak.Reset();
    // Comparing with _playingMusic keeps a loop from restarting when the flow returns to a state
    // that uses it.
    if (!music || music == _playingMusic || !music->HasClip()) return;
    music->Play(_audio);
    _playingMusic = music;
}

// Happened is raised whatever the table holds for the sound, so an event without a clip can still
// be felt.
void GameSoundsService::Play(GameSound sound) {
    _config.Sound(sound).Play(_audio);
    Happened.OnNext(sound);
}

void GameSoundsService::PlayAt(GameSound sound, const Engine::Vector3& world) {
    _config.Sound(sound).Play(_audio, PanOf(world), 1.0f);
    Happened.OnNext(sound);
}

float GameSoundsService::PanOf(const Engine::Vector3& world) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return 0.0f;
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    // A point in the camera's own plane can divide by zero, and clamp would let a NaN through to
    // the mixer.
    if (!std::isfinite(viewport.x)) return 0.0f;
    // Viewport x runs from 0 to 1. With a pan width of 0.8, x = 0.75 gives 0.5 and a pan of 0.4; x
    // = 1.3 gives 1.6, held at 1, and a pan of 0.8.
    return std::clamp(2.0f * viewport.x - 1.0f, -1.0f, 1.0f) * _config.PanWidth();
}

// Falls back to the world's origin while there is no tube.
Engine::Vector3 GameSoundsService::TubePosition() const {
    Character* tube = _character ? _character->Character() : nullptr;
    return tube ? tube->GetTransform().Position() : Engine::Vector3{0.0f};
}

// A trigger without its strip still sounds, at normal pitch, but does not count towards the row.
void GameSoundsService::OnPasteEaten(ToothPastePropsTrigger& trigger) {
    if (ToothPasteProps* strip = trigger.Component())
        PlayPickup(*strip, TubePosition());
    else
        PlayAt(GameSound::PasteEaten, trigger.GetTransform().Position());
}

void GameSoundsService::PlayPickup(ToothPasteProps& strip, const Engine::Vector3& tube) {
    // Eat advances the row, so it must be called once for each strip.
    const int row = _streak.Eat(strip, tube);
    // Plays directly because PlayAt fixes the pitch at 1, and therefore has to raise Happened
    // itself.
    _config.Sound(GameSound::PasteEaten).Play(_audio, PanOf(strip.GetTransform().Position()), _config.StreakPitch(row));
    Happened.OnNext(GameSound::PasteEaten);
}

}  // namespace Varnik
