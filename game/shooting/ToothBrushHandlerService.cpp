/*
 * Passes a brush to the collector when the character enters its volume, without looking at its
 * fill level.
 */
#include "game/shooting/ToothBrushHandlerService.h"

#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"

namespace Varnik {

void ToothBrushHandlerService::Initialize() {
    RegisterEnter([this](ToothBrushTrigger& trigger) {
        // A trigger that yields no brush is ignored.
        if (ToothBrushProps* brush = trigger.Component()) _collector.Collect(*brush);
    });
}

}  // namespace Varnik
