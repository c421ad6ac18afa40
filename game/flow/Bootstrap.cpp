/*
 * Gathers the game's features into one list and connects that list to the scene's container. The
 * list is built once and then serves component and asset registration, service declaration and the
 * hand-over of the container to the features. Bootstrap binds the three scene objects first, then
 * lets the features declare their services on the same container.
 */
#include "game/flow/Bootstrap.h"

#include "platform/scene/Fields.h"

#include "game/audio/AudioInstaller.h"
#include "game/cleaning/CleaningComponents.h"
#include "game/flow/GameTypes.h"
#include "game/hud/HudComponents.h"
#include "game/level/StageModelRegistry.h"
#include "game/models/GameModels.h"
#include "game/progress/ProgressComponents.h"
#include "game/progress/StorageService.h"
#include "game/props/PropsComponents.h"
#include "game/shooting/ShootComponents.h"
#include "game/stages/StageTransitionComponents.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/track/CameraService.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackComponents.h"
#include "game/ui/ScreensTypes.h"
#include "game/upgrades/UpgradesTypes.h"

namespace Varnik {

// The game's features. Each declares its own types, services and handlers; the container makes
// every service after those it needs, whatever the order here.
const Oskel::Features& GameFeatures() {
    // Built on the first call and shared by every later one. A feature left out here loses its
    // components, its assets and its services together.
    static const Oskel::Features features = [] {
        Oskel::Features f;
        InstallProgress(f);
        InstallLevel(f);
        InstallModels(f);
        InstallUpgrades(f);
        InstallTrack(f);
        InstallHud(f);
        InstallToothPaste(f);
        InstallShooting(f);
        InstallCleaning(f);
        InstallProps(f);
        InstallStages(f);
        InstallAudio(f);
        InstallScreens(f);
        InstallFlow(f);
        return f;
    }();
    return features;
}

void Bootstrap::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _storage, _characterContainer, _camera); }

void Bootstrap::InstallBindings(Engine::DI::Container& c) {
    // These three already exist in the scene, so they are bound as they are instead of being made;
    // LevelService, for one, needs the storage. The quoted names repeat the fields by hand and
    // must follow a rename.
    c.Bind<StorageService>(Oskel::RequiredField(_storage, "Bootstrap", "_storage"));
    c.Bind<CharacterContainerService>(Oskel::RequiredField(_characterContainer, "Bootstrap", "_characterContainer"));
    c.Bind<CameraService>(Oskel::RequiredField(_camera, "Bootstrap", "_camera"));
    GameFeatures().InstallServices(c);
}

void Bootstrap::InjectFields(const Engine::DI::Container& c) { GameFeatures().Composed(c); }

}  // namespace Varnik
