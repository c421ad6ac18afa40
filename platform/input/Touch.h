#pragma once
#include "platform/core/Math.h"

namespace Engine {

// Numbered as phones number them; game code stores and compares these values.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen for the current frame. Positions are in pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // movement since the previous frame; zero on Began
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
