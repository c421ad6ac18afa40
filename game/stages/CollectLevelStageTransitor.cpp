/*
 * Puts the character on a stage's start point, with no duration for the first stage and over one
 * second for a later one. A transition stops the run, sets up the next stage and the pose
 * together, and starts the run again when the second is over.
 */
#include "game/stages/CollectLevelStageTransitor.h"

#include "game/stages/LevelStage.h"
#include "game/stages/LevelStageConfigsFactory.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/LevelTrack.h"
#include "platform/async/Async.h"
#include "platform/spline/Spline.h"

namespace Varnik {

Engine::Vector3 StageStartPoint(LevelStage& stage) { return stage.Track()->Spline()->GetPoint(0, Engine::Space::World).position; }

void CollectLevelStageTransitor::Init(LevelStage& stage) {
    _characterControll.Setup(stage, _levelStageConfigsFactory.GetConfig(stage.Type()));
    _characterContainer.Character()->ToCollectState(StageStartPoint(stage), 0);
}

Engine::Async::Task<> CollectLevelStageTransitor::TransitTo(LevelStage& nextStage) {
    // A clean stage gets its own sequence once cleaning exists; every other kind is entered shooting.
    co_await ToShootStage(nextStage);
}

Engine::Async::Task<> CollectLevelStageTransitor::ToShootStage(LevelStage& nextStage) {
    _characterControll.StopMove();
    Engine::Vector3 point = StageStartPoint(nextStage);
    // This 1, the one given to the pose and the delay below are the same second and must change
    // together.
    _characterControll.TransitionSetup(nextStage, _levelStageConfigsFactory.GetConfig(nextStage.Type()), 1);
    _characterContainer.Character()->ToShootState(point, 1);
    co_await Engine::Async::Delay(1);
    _characterControll.StartMove();
}

}  // namespace Varnik
