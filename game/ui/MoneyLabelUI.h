#pragma once
#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Varnik {

class Wallet;

// The permanent money display; every change of the money sets the amount and punches the text.
class MoneyLabelUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::UI::Text> _textMesh;

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void UpdateText(int money);

    Wallet* _wallet = nullptr;
    Engine::Tweens::TweenPtr _popupAnimation;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
