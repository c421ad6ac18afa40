#pragma once
#include "platform/async/Task.h"
#include "game/progress/Wallet.h"
#include "platform/core/Math.h"

namespace Varnik {

class GameStatsLabelsUI;

// Money earned on the track: a "+value" label flies from `worldPosition` to the money display,
// and the money reaches the wallet when the label lands (or is killed on the way), unless the run
// it was earned in was restarted meanwhile; it counts as earned by `source`.
Engine::Async::Task<> PayWhenLabelLands(GameStatsLabelsUI& labels, Wallet& wallet, int value,
                                        Engine::Vector3 worldPosition, EarningSource source);

}  // namespace Varnik
