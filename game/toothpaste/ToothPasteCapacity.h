#pragma once
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// The paste the tube carries during a run, 0..100. Every write is clamped, so the bounds are hit
// exactly and IsFull / IsEmpty can compare with ==.
class ToothPasteCapacity {
public:
    ToothPasteCapacity();
    ToothPasteCapacity(const ToothPasteCapacity&) = delete;
    ToothPasteCapacity& operator=(const ToothPasteCapacity&) = delete;
    ~ToothPasteCapacity();

    float Max() const { return kMax; }
    // Read-only views; subscribing needs a non-const capacity, as every user holds the shared one.
    Engine::Rx::IReadOnlyReactiveProperty<float>& Value() { return _value; }
    Engine::Rx::IReadOnlyReactiveProperty<float>& Factor() { return _factor; }
    Engine::Rx::IReadOnlyReactiveProperty<bool>& IsFull() { return _isFull; }
    Engine::Rx::IReadOnlyReactiveProperty<bool>& IsEmpty() { return _isEmpty; }

    void SetValue(float value);
    // No sign checks: the clamp alone keeps the range.
    void Add(float value) { SetValue(_value.Value() + value); }
    void Withdraw(float value) { SetValue(_value.Value() - value); }

private:
    static constexpr float kMax = 100.0f;

    Engine::Rx::ReactiveProperty<float> _value{0.0f};
    // Derived once from _value; each notifies only when its own value changes.
    Engine::Rx::ReactiveProperty<float> _factor{0.0f};
    Engine::Rx::ReactiveProperty<bool> _isFull{false};
    Engine::Rx::ReactiveProperty<bool> _isEmpty{true};
    Engine::Rx::DisposablePtr _derived;
};

}  // namespace Varnik
