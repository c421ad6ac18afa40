#pragma once
#include "platform/core/Math.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Varnik {

// Screen-pixel positions of UI objects. The canvas places rects once a frame; a label spawned
// and moved in the same frame must be placed first, or its first placement would undo the move.
struct UIPlacement {
    // Where the rect's pivot is now, in screen pixels.
    static Engine::Vector3 WorldPositionOf(Engine::RectTransform& rect);
    // Puts the object's pivot at a screen point and keeps it there.
    static void PlaceAt(Engine::GameObject& object, const Engine::Vector3& world);
};

}  // namespace Varnik
