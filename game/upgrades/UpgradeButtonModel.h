#pragma once
#include <memory>

#include "game/upgrades/UpgradeScreenModel.h"

namespace Varnik {

// One button's view of the screen model. It keeps the model alive for as long as the button
// shows it.
class UpgradeButtonModel {
public:
    UpgradeButtonModel(::Varnik::UpgradeType type, std::shared_ptr<UpgradeScreenModel> model)
        : _model(std::move(model)), _upgradeType(type), _buyCommand(_model->GetBuyCommand()) {}

    ::Varnik::UpgradeType UpgradeType() const { return _upgradeType; }
    Engine::Rx::ReactiveCommand<::Varnik::UpgradeType>& BuyCommand() const { return *_buyCommand; }
    // Fresh on every read.
    UpgradeButtonData Data() const { return _model->GetData(_upgradeType); }
    Engine::Rx::Subject<Engine::Rx::Unit>& Updated() const { return _model->Updated(); }
    void Refuse() const { _model->Refuse(); }

private:
    std::shared_ptr<UpgradeScreenModel> _model;
    ::Varnik::UpgradeType _upgradeType;
    std::shared_ptr<Engine::Rx::ReactiveCommand<::Varnik::UpgradeType>> _buyCommand;
};

}  // namespace Varnik
