/*
 * Joins the base class's handling of ToothBrushTrigger events to the collector that gathers
 * brushes. Both services arrive by reference, and the collector is kept that way, so it must
 * outlive this object.
 */
#pragma once
#include "game/shooting/ToothBrushTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class ToothPasteVolumesCollectorService;

// Running into a brush collects it, full or not.
class ToothBrushHandlerService : public BaseTriggerHandlerService<ToothBrushTrigger> {
public:
    ToothBrushHandlerService(CharacterTriggerHandlerService& triggerHandler,
                             ToothPasteVolumesCollectorService& collector)
        : BaseTriggerHandlerService(triggerHandler), _collector(collector) {}

    void Initialize() override;

private:
    ToothPasteVolumesCollectorService& _collector;
};

}  // namespace Varnik
