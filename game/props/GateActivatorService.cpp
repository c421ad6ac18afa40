#include "game/props/GateActivatorService.h"

#include "game/props/GateProps.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/upgrades/GameUpgradeValuesService.h"

namespace Varnik {

void GateActivatorService::Initialize() {
    RegisterEnter([this](GatePropsTrigger& trigger) { OnEnter(trigger); });
}

void GateActivatorService::OnEnter(GatePropsTrigger& trigger) {
    GateProps* gate = trigger.Component();
    if (!gate || !gate->IsActive()) return;
    gate->Activate();
    // A zero gate reads as a loss on the label, though its colours count 0 as positive.
    _gameStatsUI.ShowUpgrades(gate->Type(), gate->Value() > 0);
    _upgradeValues.AddValue(gate->Type(), static_cast<float>(gate->Value()));
}

}  // namespace Varnik
