#pragma once
#include <string>

#include "game/props/LevelFinalProps.h"
#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

// The finish line's volume.
class LevelFinalPropsTrigger : public BaseCharacterTrigger<LevelFinalProps> {
public:
    // Deactivates the volume, so the level finishes once.
    void Hide() { GetGameObject().SetActive(false); }
};

}  // namespace Varnik
