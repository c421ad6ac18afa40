/*
 * Registers the toothbrush and its trigger volume as scene components, apart from the other
 * shootables.
 */
#include "game/shooting/ToothBrushComponents.h"

#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothBrushTrigger.h"

namespace Varnik {

void RegisterToothBrushComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothBrushProps>();
    registry.Register<ToothBrushTrigger>();
}

}  // namespace Varnik
