#pragma once
#include "framework/storage/BaseStorageService.h"
#include "framework/storage/StorageProperties.h"

namespace Varnik {

// The player's progress: the five counters that survive between launches, loaded in this order,
// and a completed level whose reward is not taken yet (CompletedLevel is its index + 1, 0 when
// there is none; PendingReward what it pays). None is ever negative; changes to them saturate at
// the int range instead of wrapping.
class StorageService : public Oskel::BaseStorageService {
    OSKEL_STORAGE_PROPERTIES((Oskel::StoragePropertyCount, LevelIndex), (Oskel::StoragePropertyCount, Money),
                             (Oskel::StoragePropertyCount, PowerLevel), (Oskel::StoragePropertyCount, RateLevel),
                             (Oskel::StoragePropertyCount, RangeLevel), (Oskel::StoragePropertyCount, CompletedLevel),
                             (Oskel::StoragePropertyCount, PendingReward))
public:
};

}  // namespace Varnik
