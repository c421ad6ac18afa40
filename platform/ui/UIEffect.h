#pragma once
#include "platform/ui/Color.h"
#include "platform/scene/Component.h"

namespace Engine::UI {

// A switchable look on the graphic of the same object (a greyed-out "can't afford" button):
// SetEnabled turns it on and off, the factors say how strong it is.
class UIEffect : public Component {
public:
    // 0 leaves the colours, 1 turns them fully grey.
    float effectFactor = 1.0f;
    // How far the colours move towards effectColor, 0..1.
    float colorFactor = 0.0f;
    Color effectColor = Color::Black();

    void Fields(FieldVisitor& v) override;

    // The colour as the effect shows it; alpha is kept. The renderer applies the same sums to
    // sprite texels.
    Color Apply(const Color& c) const {
        const float grey = c.Grayscale();
        Color out = Color::Lerp(c, Color(grey, grey, grey, c.a), effectFactor);
        out = Color::Lerp(out, effectColor.WithAlpha(c.a), colorFactor);
        return out.WithAlpha(c.a);
    }
};

}  // namespace Engine::UI
