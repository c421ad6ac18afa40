#include "game/toothpaste/ToothPasteComponents.h"

#include "game/toothpaste/SqueezeableToothPaste.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/toothpaste/ToothPasteCapacityPresenter.h"
#include "game/toothpaste/ToothPasteFlowVFX.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/toothpaste/ToothPasteView.h"
#include "game/toothpaste/ToothPasteWithHandView.h"

namespace Varnik {

void RegisterToothPasteComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteProps>("ToothPasteProps");
    registry.Register<ToothPastePropsTrigger>("ToothPastePropsTrigger");
    registry.Register<ToothPasteCapacityPresenter>("ToothPasteCapacityPresenter");
    registry.Register<ToothPasteCapacityLabel>("ToothPasteCapacityLabel");
    registry.Register<ToothPasteFlowVFX>("ToothPasteFlowVFX");
    registry.Register<ToothPasteView>("ToothPasteView");
    registry.Register<ToothPasteWithHandView>("ToothPasteWithHandView");
    registry.Register<SqueezeableToothPaste>("SqueezeableToothPaste");
}

}  // namespace Varnik
