#pragma once
#include "framework/storage/BaseStorageService.h"
#include "framework/storage/StorageProperties.h"

namespace Varnik {

// Whether the player has learnt to steer: set once the first level is finished, kept in the save
// under STEERINGLEARNED, so the menu stops teaching for good.
class OnboardingStorage : public Oskel::BaseStorageService {
    OSKEL_STORAGE_PROPERTIES((Oskel::StoragePropertyBool, SteeringLearned))
public:
};

}  // namespace Varnik
