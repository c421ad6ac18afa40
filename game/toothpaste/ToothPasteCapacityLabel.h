/*
 * Declares a label component together with the handle that ends its display. The handle refers to
 * the label without owning it and calls Hide on disposal, while the label keeps its running tween
 * and subscriptions in one composite that Show, Hide and OnDestroy clear.
 */
#pragma once
#include <memory>

#include "framework/installers/Installer.h"
#include "platform/render/TextMesh.h"
#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Varnik {

class ToothPasteCapacity;

// The floating percentage over the tube in collect stages; stays upright, facing the camera's way.
class ToothPasteCapacityLabel : public Engine::Component, public Oskel::IInjectable {
public:
    // Disposing it hides the label it came from.
    class HiderDisposable final : public Engine::Rx::IDisposable {
    public:
        explicit HiderDisposable(ToothPasteCapacityLabel& label) : _label(&label) {}
        void Dispose() override {
            // No earlier call is remembered: each Dispose reaches Hide again while the label
            // exists.
            if (auto* label = _label.Get()) label->Hide();
        }

    private:
        Engine::Ref<ToothPasteCapacityLabel> _label;
    };
    void Fields(Engine::FieldVisitor& v) override;
    void Inject(const Engine::DI::Container& container) override;
    void OnDestroy() override { _composits.Clear(); }

    void Construct(ToothPasteCapacity& capacity, Engine::Transform* camera = nullptr);

    std::shared_ptr<HiderDisposable> Show(float duration);
    void Hide();

    const std::string& Text() const { return _text; }

    Engine::Ref<Engine::TextMesh> _capacityTextMesh;

private:
    // Not owned; set by Construct, and Show throws while it is null.
    ToothPasteCapacity* _capacity = nullptr;
    // May be empty, in which case the label keeps the rotation it has.
    Engine::Ref<Engine::Transform> _camera;
    Engine::Rx::CompositeDisposable _composits;
    std::string _text;
};

}  // namespace Varnik
