/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen, for its own
 * rectangle and the two fillers. Start queues a routine that calls Apply once, and OnDestroy
 * disposes of it.
 */
#include "framework/ui/SafeAreaUI.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"

namespace Oskel {

void SafeAreaUI::Start() {
    // The routine's first step comes in this same frame: skip it, so the layout waits a frame.
    Engine::Ref<SafeAreaUI> self(this);
    bool waited = false;
    // Returning true keeps the routine going and false ends it; `mutable` lets its own copy of
    // `waited` change between steps.
    _routine = Engine::Time::Loop().StartRoutine([self, waited]() mutable {
        if (!waited) {
            waited = true;
            return true;
        }
        if (SafeAreaUI* alive = self.Get()) alive->Apply();
        return false;
    });
}

void SafeAreaUI::OnDestroy() {
    if (_routine) _routine->Dispose();
}

void SafeAreaUI::Apply() {
    const auto& screen = Engine::UI::Screen::Main();
    const float W = float(screen.Width()), H = float(screen.Height());
    if (W <= 0 || H <= 0) return;
    Engine::UI::Rect area = screen.SafeArea();
    // Widen before x is cleared, or the right edge would move: x 100 and width 2000 become 0 and
    // 2100.
    area.width += area.x;
    area.x = 0;
    // For H = 2000, y = 100 and height = 1800 these are 0.05 and 0.95.
    const float yMin = area.y / H, yMax = (area.y + area.height) / H;
    if (auto* rect = GetGameObject().GetRectTransform()) {
        rect->anchorMin = {area.x / W, yMin};
        rect->anchorMax = {(area.x + area.width) / W, yMax};
    }
    if (auto* top = _top.Get()) {
        top->anchorMin = {0, yMax};
        top->anchorMax = {1, 1};
    }
    if (auto* bottom = _bottom.Get()) {
        bottom->anchorMin = {0, 0};
        bottom->anchorMax = {1, yMin};
    }
}

void SafeAreaUI::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _top, _bottom); }

}  // namespace Oskel
