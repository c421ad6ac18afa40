/*
 * Puts the tube into its shoot pose at its current position and rotation, and announces the
 * level's completion only after that call has returned.
 */
#include "game/props/LevelFinalAnimatorHandler.h"

#include "game/flow/LevelResultService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "platform/scene/Transform.h"

namespace Varnik {

void LevelFinalAnimatorHandler::FinishLevel() {
    Character& character = *_characterContainer.Character();
    const Engine::Transform& transform = character.GetTransform();
    character.ToInitShootState(transform.Position(), transform.Rotation());
    _levelResult.CommitLevelCompletion();
}

}  // namespace Varnik
