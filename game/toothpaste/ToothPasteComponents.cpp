/*
 * Registers the toothpaste component types and declares the two services behind them, the carried
 * paste and the pickup trigger handler.
 */
#include "game/toothpaste/ToothPasteComponents.h"

#include "game/toothpaste/SqueezeableToothPaste.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/toothpaste/ToothPasteCapacityPresenter.h"
#include "game/toothpaste/ToothPasteFlowVFX.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/toothpaste/ToothPasteView.h"
#include "game/toothpaste/ToothPasteWithHandView.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPastePropsTriggerHandlerService.h"
#include "game/track/CharacterContainerService.h"

namespace Varnik {

// The header lists the names of these eight types, so a type added here belongs in that list too.
void RegisterToothPasteComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteProps>();
    registry.Register<ToothPastePropsTrigger>();
    registry.Register<ToothPasteCapacityPresenter>();
    registry.Register<ToothPasteCapacityLabel>();
    registry.Register<ToothPasteFlowVFX>();
    registry.Register<ToothPasteView>();
    registry.Register<ToothPasteWithHandView>();
    registry.Register<SqueezeableToothPaste>();
}

void InstallToothPaste(Oskel::Features& f) {
    f.Components(RegisterToothPasteComponents);
    // The label and the presenter resolve this same type, which is how a change to the paste
    // reaches the display.
    f.Service<ToothPasteCapacity>();
    // Names the capacity among its needs, along with the character services.
    f.Service<ToothPastePropsTriggerHandlerService>()
        .Needs<CharacterTriggerHandlerService, CharacterContainerService, ToothPasteCapacity>();
}

}  // namespace Varnik
