/*
 * Sizes a label for layouts through one measure shared by all labels, falling back to an estimate
 * from character counts while none is installed.
 */
#include "platform/ui/Text.h"

#include "platform/scene/Fields.h"

#include <algorithm>

namespace Engine::UI {

namespace {

Text::Measure& InstalledMeasure() {
    static Text::Measure measure;
    return measure;
}

constexpr float AverageAdvance = 0.6f;  // of the font size, DejaVu Sans
constexpr float BoldAdvance = 0.66f;
constexpr float LineHeight = 1.17f;  // of the font size

}  // namespace

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    ENGINE_FIELDS(v, text, font, fontSize, alignment, shadow, bold, lineSpacing);
}

void Text::SetMeasure(Measure measure) { InstalledMeasure() = std::move(measure); }

Vector2 Text::PreferredSize() const {
    // An empty std::function tests false, so a null measure lands on the estimate.
    if (auto& measure = InstalledMeasure()) return measure(*this);
    return EstimateSize(*this);
}

Vector2 Text::EstimateSize(const Text& t) {
    if (t.text.empty()) return {0.0f, 0.0f};
    size_t lines = 1, column = 0, widest = 0;
    for (unsigned char c : t.text) {
        if (c == '\n') {
            ++lines;
            column = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) widest = std::max(widest, ++column);  // count code points, not bytes
    }
    const float advance = (t.bold ? BoldAdvance : AverageAdvance) * t.fontSize;
    const float lineHeight = LineHeight * t.fontSize;
    // The first line takes its plain height and only further ones scale with lineSpacing: two
    // lines at size 100 and spacing 2 give 117 + 234 = 351.
    return {float(widest) * advance, lineHeight + float(lines - 1) * lineHeight * t.lineSpacing};
}

}  // namespace Engine::UI
