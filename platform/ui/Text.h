#pragma once
#include <functional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace Engine::UI {

// A screen-space text label; the renderer draws it with the named font.
class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;
    // A copy drawn under the text, a little down and to the right, in this colour (times the
    // text's own alpha); none while its alpha is 0. Light text over a light sky reads with it.
    Color shadow{0.0f, 0.0f, 0.0f, 0.0f};

    void Fields(FieldVisitor& v) override;

    // The size the text needs, in canvas units, for layouts and size fitters.
    Vector2 PreferredSize() const;

    // The backend installs a measure that knows the real glyphs; null goes back to the estimate.
    using Measure = std::function<Vector2(const Text&)>;
    static void SetMeasure(Measure measure);
    // Lines by character count with average glyph widths: good enough for tests and headless runs.
    static Vector2 EstimateSize(const Text& text);
};

}  // namespace Engine::UI
