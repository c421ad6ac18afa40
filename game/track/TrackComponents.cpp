/*
 * Registers the component types and declares the track's services with what they depend on.
 * InstallTrack is the entry point: it hands RegisterTrackComponents to the feature set as a
 * callback instead of calling it, so it needs no registry of its own.
 */
#include "game/track/FinishCelebrationVFX.h"
#include "game/track/TrackComponents.h"

#include "game/track/Character.h"
#include "game/track/CharacterCollider.h"
#include "game/track/CharacterContainerService.h"
#include "game/level/LevelTrack.h"
#include "game/track/PropsAgent.h"
#include "game/track/TrackAgent.h"
#include "game/level/TrackPlacement.h"
#include "framework/input/InputService.h"
#include "game/track/CameraService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/CharacterTriggerHandlerService.h"

namespace Varnik {

void RegisterTrackComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelTrack>();
    registry.Register<FinishCelebrationVFX>();
    registry.Register<TrackAgent>();
    registry.Register<PropsAgent>();
    registry.Register<TrackPlacement>();
    registry.Register<Character>();
    registry.Register<CharacterContainerService>();
    registry.Register<CharacterCollider>();
}

void InstallTrack(Oskel::Features& f) {
    f.Components(RegisterTrackComponents);
    f.Components([](Engine::ComponentRegistry& registry) { registry.Register<CameraService>(); });
    // Offered under both its class and its interface: the controller's Needs below names the
    // class, while its constructor takes the interface.
    f.Service<Oskel::InputService, Oskel::IInputService>();
    f.Service<CharacterControllerService>().Needs<CharacterContainerService, Oskel::InputService, CameraService>();
    f.Service<CharacterTriggerHandlerService>().Needs<CharacterContainerService>();
}

}  // namespace Varnik
