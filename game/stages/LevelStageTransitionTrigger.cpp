/*
 * Switches off the marker's whole object, not just this component.
 */
#include "game/stages/LevelStageTransitionTrigger.h"

#include "platform/scene/GameObject.h"

namespace Varnik {

void LevelStageTransitionTrigger::Hide() { GetGameObject().SetActive(false); }

}  // namespace Varnik
