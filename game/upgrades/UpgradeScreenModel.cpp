#include "game/upgrades/UpgradeScreenModel.h"

#include "platform/core/Math.h"

namespace Varnik {

UpgradeScreenModel::UpgradeScreenModel(UpgradeValuesService& upgradeValue, Wallet& wallet,
                                       Engine::Rx::Subject<bool>* purchases)
    : _upgradeValue(upgradeValue), _wallet(wallet), _purchases(purchases) {
    // The money property emits on every write, even of an equal value: any purchase refreshes.
    _composits.Add(_wallet.Money().Subscribe([this](int) { UpdateValues(); }));
}

UpgradeButtonData UpgradeScreenModel::GetData(UpgradeType type) const {
    UpgradeButtonData data;
    data.Value = _upgradeValue.GetValue(type);
    data.Next = _upgradeValue.GetValue(type, Engine::Math::SaturatingAdd(data.Value.Level, 1));
    // A maxed stat is never affordable: a purchase would buy nothing.
    data.HasEnoughCost = !data.Value.IsMaxed && _wallet.HasEnough(data.Value.Cost);
    return data;
}

std::shared_ptr<Engine::Rx::ReactiveCommand<UpgradeType>> UpgradeScreenModel::GetBuyCommand() {
    auto command = std::make_shared<Engine::Rx::ReactiveCommand<UpgradeType>>();
    _composits.Add(command->Subscribe([this](const UpgradeType& type) { TryBuy(type); }));
    return command;
}

void UpgradeScreenModel::TryBuy(UpgradeType type) {
    UpgradeButtonData data = GetData(type);
    if (!data.HasEnoughCost) {
        Refuse();
        return;
    }
    // The level first: the money write below refreshes the buttons, which must see the new level.
    _upgradeValue.Upgrade(type, 1);
    _wallet.Withdraw(data.Value.Cost);
    if (_purchases) _purchases->OnNext(true);
}

}  // namespace Varnik
