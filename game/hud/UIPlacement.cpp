/*
 * Reads and sets UI positions after first having the root canvas place the rect. Objects without a
 * root canvas skip that step, and PlaceAt also skips it for objects without a rect.
 */
#include "game/hud/UIPlacement.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Varnik {

Engine::Vector3 UIPlacement::WorldPositionOf(Engine::RectTransform& rect) {
    if (auto* canvas = Engine::UI::Canvas::RootOf(rect.GetGameObject())) canvas->PlaceChain(rect);
    return rect.Position();
}

void UIPlacement::PlaceAt(Engine::GameObject& object, const Engine::Vector3& world) {
    auto* rect = object.GetRectTransform();
    if (rect)
        if (auto* canvas = Engine::UI::Canvas::RootOf(object)) canvas->PlaceChain(*rect);
    object.GetTransform().SetPosition(world);
}

}  // namespace Varnik
