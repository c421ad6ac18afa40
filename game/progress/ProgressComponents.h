#pragma once
#include "framework/installers/Features.h"

namespace Varnik {

// What the player keeps: the stored counters ("StorageService"), the level list and rewards
// ("LevelsStorage", "LevelRewardsConfig"), the wallet and the level result.
void InstallProgress(Oskel::Features& features);

}  // namespace Varnik
