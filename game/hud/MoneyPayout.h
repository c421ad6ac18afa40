#pragma once
#include "platform/async/Task.h"
#include "platform/core/Math.h"

namespace Varnik {

class GameStatsLabelsUI;
class Wallet;

// Money earned on the track: a "+value" label flies from `worldPosition` to the money display,
// and the money reaches the wallet when the label lands (or is killed on the way), unless the run
// it was earned in was restarted meanwhile.
Engine::Async::Task<> PayWhenLabelLands(GameStatsLabelsUI& labels, Wallet& wallet, int value,
                                        Engine::Vector3 worldPosition);

}  // namespace Varnik
