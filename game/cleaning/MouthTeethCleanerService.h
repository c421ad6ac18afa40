#pragma once
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"
#include "platform/async/Task.h"
#include "platform/core/Math.h"

namespace Varnik {

class CharacterContainerService;
class GameStatsLabelsUI;
class MouthTeethCleanerServiceConfig;
class ToothPasteCapacity;
class Wallet;

// Cleans the mouth teeth the tube stays on, with a power fixed at the start of the clean stage
// from the paste then held; a tooth that comes clean pays its reward once, after its money label
// has flown to the money display.
class MouthTeethCleanerService : public BaseTriggerHandlerService<MouthToothPropsTrigger> {
public:
    MouthTeethCleanerService(CharacterTriggerHandlerService& triggerHandler, ToothPasteCapacity& capacity,
                             CharacterContainerService& characterContainer, MouthTeethCleanerServiceConfig& config,
                             GameStatsLabelsUI& gameStatsUI, Wallet& wallet)
        : BaseTriggerHandlerService(triggerHandler),
          _capacity(capacity),
          _characterContainer(characterContainer),
          _config(config),
          _gameStatsUI(gameStatsUI),
          _wallet(wallet) {}

    void Initialize() override;
    // At the start of a clean stage, before the drain begins.
    void InitCleanState();

private:
    void OnStayHandler(MouthToothPropsTrigger& trigger);
    Engine::Async::Task<> GiveMoney(int value, Engine::Vector3 worldPosition);

    ToothPasteCapacity& _capacity;
    CharacterContainerService& _characterContainer;
    MouthTeethCleanerServiceConfig& _config;
    GameStatsLabelsUI& _gameStatsUI;
    Wallet& _wallet;

    // Set once per clean stage; nothing reads it outside one.
    float CleanPower() const { return _cleanPower; }
    float _cleanPower = 0.0f;
};

}  // namespace Varnik
