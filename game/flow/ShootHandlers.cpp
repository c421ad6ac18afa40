/*
 * Builds the table of shoot handlers on the first call and returns that same constant table on
 * later calls. Three handlers are added together with a collector service, the gate handler
 * without one.
 */
#include "game/props/GateShootHandler.h"
#include "game/shooting/ToothBrushShootHandler.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/shooting/ToothCollectorService.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothShootHandlers.h"

namespace Varnik {

const ShootHandlerRegistry& GameShootHandlers() {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const ShootHandlerRegistry registry = [] {
        ShootHandlerRegistry r;
        r.Add<ToothShootHandler, ToothCollectorService>();
        r.Add<FinalToothShootHandler, ToothCollectorService>();
        r.Add<ToothBrushShootHandler, ToothPasteVolumesCollectorService>();
        r.Add<GateShootHandler>();
        return r;
    }();
    return registry;
}

}  // namespace Varnik
