#include "platform/random/Random.h"

#include <cmath>
#include <algorithm>

namespace Engine {

float Random::Value() {
    return static_cast<float>(static_cast<double>(_engine()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) {
    float t = Value();
    return t >= 1.0f ? max : min + (max - min) * t;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws above the last whole multiple of span are redrawn, so every value is equally likely.
    uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t draw;
    do {
        draw = _engine();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

Vector3 Random::OnUnitSphere() {
    // Uniform in height and angle is uniform over the sphere's area.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * 3.14159265358979323846f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
    // The cube root spreads points evenly through the volume rather than crowding the centre.
    Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

}  // namespace Engine
