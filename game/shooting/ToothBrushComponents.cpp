#include "game/shooting/ToothBrushComponents.h"

#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothBrushTrigger.h"

namespace Varnik {

void RegisterToothBrushComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothBrushProps>("ToothBrushProps");
    registry.Register<ToothBrushTrigger>("ToothBrushTrigger");
}

}  // namespace Varnik
