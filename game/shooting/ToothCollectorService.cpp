/*
 * Takes a tooth out of play, then pays for it if it is clear and its reward is positive.
 * Disappearing comes first and happens for unpaid teeth too.
 */
#include "game/shooting/ToothCollectorService.h"

#include "game/hud/MoneyPayout.h"

#include "game/progress/Wallet.h"
#include "game/shooting/ToothProps.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "platform/async/Awaitables.h"

namespace Varnik {

Engine::Async::Task<> ToothCollectorService::CollectAsync(BaseToothProps& tooth) {
    tooth.Disappear();
    const int reward = tooth.Reward();
    if (!tooth.Data().IsClear() || reward <= 0) co_return;
    // The tooth's run-time class picks the earning source.
    const EarningSource source =
        dynamic_cast<FinalToothProps*>(&tooth) ? EarningSource::FinalTooth : EarningSource::ShotTooth;
    co_await PayWhenLabelLands(_gameStatsUI, _wallet, reward, tooth.GetTransform().Position(), source);
}

}  // namespace Varnik
