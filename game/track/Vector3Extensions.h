#pragma once
#include "platform/core/Math.h"

namespace Varnik {

struct Vector3Extensions {
    // The same vector at height y; with y = 0, distances are measured in the ground plane.
    static Engine::Vector3 ResetY(const Engine::Vector3& vector, float y) { return {vector.x, y, vector.z}; }
};

}  // namespace Varnik
