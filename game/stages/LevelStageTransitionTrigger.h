#pragma once
#include <string>

#include "game/track/ICharacterTrigger.h"
#include "platform/scene/Component.h"

namespace Varnik {

// The marker volume at the end of a stage's track: running through it moves the tube on.
class LevelStageTransitionTrigger : public Engine::Component, public ICharacterTrigger {
public:
    // Deactivates the marker, so it fires only once.
    void Hide();
};

}  // namespace Varnik
