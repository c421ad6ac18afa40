#include "game/flow/GameTypes.h"

#include "game/audio/AudioInstaller.h"
#include "game/flow/Bootstrap.h"
#include "platform/audio/AudioMixerAsset.h"
#include "game/flow/LoadedLevel.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/cleaning/CleaningComponents.h"
#include "game/props/GateComponents.h"
#include "game/props/PropsComponents.h"
#include "game/shooting/ShootComponents.h"
#include "game/shooting/ToothBrushComponents.h"
#include "game/level/StageModelRegistry.h"
#include "game/models/GameModels.h"
#include "game/stages/StageTransitionComponents.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/ui/ScreensTypes.h"
#include "game/upgrades/UpgradesTypes.h"
#include "game/track/CameraService.h"
#include "game/track/TrackComponents.h"

namespace Varnik {

void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Bootstrap>();
    registry.Register<StorageService>();
    registry.Register<LoadedLevel>("Level");
    registry.Register<CameraService>();
    RegisterTrackComponents(registry);
    RegisterStageModelComponents(registry);
    RegisterStageTransitionComponents(registry);
    RegisterToothPasteComponents(registry);
    RegisterPropsComponents(registry);
    RegisterUpgradesComponents(registry);
    RegisterScreensComponents(registry);
    RegisterCleaningComponents(registry);
    RegisterShootComponents(registry);
    RegisterToothBrushComponents(registry);
    RegisterGateComponents(registry);
    RegisterAudioComponents(registry);
    // The meshes the components name go in with them.
    InstallModels();
}

void RegisterGameAssets(Engine::AssetRegistry& registry) {
    registry.Register<LevelsStorage>();
    registry.Register<LevelRewardsConfig>();
    RegisterStageModelAssets(registry);
    RegisterUpgradesAssets(registry);
    RegisterCleaningAssets(registry);
    RegisterShootAssets(registry);
    RegisterAudioAssets(registry);
    Engine::Audio::RegisterAudioAssets(registry);
}

}  // namespace Varnik
