/*
 * Charges the stat for each entry into an unbroken saw, then lets the saw's own strike count
 * decide between a knock back and a shattered blade.
 */
#include "game/props/ObstacleHandlerService.h"

#include "game/track/CharacterControllerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/upgrades/GameUpgradeValuesService.h"

namespace Varnik {

void ObstacleHandlerService::Initialize() {
    RegisterEnter([this](SawPropsTrigger& trigger) { OnEnter(trigger); });
}

void ObstacleHandlerService::OnEnter(SawPropsTrigger& trigger) {
    SawProps* saw = trigger.Component();
    if (!saw || saw->IsShattered()) return;
    _gameStatsUI.ShowUpgrades(saw->Type(), saw->Damage() < 0);
    // The sign turns here: damage 1 adds -1, damage -2 adds 2.
    _upgradeValues.AddValue(saw->Type(), -saw->Damage());
    if (!saw->Strike()) {
        _controlService.RejectMove();
        return;
    }
    // The stat is already charged, so the shattering strike costs as much as the earlier ones.
    saw->Shatter();
    SawShattered.OnNext(Engine::Rx::Unit{});
}

}  // namespace Varnik
