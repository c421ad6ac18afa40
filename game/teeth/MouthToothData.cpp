/*
 * Keeps the dirt and caries amounts of one tooth and turns them into 0..1 factors. Init fills the
 * current amounts from the designer maxima, and Clean then lowers them, caries before dirt.
 */
#include "game/teeth/MouthToothData.h"

#include "platform/scene/Fields.h"

#include <algorithm>

namespace Varnik {

void MouthToothData::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _maxDirtiness, _startDirtinessEffect, _maxCariesness);
}

float MouthToothData::DirtinessFactor() const {
    // Without this a tooth with no dirt and a maximum of 0 would compute 0 / 0.
    if (_currentDirtiness == 0.0f) return 0.0f;
    return std::clamp(_currentDirtiness / static_cast<float>(_maxDirtiness), 0.0f, 1.0f);
}

float MouthToothData::CariesnessFactor() const {
    // MaxCariesness() drops to 0 once the caries is gone, so the division must not be reached
    // then.
    if (_currentCariesness == 0.0f) return 0.0f;
    return std::clamp(_currentCariesness / static_cast<float>(MaxCariesness()), 0.0f, 1.0f);
}

void MouthToothData::Init() {
    if (_isInit) return;
    _currentDirtiness = static_cast<float>(_maxDirtiness);
    // Caries hides under dirt: a tooth clean from the start has none.
    _currentCariesness = _maxDirtiness > 0 ? static_cast<float>(std::max(_maxCariesness, 0)) : 0.0f;
    _isInit = true;
}

void MouthToothData::Clean(float cleanPower) {
    if (IsClear()) return;
    // A negative rest is the power left over: caries 3, dirt 10 and power 5 give -2, so caries
    // ends at 0 and dirt at 8.
    const float rest = _currentCariesness - cleanPower;
    _currentCariesness = std::max(rest, 0.0f);
    if (rest < 0.0f) _currentDirtiness = std::max(_currentDirtiness + rest, 0.0f);
}

void MouthToothData::CopyFrom(const MouthToothData& data) {
    _maxDirtiness = data._maxDirtiness;
    _startDirtinessEffect = data._startDirtinessEffect;
    _maxCariesness = data._maxCariesness;
}

}  // namespace Varnik
