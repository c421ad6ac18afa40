#include "framework/ui/JoystickView.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Oskel {

Engine::UI::Canvas* JoystickView::RootCanvas() {
    if (!_rootCanvas) _rootCanvas.Reset(Engine::UI::Canvas::RootOf(GetGameObject()));
    return _rootCanvas.Get();
}

float JoystickView::Radius() {
    Engine::UI::Canvas* canvas = RootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const float base = Engine::UI::Canvas::SizeOf(*_base).x;
    const float stick = Engine::UI::Canvas::SizeOf(*_stick).x;
    return (base * 0.5f - stick * 0.5f) * scale;
}

void JoystickView::Show(const Engine::Vector3& startPos) {
    // Let the canvas place the ring first: a world move of a rect it has placed is kept, one it
    // has never seen would be overwritten by the next layout.
    if (Engine::UI::Canvas* canvas = RootCanvas()) canvas->PlaceChain(*_base);
    _base->SetPosition(startPos);
    Fade(1.0f, false);
}

void JoystickView::Hide() { Fade(0.0f, true); }

void JoystickView::SetStickPos(const Engine::Vector2& normalizedDirection) {
    // Placing the knob's chain also takes in a move of the ring made since the last layout.
    if (Engine::UI::Canvas* canvas = RootCanvas()) canvas->PlaceChain(*_stick);
    const Engine::Vector3 centre = _base->Position();
    const float radius = Radius();
    _stick->SetPosition({centre.x + normalizedDirection.x * radius, centre.y + normalizedDirection.y * radius, 0.0f});
}

void JoystickView::Fade(float alpha, bool unscaled) {
    // One fade at a time: a quick tap would otherwise leave a fade-in and a fade-out fighting.
    if (_fade) _fade->Kill();
    _fade = Engine::Tweens::DOFade(*_group, alpha, _fadeDuration)->SetUpdate(unscaled);
}

void JoystickView::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _base, _stick, _group, _fadeDuration, _rootCanvas);
}

}  // namespace Oskel
