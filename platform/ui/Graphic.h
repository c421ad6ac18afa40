#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

class Canvas;

// Something drawn on a canvas: a colour, a rect and whether it takes pointers.
class Graphic : public Component {
public:
    Color color = Color::White();
    // False lets pointers pass through to what lies below.
    bool raycastTarget = true;

    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

    // Null when the object was created without a RectTransform.
    RectTransform* GetRectTransform() const;
    // The root canvas this graphic is drawn on, or null.
    Canvas* GetCanvas() const;

    // A multiplier owned by whatever drives the graphic's state (a button's colour transition);
    // it is not part of the stored colour.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    // The colour as drawn: the colour times the tint, with the alpha of the canvas groups above.
    Color DrawColor() const;

    // Whether a point in screen pixels falls on the graphic (its placed rect).
    virtual bool Raycast(Vector2 screenPoint) const;

private:
    Color _tint = Color::White();
};

}  // namespace Engine::UI
