#pragma once
#include "game/props/GatePropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class GameUpgradeValuesService;
class GameStatsLabelsUI;

// Passing an active gate: the gate (and its partner) go, its number joins the stat for the run.
class GateActivatorService : public BaseTriggerHandlerService<GatePropsTrigger> {
public:
    GateActivatorService(CharacterTriggerHandlerService& triggerHandler, GameUpgradeValuesService& upgradeValues,
                         GameStatsLabelsUI& gameStatsUI)
        : BaseTriggerHandlerService(triggerHandler), _upgradeValues(upgradeValues), _gameStatsUI(gameStatsUI) {}

    void Initialize() override;

private:
    void OnEnter(GatePropsTrigger& trigger);

    GameUpgradeValuesService& _upgradeValues;
    GameStatsLabelsUI& _gameStatsUI;
};

}  // namespace Varnik
