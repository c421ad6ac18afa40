/*
 * Builds and removes the shop's buttons. Inject must run before Show, which makes one screen model
 * and shares it among the buttons it creates from the template. Hide destroys the buttons and
 * disposes the model.
 */
#include "game/upgrades/UpgradeScreenUI.h"

#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"

namespace Varnik {

void UpgradeScreenUI::Inject(const Engine::DI::Container& container) {
    _upgradeValue = &container.Resolve<UpgradeValuesService>();
    _wallet = &container.Resolve<Wallet>();
}

void UpgradeScreenUI::Show(const std::vector<UpgradeType>& types) {
    if (!_upgradeValue || !_wallet)
        throw Engine::InvalidOperationException("UpgradeScreenUI was shown before its services were injected");
    _screenModel = std::make_shared<UpgradeScreenModel>(*_upgradeValue, *_wallet, &Purchases);
    // Without a container the buttons hang directly under this object.
    Engine::GameObject* parent = _container ? &_container->GetGameObject() : &GetGameObject();
    for (UpgradeType type : types) {
        Engine::GameObject* copy = Engine::Instantiate(_buttonTemplate, parent);
        copy->SetActive(true);
        auto* button = copy->GetComponent<UpgradeButtonUI>();
        if (!button)
            throw Engine::InvalidOperationException("The upgrade button template has no UpgradeButtonUI at its root");
        button->Setup(std::make_shared<UpgradeButtonModel>(type, _screenModel));
        _buttons.emplace_back(button);
    }
}

void UpgradeScreenUI::Hide() {
    // An entry may already be empty if its button was destroyed some other way.
    for (auto& button : _buttons)
        if (button) Engine::Destroy(&button->GetGameObject());
    _buttons.clear();
    // Disposed explicitly because the button models share ownership: dropping this pointer alone
    // would leave the money subscription running while one of them is alive.
    if (_screenModel) _screenModel->Dispose();
    _screenModel = nullptr;
}

void UpgradeScreenUI::OnDestroy() {
    if (_screenModel) _screenModel->Dispose();
    _screenModel = nullptr;
}

}  // namespace Varnik
