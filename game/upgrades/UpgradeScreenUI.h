#pragma once
#include <memory>
#include <vector>

#include "framework/installers/Installer.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenModel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace Varnik {

// The main menu's shop: one button per offered stat, each showing its next level and price.
class UpgradeScreenUI : public Engine::Component, public Oskel::IInjectable {
public:
    // The buttons' parent.
    Engine::Ref<Engine::RectTransform> _container;
    // A prefab whose root carries an UpgradeButtonUI.
    Engine::PrefabPtr _buttonTemplate;

    void Inject(const Engine::DI::Container& container) override;

    // A fresh set of buttons, in the order given. A second Show without Hide adds a second set.
    void Show(const std::vector<UpgradeType>& types);
    // Removes the buttons and ends the showing's subscriptions.
    void Hide();

    const std::vector<Engine::Ref<UpgradeButtonUI>>& Buttons() const { return _buttons; }
    // Every tap of every showing: true when it bought a level, false when the money was short.
    Engine::Rx::Subject<bool> Purchases;

    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _container, _buttonTemplate); }

private:
    UpgradeValuesService* _upgradeValue = nullptr;
    Wallet* _wallet = nullptr;
    std::vector<Engine::Ref<UpgradeButtonUI>> _buttons;
    std::shared_ptr<UpgradeScreenModel> _screenModel;
};

}  // namespace Varnik
