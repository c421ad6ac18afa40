#include "game/toothpaste/ToothPasteComponents.h"

#include "game/toothpaste/ToothPasteProps.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"

namespace Varnik {

void RegisterToothPasteComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteProps>("ToothPasteProps");
    registry.Register<ToothPastePropsTrigger>("ToothPastePropsTrigger");
}

}  // namespace Varnik
