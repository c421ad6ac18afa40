/*
 * Tracks the current stage and moves it on when a transition trigger is entered. InitStage has to
 * run first: it sets _currentStage, which BeginStage and the enter handler both use to pick a
 * transitor. The handler advances _currentStage only after that transitor's task completes.
 */
#include "game/stages/LevelStagesTransitionService.h"

#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStagesContainer.h"
#include "game/stages/LevelStageTransitors.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void LevelStagesTransitionService::Initialize() {
    RegisterEnter([this](LevelStageTransitionTrigger& trigger) {
        // Fire and forget: a failure ends the transition and goes to the unobserved-failure handler.
        Engine::Async::Forget(OnEnterHandler(Engine::Ref<LevelStageTransitionTrigger>(&trigger)));
    });
}

LevelStagesContainer& LevelStagesTransitionService::StagesContainer() const {
    Level* level = _levelProvider.Current();
    if (!level) throw Engine::InvalidOperationException("There is no current level");
    auto* container = level->StagesContainer();
    if (!container) throw Engine::InvalidOperationException("The current level has no LevelStagesContainer");
    return *container;
}

void LevelStagesTransitionService::InitStage() {
    LevelStage* stage = StagesContainer().FirstStage();
    _currentStage.Reset(stage);
    _transitorFactory.GetTransitor(stage->Type()).Init(*stage);
}

void LevelStagesTransitionService::BeginStage() {
    LevelStage* stage = _currentStage.Get();
    if (!stage) throw Engine::InvalidOperationException("There is no current stage to begin");
    _transitorFactory.GetTransitor(stage->Type()).Begin(*stage);
}

LevelStage* LevelStagesTransitionService::GetNextStage() const {
    return StagesContainer().NextStage(_currentStage.Get());
}

Engine::Async::Task<> LevelStagesTransitionService::OnEnterHandler(Engine::Ref<LevelStageTransitionTrigger> trigger) {
    // Comes before the first co_await, so the marker is already hidden while the transition is
    // waiting.
    trigger->Hide();
    // Worked out before the wait, while _currentStage still names the stage being left. The Ref
    // lets the check after the wait see whether that stage was torn down.
    Engine::Ref<LevelStage> next(GetNextStage());
    // The stage being left picks the transitor, not the one being entered.
    ILevelStageTransitor& transitor = _transitorFactory.GetTransitor(_currentStage->Type());
    co_await transitor.TransitTo(*next);
    // After a restart the current stage is the rebuilt level's first.
    if (!IsTornDown(next)) _currentStage = next;
}

}  // namespace Varnik
