/*
 * Turns a button's flags into a tint and a click into an event. Awake settles which graphic to
 * tint, and ApplyTransition then pushes the result of StateColor to it. Click checks activity and
 * interactability at the moment it is called, then emits on _onClick without touching the tint.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EnumJson.h"

namespace Engine::UI {

namespace {
constexpr EnumName<Button::Transition> TransitionNames[] = {{Button::Transition::None, "None"},
                                                            {Button::Transition::ColorTint, "ColorTint"}};
}  // namespace

void from_json(const nlohmann::json& j, Button::Transition& v) { EnumFromJson(j, v, TransitionNames); }
void to_json(nlohmann::json& j, const Button::Transition& v) { EnumToJson(j, v, TransitionNames); }

Button::~Button() = default;

void Button::Awake() {
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
    ApplyTransition();
}

// A press cut short by disabling must not survive, or the button would come back in its pressed
// color.
void Button::OnDisable() { _pressed = false; }

void Button::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, interactable, transition, targetGraphic, normalColor, highlightedColor, pressedColor,
                  disabledColor, colorMultiplier);
}

bool Button::IsInteractable() const {
    return interactable && (!HasOwner() || CanvasGroup::InteractableAt(GetGameObject()));
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    _onClick.OnNext(Rx::Unit{});
    return true;
}

Color Button::StateColor() const {
    // Disabled wins over pressed: a button turned off while held shows disabledColor.
    const Color& c = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
    return c * colorMultiplier;
}

void Button::SetPressed(bool pressed) {
    _pressed = pressed;
    ApplyTransition();
}

void Button::ApplyTransition() {
    if (transition != Transition::ColorTint) return;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(StateColor());
}

}  // namespace Engine::UI
