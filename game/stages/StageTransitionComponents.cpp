#include "game/stages/StageTransitionComponents.h"

#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/level/ILevelProvider.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/track/CharacterTriggerHandlerService.h"

namespace Varnik {

void RegisterStageTransitionComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelStageTransitionTrigger>();
}

void InstallStages(Oskel::Features& f) {
    f.Components(RegisterStageTransitionComponents);
    f.Service<LevelTransitorFactory>().Needs<Engine::DI::Container>();
    f.Service<LevelStagesTransitionService, IStageCursor>()
        .Needs<CharacterTriggerHandlerService, LevelTransitorFactory, ILevelProvider>();
    // The transitors use services of any feature: they are made once all are, and a duplicate
    // stage kind stops the composition here.
    f.WhenComposed([](const Engine::DI::Container& c) { c.Resolve<LevelTransitorFactory>().Build(); });
}

}  // namespace Varnik
