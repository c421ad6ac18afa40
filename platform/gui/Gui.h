#pragma once
#include <string>
#include <vector>

#include "platform/core/Current.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {

// Something that draws immediate-mode GUI: its OnGUI runs once per drawn frame, inside
// Gui::Collect, and calls Gui::Label there. Register while enabled, unregister before going away.
class IGuiDrawer {
public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGUI() = 0;
};

// How a label's text looks.
struct GuiStyle {
    int fontSize = 0;  // pixels; 0 takes Gui::DefaultFontSize
    UI::TextAnchor alignment = UI::TextAnchor::UpperLeft;
    UI::Color textColor = UI::Color::White();
};

// One label of a frame, ready to draw. Unlike the canvas, immediate-mode rects are in screen
// pixels with the origin at the top-left corner and y growing downwards.
struct GuiLabel {
    UI::Rect rect;     // x, y from the top-left corner; width, height in pixels
    std::string text;  // drawn on one line unless it holds '\n'; clipped to the rect
    int fontSize = 0;  // pixels, always > 0 here
    UI::TextAnchor alignment = UI::TextAnchor::UpperLeft;  // where the text sits in the rect
    UI::Color color;                                       // the style's text colour times Gui::color at the call
};

// Immediate-mode GUI labels (development overlays such as the frame-time display). The runtime
// installs one (Current<Gui>); the window backend calls Collect() when it draws a frame and
// draws the labels on top of everything, in order. Headless runs never collect.
class Gui {
public:
    static constexpr int DefaultFontSize = 14;

    // Tint of the labels that follow, as in the engines this mirrors. Each drawer starts from
    // opaque white and it is white again after the pass, so a tint never leaks into the next.
    static inline UI::Color color = UI::Color::White();

    // Records a label; only valid inside OnGUI (throws InvalidOperationException elsewhere).
    static void Label(const UI::Rect& rect, const std::string& text, const GuiStyle& style = {});

    // Registration with the installed Gui; harmless without one, or twice.
    static void Register(IGuiDrawer& drawer);
    static void Unregister(IGuiDrawer& drawer);

    Gui() = default;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void Add(IGuiDrawer& drawer);
    void Remove(IGuiDrawer& drawer);
    size_t DrawerCount() const { return _drawers.size(); }

    // Runs every registered drawer's OnGUI, in registration order, and returns this frame's
    // labels (kept until the next pass, so a frame's drawing allocates nothing new). A drawer that
    // registers during the pass draws from the next one.
    const std::vector<GuiLabel>& Collect();

private:
    std::vector<IGuiDrawer*> _drawers;  // null: removed during a pass
    std::vector<GuiLabel> _labels;
    bool _collecting = false;
};

}  // namespace Engine
