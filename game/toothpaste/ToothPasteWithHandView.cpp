/*
 * Shows a tube's fill as one blend shape weight, 100 when empty and 0 when full, set alike on
 * paste and hand so they move together. During shots ShootFill turns each stream value into a fill
 * for the same UpdateCapacity.
 */
#include "game/toothpaste/ToothPasteWithHandView.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Varnik {

void ToothPasteWithHandView::UpdateCapacity(float factor) {
    float weight = (1.0f - factor) * 100.0f;
    if (auto* paste = _paste.Get()) paste->SetBlendShapeWeight(0, weight);
    if (auto* hand = _hand.Get()) hand->SetBlendShapeWeight(0, weight);
}

// With _bendDurationPercent at 0.25, the fill rises from 0 to 1 by s = 0.75 and is back to 0.5 at
// s = 0.875.
float ToothPasteWithHandView::ShootFill(float s) const {
    const float p = _bendDurationPercent;
    if (s <= 1.0f - p) return std::clamp(s / (1.0f - p), 0.0f, 1.0f);
    return 1.0f - std::clamp((s - (1.0f - p)) / p, 0.0f, 1.0f);
}

Engine::Rx::DisposablePtr ToothPasteWithHandView::StartShoot(Engine::Rx::Observable<float> shootFactor) {
    return shootFactor.Subscribe([this](float s) { UpdateCapacity(ShootFill(s)); });
}

void ToothPasteWithHandView::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _paste, _hand, _bendDurationPercent); }

}  // namespace Varnik
