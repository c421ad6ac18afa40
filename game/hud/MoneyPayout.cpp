/*
 * Pays a track reward after its label's sequence ends.
 */
#include "game/hud/MoneyPayout.h"

#include "game/progress/Wallet.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "platform/async/Async.h"

namespace Varnik {

Engine::Async::Task<> PayWhenLabelLands(GameStatsLabelsUI& labels, Wallet& wallet, int value,
                                        Engine::Vector3 worldPosition, EarningSource source) {
    // Read before the wait: after it, CurrentRun() could already give a later run.
    const int run = wallet.CurrentRun();
    co_await labels.ShowMoneyLabel(value, worldPosition);
    wallet.AddForRun(run, value, source);
}

}  // namespace Varnik
