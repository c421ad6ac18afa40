#pragma once
#include <string>

#include "platform/gui/Gui.h"
#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace Oskel {

// A development overlay: the smoothed frame time and frame rate in the top-left corner, drawn
// as an immediate-mode label sized to the screen height.
class FPSDisplay : public Engine::Component, public Engine::IGuiDrawer {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void OnEnable() override { Engine::Gui::Register(*this); }
    void OnDisable() override { Engine::Gui::Unregister(*this); }
    void OnDestroy() override { Engine::Gui::Unregister(*this); }
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void OnGUI() override;

    Engine::UI::Color _color = Engine::UI::Color::White();

private:
    // "16.7 ms (60 fps)"; before the first frame there is no rate yet: "0.0 ms (0 fps)".
    std::string Text() const;

    float _deltaTime = 0.0f;  // seconds, smoothed over real frame times
};

}  // namespace Oskel
