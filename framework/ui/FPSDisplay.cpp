/*
 * Keeps a running average of the frame time in Update and prints it as a label in OnGUI, which
 * only reads the average.
 */
#include "framework/ui/FPSDisplay.h"

#include "platform/scene/Fields.h"

#include <fmt/format.h>

#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"

namespace Oskel {

// Each call closes a tenth of the gap: at a steady 0.016 s the average goes 0, 0.0016, 0.00304, so
// the rate shown starts far too high and settles.
void FPSDisplay::Update() {
    // Real time, so a slowed or paused game still shows how fast frames come.
    _deltaTime += (Engine::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
}

std::string FPSDisplay::Text() const {
    const float fps = _deltaTime > 0.0f ? 1.0f / _deltaTime : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", _deltaTime * 1000.0f, fps);
}

void FPSDisplay::OnGUI() {
    const auto& screen = Engine::UI::Screen::Main();
    const int w = screen.Width(), h = screen.Height();
    const int size = h * 2 / 100;
    Engine::GuiStyle style;
    style.alignment = Engine::UI::TextAnchor::UpperLeft;
    style.fontSize = size;
    style.textColor = Engine::UI::Color::White();
    Engine::Gui::color = _color;
    Engine::Gui::Label({0, 0, float(w), float(size)}, Text(), style);
    // The colour is shared by all drawers, so the tint must not stay behind.
    Engine::Gui::color = Engine::UI::Color::White();
}

void FPSDisplay::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _color); }

}  // namespace Oskel
