#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelTrack", "TrackAgent", "PropsAgent", "Character", "CharacterContainerService",
// "CharacterCollider". CameraService is registered with the game's flow types.
void RegisterTrackComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
