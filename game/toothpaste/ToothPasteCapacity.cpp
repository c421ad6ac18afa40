#include "game/toothpaste/ToothPasteCapacity.h"

#include <algorithm>

namespace Varnik {

ToothPasteCapacity::ToothPasteCapacity() {
    // Subscribed first, so the derived values are current before any outside subscriber of Value runs.
    _derived = _value.Subscribe([this](const float& v) {
        _factor.SetValue(v / kMax);
        _isFull.SetValue(v == kMax);
        _isEmpty.SetValue(v == 0.0f);
    });
}

ToothPasteCapacity::~ToothPasteCapacity() { _derived->Dispose(); }

void ToothPasteCapacity::SetValue(float value) { _value.SetValue(value < 0.0f ? 0.0f : std::min(value, kMax)); }

}  // namespace Varnik
