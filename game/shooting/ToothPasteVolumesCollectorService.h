#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/Object.h"

namespace Varnik {

class IStageCursor;
class ToothBrushProps;

// Collects brushes as they fill (or the tube runs into them), lines them up beside the next
// stage's track, and at the next collect stage pours each into one of its paste strips.
class ToothPasteVolumesCollectorService {
public:
    explicit ToothPasteVolumesCollectorService(IStageCursor& stageTransition) : _stageTransition(stageTransition) {}
    ToothPasteVolumesCollectorService(const ToothPasteVolumesCollectorService&) = delete;
    ToothPasteVolumesCollectorService& operator=(const ToothPasteVolumesCollectorService&) = delete;

    // Needs a stage after the current one.
    void Collect(ToothBrushProps& toothPasteVolume);
    // Into the strips of the stage after the current one, in scene order; throws, changing
    // nothing, when there are fewer strips than brushes.
    void SpawnToothPaste(float duration);
    // Brushes of a level that is gone are never poured: call when a level is built.
    void Clear() { _toothPasteVolumes.clear(); }

    size_t VolumesCount();

private:
    // Brushes die with their level; what was collected there is dropped with them.
    void DropDestroyed();

    IStageCursor& _stageTransition;
    std::vector<Engine::Ref<ToothBrushProps>> _toothPasteVolumes;
};

}  // namespace Varnik
