#include "platform/ui/Graphic.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine::UI {

void Graphic::OnEnable() {
    // Place the fresh rect right away: code that shows a copied template often moves it in the
    // same frame, and a move is only recognised against a placement the canvas has seen.
    if (auto* rt = GetRectTransform())
        if (Canvas* canvas = GetCanvas()) canvas->PlaceChain(*rt);
}

void Graphic::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, color, raycastTarget); }

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetRectTransform(); }

Canvas* Graphic::GetCanvas() const { return Canvas::RootOf(GetGameObject()); }

Color Graphic::DrawColor() const {
    Color c = color * _tint;
    c.a *= CanvasGroup::AlphaAt(GetGameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && Canvas::WorldRectOf(*rt).Contains(screenPoint);
}

}  // namespace Engine::UI
