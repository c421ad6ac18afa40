/*
 * Declares a label that follows the stored level index from Awake until it is destroyed.
 */
#pragma once
#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace Varnik {

class StorageService;

// The permanent level display: "Level 1" for the stored index 0.
class LevelLabelUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::UI::Text> _textMesh;

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    // Null until Inject; Awake refuses to go on without it.
    StorageService* _storage = nullptr;
    // Holds the subscription whose callback captures this, so it must be disposed with the
    // component.
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
