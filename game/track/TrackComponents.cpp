#include "game/track/TrackComponents.h"

#include "game/track/Character.h"
#include "game/track/CharacterCollider.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/LevelTrack.h"
#include "game/track/PropsAgent.h"
#include "game/track/TrackAgent.h"
#include "game/track/TrackPlacement.h"

namespace Varnik {

void RegisterTrackComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelTrack>("LevelTrack");
    registry.Register<TrackAgent>("TrackAgent");
    registry.Register<PropsAgent>("PropsAgent");
    registry.Register<TrackPlacement>("TrackPlacement");
    registry.Register<Character>("Character");
    registry.Register<CharacterContainerService>("CharacterContainerService");
    registry.Register<CharacterCollider>("CharacterCollider");
}

}  // namespace Varnik
