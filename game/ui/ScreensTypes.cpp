/*
 * Gathers the component types that belong to the canvas in one registration function, and hands
 * that function to the feature set when the screens are installed.
 */
#include "game/ui/ScreensTypes.h"

#include "game/audio/AudioSwitchesUI.h"
#include "game/ui/CanvasInstaller.h"
#include "game/ui/GameFeedbackUI.h"
#include "game/ui/LevelLabelUI.h"
#include "game/ui/MoneyLabelUI.h"
#include "game/ui/OnboardingHintUI.h"
#include "game/ui/OnboardingStorage.h"
#include "game/ui/PauseScreenUI.h"
#include "game/ui/PausedOverlayUI.h"
#include "game/ui/WinCelebrationUI.h"
#include "game/ui/WinEarningsUI.h"
#include "game/ui/WinscreenUI.h"

namespace Varnik {

void RegisterScreensComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CanvasInstaller>();
    registry.Register<MoneyLabelUI>();
    registry.Register<LevelLabelUI>();
    registry.Register<WinscreenUI>();
    registry.Register<PausedOverlayUI>();
    registry.Register<PauseScreenUI>();
    registry.Register<OnboardingHintUI>();
    // A storage service rather than a screen, listed beside the hint whose _storage field refers
    // to it.
    registry.Register<OnboardingStorage>();
    registry.Register<GameFeedbackUI>();
    registry.Register<WinCelebrationUI>();
    registry.Register<WinEarningsUI>();
    registry.Register<AudioSwitchesUI>();  // a canvas element, so here
}

// Passes the function itself, not a call to it: the registry comes from whoever runs it.
void InstallScreens(Oskel::Features& f) { f.Components(RegisterScreensComponents); }

}  // namespace Varnik
