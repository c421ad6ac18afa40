#include "game/stages/LevelStageTransitors.h"

#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/stages/LevelStage.h"
#include "game/stages/LevelStageConfigsFactory.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/LevelTrack.h"
#include "platform/async/Async.h"
#include "platform/spline/Spline.h"

namespace Varnik {

Engine::Vector3 StageStartPoint(LevelStage& stage) {
    return stage.Track()->Spline()->GetPoint(0, Engine::Space::World).position;
}

Character& BaseLevelStageTransitor::TheCharacter() const { return *_characterContainer.Character(); }

const LevelStageConfig& BaseLevelStageTransitor::ConfigOf(LevelStage& stage) const {
    return _levelStageConfigsFactory.GetConfig(stage.Type());
}

void BaseLevelStageTransitor::MoveTo(LevelStage& nextStage, Pose pose) {
    Engine::Vector3 point = StageStartPoint(nextStage);
    _characterControll.TransitionSetup(nextStage, ConfigOf(nextStage), TransitionDuration);
    switch (pose) {
        case Pose::Collect: TheCharacter().ToCollectState(point, TransitionDuration); break;
        case Pose::Clean: TheCharacter().ToCleanState(point, TransitionDuration); break;
        case Pose::Shoot: TheCharacter().ToShootState(point, TransitionDuration); break;
    }
}

// ---- collect

void CollectLevelStageTransitor::Init(LevelStage& stage) {
    _characterControll.Setup(stage, ConfigOf(stage));
    TheCharacter().ToCollectState(StageStartPoint(stage), 0);
}

// The collect pose set up by Init already shows the live paste label; the gun stays quiet.
void CollectLevelStageTransitor::Begin(LevelStage&) {}

Engine::Async::Task<> CollectLevelStageTransitor::TransitTo(LevelStage& nextStage) {
    if (nextStage.Type() == LevelStageType::Clean)
        co_await ToCleanStage(nextStage);
    else
        co_await ToShootStage(nextStage);
}

Engine::Async::Task<> CollectLevelStageTransitor::ToCleanStage(LevelStage& nextStage) {
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Clean);
    co_await Engine::Async::Delay(TransitionDuration);
    _teethCleaner.InitCleanState();
    _toothPasteCleanSpender.StartSpend();
    _characterControll.StartMove();
}

Engine::Async::Task<> CollectLevelStageTransitor::ToShootStage(LevelStage& nextStage) {
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Shoot);
    co_await Engine::Async::Delay(TransitionDuration);
    _characterControll.StartMove();
    _shootService.StartShooting();
}

// ---- clean

void CleanLevelStageTransitor::Init(LevelStage& stage) {
    _characterControll.Setup(stage, ConfigOf(stage));
    TheCharacter().ToCleanState(StageStartPoint(stage), 0);
}

void CleanLevelStageTransitor::Begin(LevelStage&) {
    _teethCleaner.InitCleanState();
    _toothPasteCleanSpender.StartSpend();
}

Engine::Async::Task<> CleanLevelStageTransitor::TransitTo(LevelStage& nextStage) {
    if (nextStage.Type() == LevelStageType::Collect)
        co_await ToCollectStage(nextStage);
    else
        co_await ToShootStage(nextStage);
}

Engine::Async::Task<> CleanLevelStageTransitor::ToCollectStage(LevelStage& nextStage) {
    _toothPasteCleanSpender.StopSpending();
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Collect);
    co_await Engine::Async::Delay(TransitionDuration);
    _characterControll.StartMove();
}

Engine::Async::Task<> CleanLevelStageTransitor::ToShootStage(LevelStage& nextStage) {
    _toothPasteCleanSpender.StopSpending();
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Shoot);
    co_await Engine::Async::Delay(TransitionDuration);
    _characterControll.StartMove();
    _shootService.StartShooting();
}

// ---- shoot and final shoot

void ShootLevelStageTransitor::Init(LevelStage& stage) {
    _characterControll.Setup(stage, ConfigOf(stage));
    Engine::SplineSample start = stage.Track()->Spline()->Evaluate(0);
    TheCharacter().ToInitShootState(start.position, start.rotation);
}

void ShootLevelStageTransitor::Begin(LevelStage&) {
    _shootService.StartShooting();
    Character& character = TheCharacter();
    character.ToShootState(character.GetTransform().Position(), 0);
}

Engine::Async::Task<> ShootLevelStageTransitor::TransitTo(LevelStage& nextStage) {
    if (nextStage.Type() == LevelStageType::Collect)
        co_await ToCollectStage(nextStage);
    else
        co_await ToShootStage(nextStage);
}

Engine::Async::Task<> ShootLevelStageTransitor::ToCollectStage(LevelStage& nextStage) {
    _shootService.StopShooting();
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Collect);
    _toothPasteVolumeCollector.SpawnToothPaste(TransitionDuration);
    co_await Engine::Async::Delay(TransitionDuration);
    _characterControll.StartMove();
}

Engine::Async::Task<> ShootLevelStageTransitor::ToShootStage(LevelStage& nextStage) {
    _shootService.StopShooting();
    _characterControll.StopMove();
    MoveTo(nextStage, Pose::Shoot);
    co_await Engine::Async::Delay(TransitionDuration);
    _characterControll.StartMove();
    _shootService.StartShooting();
}

}  // namespace Varnik
