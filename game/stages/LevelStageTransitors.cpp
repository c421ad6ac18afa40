#include "game/stages/LevelStageTransitors.h"

#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStageConfigsFactory.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/level/LevelTrack.h"
#include "platform/async/Async.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"

namespace Varnik {

namespace {

// How the tube is posed on a stage of the kind and what runs there, which a transition stops
// when it leaves such a stage (step 1) and starts when it enters one (step 7): the kind's row.
const StageKind& StepsOf(LevelStageType type) {
    const StageKind* kind = FindStageKind(type);
    if (!kind) throw Engine::InvalidOperationException("Can't find transitor steps for stage type: " + ToString(type));
    return *kind;
}

// A service a step of this transitor's kind needs and the transitor was not given.
template <class T>
T& Need(T* service, LevelStageType kind) {
    if (!service)
        throw Engine::InvalidOperationException("The transitor of stage type " + ToString(kind) +
                                                " has no service for this step");
    return *service;
}
}  // namespace

bool IsTornDown(const Engine::Ref<LevelStage>& stage) {
    if (!stage) return true;
    for (const Engine::Transform* t = &stage->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().IsDestroyRequested()) return true;
    return false;
}

Engine::Vector3 StageStartPoint(LevelStage& stage) {
    return stage.Track()->Spline()->GetPoint(0, Engine::Space::World).position;
}

Character& BaseLevelStageTransitor::TheCharacter() const { return *_characterContainer.Character(); }

const LevelStageConfig& BaseLevelStageTransitor::ConfigOf(LevelStage& stage) const {
    return _levelStageConfigsFactory.GetConfig(stage.Type());
}

LevelStageType BaseLevelStageTransitor::SequenceInto(LevelStageType left, LevelStageType next) {
    const StageKind* kind = FindStageKind(next);
    return kind && kind->mayFollow(left) ? next : LevelStageType::Shoot;
}

// A level's first stage, at once, no run started: the tube takes the kind's pose on the start
// point, but a shoot stage stands it there facing along the track.
void BaseLevelStageTransitor::Init(LevelStage& stage) {
    _characterControll.Setup(stage, ConfigOf(stage));
    const StagePose pose = StepsOf(StageType()).pose;
    if (pose == StagePose::Shoot) {
        Engine::SplineSample start = stage.Track()->Spline()->Evaluate(0);
        TheCharacter().ToInitShootState(start.position, start.rotation);
    } else {
        TheCharacter().ToPose(pose, StageStartPoint(stage), 0);
    }
}

// The first stage's own activity: what a transition into a stage of this kind starts last (the
// collect pose of Init already shows the live paste label). The gun's pose comes with the gun.
void BaseLevelStageTransitor::Begin(LevelStage&) {
    Enter(StageType(), false);
    if (StepsOf(StageType()).shoots) {
        Character& character = TheCharacter();
        character.ToShootState(character.GetTransform().Position(), 0);
    }
}

void BaseLevelStageTransitor::Leave() {
    const StageKind& steps = StepsOf(StageType());
    if (steps.spendsPaste) Need(_services.cleanSpender, StageType()).StopSpending();
    if (steps.shoots) Need(_services.shootService, StageType()).StopShooting();
    _characterControll.StopMove();
}

void BaseLevelStageTransitor::Enter(LevelStageType entered, bool startRun) {
    const StageKind& steps = StepsOf(entered);
    if (steps.spendsPaste) {
        Need(_services.teethCleaner, StageType()).InitCleanState();
        Need(_services.cleanSpender, StageType()).StartSpend();
    }
    if (startRun) _characterControll.StartMove();
    if (steps.shoots) Need(_services.shootService, StageType()).StartShooting();
}

Engine::Async::Task<> BaseLevelStageTransitor::TransitTo(LevelStage& nextStage) {
    const LevelStageType entered = SequenceInto(StageType(), nextStage.Type());
    Leave();
    Engine::Vector3 point = StageStartPoint(nextStage);
    _characterControll.TransitionSetup(nextStage, ConfigOf(nextStage), TransitionDuration);
    const StagePose pose = StepsOf(entered).pose;
    TheCharacter().ToPose(pose, point, TransitionDuration);
    // The brushes filled on a shoot stage pour into the strips of the collect stage after it.
    if (StepsOf(StageType()).shoots && pose == StagePose::Collect)
        Need(_services.volumeCollector, StageType()).SpawnToothPaste(TransitionDuration);
    Engine::Ref<LevelStage> next(&nextStage);
    co_await Engine::Async::Delay(TransitionDuration);
    // A restart took the level down meanwhile: its next stage never starts.
    if (IsTornDown(next)) co_return;
    Enter(entered, true);
}

}  // namespace Varnik
