#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Oskel {

// The drawn part of the floating joystick: a ring (_base) that appears where the finger lands
// and a knob (_stick) inside it, faded in and out as one group.
class JoystickView : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;

    // How far, in screen pixels, the knob's centre may travel from the ring's centre.
    float Radius();
    // Puts the ring at `startPos` (screen pixels) and fades in.
    void Show(const Engine::Vector3& startPos);
    // Fades out on real time, so the joystick also goes away while the game is paused.
    void Hide();
    // Places the knob at the ring's centre plus `normalizedDirection` x Radius.
    void SetStickPos(const Engine::Vector2& normalizedDirection);

    Engine::Ref<Engine::RectTransform> _base;
    Engine::Ref<Engine::RectTransform> _stick;
    Engine::Ref<Engine::UI::CanvasGroup> _group;
    float _fadeDuration = 0.15f;
    // Converts UI units to screen pixels; the canvas the joystick sits in when left unset.
    Engine::Ref<Engine::UI::Canvas> _rootCanvas;

private:
    Engine::UI::Canvas* RootCanvas();
    void Fade(float alpha, bool unscaled);

    Engine::Tweens::TweenPtr _fade;
};

}  // namespace Oskel
