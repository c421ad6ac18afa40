#include "game/audio/GameSoundsService.h"

#include <algorithm>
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
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/core/Current.h"
#include "platform/ui/EventSystem.h"

namespace Varnik {

namespace {

// Objects that have made their once-only sound (a full brush, a broken final tooth).
template <class T>
bool FirstTime(std::vector<Engine::Ref<T>>& done, T& object) {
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
    auto sound = [this](GameSound s) { return [this, s](auto&&...) { Play(s); }; };
    if (auto* triggers = c.TryResolve<CharacterTriggerHandlerService>()) {
        _subscriptions.Add(triggers->RegisterEnter<ToothPastePropsTrigger>(sound(GameSound::PasteEaten)));
        _subscriptions.Add(triggers->RegisterEnter<SawPropsTrigger>(sound(GameSound::SawHit)));
        _subscriptions.Add(triggers->RegisterEnter<LevelStageTransitionTrigger>(sound(GameSound::StageTransition)));
        _subscriptions.Add(triggers->RegisterEnter<GatePropsTrigger>([this](GatePropsTrigger& trigger) {
            // Heard before the gate handler switches the gate off; a spent gate is silent.
            GateProps* gate = trigger.Component();
            if (gate && gate->IsActive()) Play(gate->Value() > 0 ? GameSound::GateUp : GameSound::GateDown);
        }));
    }
    if (auto* obstacles = c.TryResolve<ObstacleHandlerService>())
        _subscriptions.Add(obstacles->SawShattered.Subscribe(sound(GameSound::SawShattered)));
    if (auto* labels = c.TryResolve<GameStatsLabelsUI>()) {
        _subscriptions.Add(labels->MoneyLabelShown.Subscribe(sound(GameSound::ToothCleaned)));
        _subscriptions.Add(labels->MoneyLabelLanded.Subscribe(sound(GameSound::CoinLanded)));
    }
    if (auto* shooting = c.TryResolve<ToothPasteShootService>())
        _subscriptions.Add(shooting->ShootTimeFactor.Subscribe([this](const float& factor) {
            if (factor >= 1.0f) Play(GameSound::BulletFired);
        }));
    if (auto* hits = c.TryResolve<ToothPasteShootHandlerService>()) {
        auto fullBrushes = std::make_shared<std::vector<Engine::Ref<ToothBrushProps>>>();
        auto brokenTeeth = std::make_shared<std::vector<Engine::Ref<FinalToothProps>>>();
        _subscriptions.Add(hits->Handled.Subscribe([this, fullBrushes, brokenTeeth](const ToothPasteBullet::HitData& hit) {
            if (auto* brush = dynamic_cast<ToothBrushProps*>(hit.Shootable)) {
                Play(brush->IsFull() && FirstTime(*fullBrushes, *brush) ? GameSound::BrushFull : GameSound::BrushHit);
            } else if (dynamic_cast<GateProps*>(hit.Shootable)) {
                Play(GameSound::GateHit);
            } else if (auto* final = dynamic_cast<FinalToothProps*>(hit.Shootable)) {
                const bool broken = final->CalculateHealth() <= 0 && FirstTime(*brokenTeeth, *final);
                Play(broken ? GameSound::FinalToothBroken : GameSound::ToothHit);
            } else {
                Play(GameSound::ToothHit);
            }
        }));
    }
    if (auto* result = c.TryResolve<LevelResultService>())
        _subscriptions.Add(result->Complete.Subscribe(sound(GameSound::LevelComplete)));
    if (auto* upgrades = c.TryResolve<UpgradeScreenUI>())
        _subscriptions.Add(upgrades->Purchases.Subscribe([this](const bool& bought) {
            Play(bought ? GameSound::UpgradeBought : GameSound::UpgradeRefused);
        }));
    if (auto* events = Engine::Current<Engine::UI::EventSystem>::Get())
        _subscriptions.Add(events->Clicked().Subscribe(sound(GameSound::ButtonPress)));
}

void GameSoundsService::Initialize() {
    _settings.Load();
    _audio.BindMusic(_settings.Music);
    _audio.BindSound(_settings.Sound);
    if (_config.Music().HasClip()) _config.Music().Play(_audio);
}

void GameSoundsService::Play(GameSound sound) { _config.Sound(sound).Play(_audio); }

}  // namespace Varnik
