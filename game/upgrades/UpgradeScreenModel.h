#pragma once
#include <memory>

#include "game/progress/Wallet.h"
#include "game/upgrades/UpgradeButtonData.h"
#include "game/upgrades/UpgradeValuesService.h"
#include "platform/rx/Rx.h"

namespace Varnik {

// The state that the buttons of one showing of the upgrade screen share: it buys, and tells the
// buttons to refresh whenever the money is written.
class UpgradeScreenModel : public Engine::Rx::IDisposable {
public:
    // `purchases`, when given, hears every TryBuy: true when it bought, false when it was refused.
    UpgradeScreenModel(UpgradeValuesService& upgradeValue, Wallet& wallet,
                       Engine::Rx::Subject<bool>* purchases = nullptr);
    ~UpgradeScreenModel() override { Dispose(); }
    UpgradeScreenModel(const UpgradeScreenModel&) = delete;
    UpgradeScreenModel& operator=(const UpgradeScreenModel&) = delete;

    // Fires whenever the buttons must refresh.
    Engine::Rx::Subject<Engine::Rx::Unit>& Updated() { return _updated; }

    // Fresh from storage and the tables.
    UpgradeButtonData GetData(UpgradeType type) const;
    // A new command on every call; executing it tries to buy the executed stat.
    std::shared_ptr<Engine::Rx::ReactiveCommand<UpgradeType>> GetBuyCommand();
    // Checks the money again: what a button showed may be out of date by now.
    void TryBuy(UpgradeType type);
    // A tap on a stat the wallet cannot pay for.
    void Refuse() {
        if (_purchases) _purchases->OnNext(false);
    }

    void Dispose() override { _composits.Dispose(); }

private:
    void UpdateValues() { _updated.OnNext(Engine::Rx::Unit{}); }

    UpgradeValuesService& _upgradeValue;
    Wallet& _wallet;
    Engine::Rx::Subject<bool>* _purchases;
    Engine::Rx::CompositeDisposable _composits;
    Engine::Rx::Subject<Engine::Rx::Unit> _updated;
};

}  // namespace Varnik
