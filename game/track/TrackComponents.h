#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelTrack", "TrackAgent", "PropsAgent", "Character", "CharacterContainerService",
// "CharacterCollider". CameraService is registered with the game's flow types.
void RegisterTrackComponents(Engine::ComponentRegistry& registry);

// The tube, its controller and the trigger router, the camera, and the track components.
void InstallTrack(Oskel::Features& features);

}  // namespace Varnik
