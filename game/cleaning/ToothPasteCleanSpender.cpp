#include "game/cleaning/ToothPasteCleanSpender.h"

#include <algorithm>
#include <cmath>

#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

ToothPasteCleanSpender::~ToothPasteCleanSpender() {
    if (_spending) _spending->Dispose();
}

void ToothPasteCleanSpender::StartSpend() {
    const float startCapacity = _capacity.Value().Value();
    // The spender's own running value: the capacity only ever receives what this drain wrote.
    auto capacity = std::make_shared<float>(startCapacity);
    _spending = Engine::Time::Loop().EveryUpdate().Subscribe([this, startCapacity, capacity](const long&) {
        const float t = std::clamp(static_cast<float>(_characterContainer.Character()->Agent()->Percent()), 0.0f, 1.0f);
        // Whole units from the start amount down to 0 at the end of the track.
        const float target = std::trunc(startCapacity + (0.0f - startCapacity) * t);
        const float maxStep = _config.ToothPasteSpendFactor() * Engine::Time::deltaTime();
        const float gap = target - *capacity;
        *capacity = std::abs(gap) <= maxStep ? target : *capacity + std::copysign(maxStep, gap);
        _capacity.SetValue(*capacity);
    });
}

void ToothPasteCleanSpender::StopSpending() {
    _capacity.SetValue(0.0f);
    if (_spending) _spending->Dispose();
    _spending.reset();
}

}  // namespace Varnik
