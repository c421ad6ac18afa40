#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace Engine {

// The game's one source of chance, installed as Current<Random>. The mapping from the generator's
// raw numbers is our own (std's distributions differ between libraries), so a seed replays the
// same run everywhere.
class Random {
public:
    explicit Random(uint32_t seed) : _engine(seed) {}

    void Seed(uint32_t seed) { _engine.seed(seed); }

    // In [0, 1], both ends included.
    float Value();
    // In [min, max], both ends included; the order of the bounds does not matter.
    float Range(float min, float max);
    // In [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform over the ball of radius 1.
    Vector3 InsideUnitSphere();
    // Uniform over the sphere of radius 1.
    Vector3 OnUnitSphere();

private:
    std::mt19937 _engine;
};

}  // namespace Engine
