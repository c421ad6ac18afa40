#pragma once
#include "game/props/SawPropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"
#include "platform/rx/Rx.h"

namespace Varnik {

class GameUpgradeValuesService;
class CharacterControllerService;
class GameStatsLabelsUI;

// Running into a saw: the stat drops for the run and the tube is knocked back, unless the strike
// shatters the blade (see SawProps): then the tube runs on.
class ObstacleHandlerService : public BaseTriggerHandlerService<SawPropsTrigger> {
public:
    ObstacleHandlerService(CharacterTriggerHandlerService& triggerHandler, GameUpgradeValuesService& upgradeValues,
                           CharacterControllerService& controlService, GameStatsLabelsUI& gameStatsUI)
        : BaseTriggerHandlerService(triggerHandler),
          _upgradeValues(upgradeValues),
          _controlService(controlService),
          _gameStatsUI(gameStatsUI) {}

    void Initialize() override;

    // A blade shattered.
    Engine::Rx::Subject<Engine::Rx::Unit> SawShattered;

private:
    void OnEnter(SawPropsTrigger& trigger);

    // These are references, not owned, so all three services must outlive the handler.
    GameUpgradeValuesService& _upgradeValues;
    CharacterControllerService& _controlService;
    GameStatsLabelsUI& _gameStatsUI;
};

}  // namespace Varnik
