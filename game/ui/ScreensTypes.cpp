#include "game/ui/ScreensTypes.h"

#include "game/audio/AudioSwitchesUI.h"
#include "game/ui/CanvasInstaller.h"
#include "game/ui/GameFeedbackUI.h"
#include "game/ui/GameStatsLabelsUI.h"
#include "game/ui/GameStatsMoneyLabelUI.h"
#include "game/ui/LevelLabelUI.h"
#include "game/ui/MoneyLabelUI.h"
#include "game/ui/OnboardingHintUI.h"
#include "game/ui/PausedOverlayUI.h"
#include "game/ui/WinCelebrationUI.h"
#include "game/ui/WinscreenUI.h"

namespace Varnik {

void RegisterScreensComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CanvasInstaller>("CanvasInstaller");
    registry.Register<GameStatsLabelsUI>("GameStatsLabelsUI");
    registry.Register<GameStatsMoneyLabelUI>("GameStatsMoneyLabelUI");
    registry.Register<MoneyLabelUI>("MoneyLabelUI");
    registry.Register<LevelLabelUI>("LevelLabelUI");
    registry.Register<WinscreenUI>("WinscreenUI");
    registry.Register<PausedOverlayUI>("PausedOverlayUI");
    registry.Register<OnboardingHintUI>("OnboardingHintUI");
    registry.Register<GameFeedbackUI>("GameFeedbackUI");
    registry.Register<WinCelebrationUI>("WinCelebrationUI");
    registry.Register<AudioSwitchesUI>("AudioSwitchesUI");  // a canvas element, so here
}

}  // namespace Varnik
