#pragma once
#include "platform/async/Task.h"

namespace Varnik {

class BaseToothProps;
class GameStatsLabelsUI;
class Wallet;

// Takes a tooth off the track; a clear one is paid once its money label has flown home.
class ToothCollectorService {
public:
    ToothCollectorService(Wallet& wallet, GameStatsLabelsUI& gameStatsUI)
        : _wallet(wallet), _gameStatsUI(gameStatsUI) {}

    // Callers do not wait for it.
    Engine::Async::Task<> CollectAsync(BaseToothProps& tooth);

private:
    Wallet& _wallet;
    GameStatsLabelsUI& _gameStatsUI;
};

}  // namespace Varnik
