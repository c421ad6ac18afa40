/*
 * Ends a level in one of two ways, by the finish line or by a dirty final tooth dropping on the
 * tube. Both go through FinishLevel, so the pose and the completion report stay the same.
 */
#include "game/shooting/LevelFinalAnimatorHandler.h"

#include "game/progress/LevelResultService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/shooting/ToothProps.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

void LevelFinalAnimatorHandler::FinishLevel() {
    Character& character = *_characterContainer.Character();
    const Engine::Transform& transform = character.GetTransform();
    // Passing the tube its own current place and rotation keeps it from moving as it changes pose.
    character.ToInitShootState(transform.Position(), transform.Rotation());
    _levelResult.CommitLevelCompletion();
}

void LevelFinalAnimatorHandler::AnimateForTooth(FinalToothProps& tooth) {
    tooth.Freeze();
    // The landing point is copied once; the tooth does not follow the tube if it moves afterwards.
    const Engine::Vector3 c = _characterContainer.Character()->GetTransform().Position();
    Engine::Transform& t = tooth.GetTransform();
    // Half a second of jump to a point 2 above the tube, then 0.75 seconds of bouncing fall: 1.25
    // seconds in all. The link ends the sequence if the tooth is destroyed.
    Engine::Tweens::Sequence::Create()
        ->Append(
            Engine::Tweens::DOJump(t, c + Engine::Vector3(0, 2, 0), 2, 1, 0.5f)->SetEase(Engine::Tweens::Ease::InQuad))
        ->Append(Engine::Tweens::DOMove(t, c, 0.75f)->SetEase(Engine::Tweens::Ease::OutBounce))
        ->SetLink(tooth.GetGameObject());
    FinishLevel();
}

}  // namespace Varnik
