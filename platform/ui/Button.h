#pragma once
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

// A tappable control. The event system clicks it when a press and the following release both
// land on it while it is interactable; its target graphic is tinted by state.
class Button : public Component {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic that shows the state; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    Button() = default;
    ~Button() override;

    void Awake() override;
    void LateUpdate() override { ApplyTransition(); }
    uint8_t FrameCalls() const override { return LateUpdateCall; }
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    // One Unit per click.
    Rx::Observable<Rx::Unit> OnClick() const { return _onClick.AsObservable(); }

    void SetInteractable(bool value) {
        interactable = value;
        ApplyTransition();
    }
    // Its own flag and the canvas groups above it allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // Clicks as a completed tap would: only an active, interactable button emits. True if it did.
    bool Click();

    // The tint for the current state (normal, pressed or disabled).
    Color StateColor() const;

private:
    friend class EventSystem;
    void SetPressed(bool pressed);
    void ApplyTransition();

    Rx::Subject<Rx::Unit> _onClick;
    bool _pressed = false;
};

}  // namespace Engine::UI
