#pragma once
#include "framework/storage/BaseStorageService.h"
#include "framework/storage/StorageProperties.h"

namespace Varnik {

// The player's progress: the five counters that survive between launches, loaded in this order.
class StorageService : public Oskel::BaseStorageService {
    OSKEL_STORAGE_PROPERTIES((Oskel::StoragePropertyInt, LevelIndex), (Oskel::StoragePropertyInt, Money),
                             (Oskel::StoragePropertyInt, PowerLevel), (Oskel::StoragePropertyInt, RateLevel),
                             (Oskel::StoragePropertyInt, RangeLevel))
public:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Varnik
