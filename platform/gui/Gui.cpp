/*
 * Builds one frame's list of text labels by calling back into the registered drawers. Collect
 * opens a pass and runs their OnGUI; the static Label then finds the Gui through Current<Gui> and
 * appends to its list, throwing when no pass is open.
 */
#include "platform/gui/Gui.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Engine {

void Gui::Label(const UI::Rect& rect, const std::string& text, const GuiStyle& style) {
    Gui* gui = Current<Gui>::Get();
    if (!gui || !gui->_collecting)
        throw InvalidOperationException("GUI functions can only be called from inside OnGUI");
    gui->_labels.push_back(
        {rect, text, style.fontSize > 0 ? style.fontSize : DefaultFontSize, style.alignment, style.textColor * color});
}

void Gui::Register(IGuiDrawer& drawer) {
    if (Gui* gui = Current<Gui>::Get()) gui->Add(drawer);
}

void Gui::Unregister(IGuiDrawer& drawer) {
    if (Gui* gui = Current<Gui>::Get()) gui->Remove(drawer);
}

void Gui::Add(IGuiDrawer& drawer) {
    if (std::find(_drawers.begin(), _drawers.end(), &drawer) == _drawers.end()) _drawers.push_back(&drawer);
}

void Gui::Remove(IGuiDrawer& drawer) {
    auto it = std::find(_drawers.begin(), _drawers.end(), &drawer);
    if (it == _drawers.end()) return;
    // During a pass the slot is only cleared, so the walk over the list stays valid.
    if (_collecting)
        *it = nullptr;
    else
        _drawers.erase(it);
}

const std::vector<GuiLabel>& Gui::Collect() {
    _labels.clear();
    _collecting = true;
    // The destructor closes the pass even when an OnGUI throws; otherwise _collecting would stay
    // true and Label would go on accepting calls outside a pass.
    struct EndPass {
        Gui& gui;
        ~EndPass() {
            gui._collecting = false;
            color = UI::Color::White();
            std::erase(gui._drawers, nullptr);
        }
    } endPass{*this};
    // Taken before the walk, so a drawer added by an OnGUI lies past the end; the walk goes by
    // index because such an add may reallocate the vector.
    const size_t count = _drawers.size();
    for (size_t i = 0; i < count; ++i) {
        IGuiDrawer* drawer = _drawers[i];
        if (!drawer) continue;
        color = UI::Color::White();
        drawer->OnGUI();
    }
    return _labels;
}

}  // namespace Engine
