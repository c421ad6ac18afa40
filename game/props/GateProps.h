#pragma once
#include <string>

#include "game/props/GatePresenter.h"
#include "game/props/GatePropsTrigger.h"
#include "game/shooting/IShootable.h"
#include "game/upgrades/UpgradeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

// A gate on a shoot track: bullets change its number by its step, and passing through it adds the
// number to its stat for the rest of the run. Shootable, so bullets find it on its own object.
class GateProps : public Engine::Component, public IShootable {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    UpgradeType Type() const { return _upgradeType; }
    bool IsActive() const { return _isActive; }
    int Value() const { return _value; }
    const GatePresenter& Presenter() const { return _presenter; }

    // The other gate of a pair, or null.
    GateProps* LinkedGate() const { return _linkedGate.Get(); }
    void SetLinkedGate(GateProps* gate) { _linkedGate.Reset(gate); }

    // Every bullet counts, whether or not the gate can still be passed.
    void TakeHit();
    // The tube went through: the partner is switched off and this gate disappears.
    void Activate();

    UpgradeType _upgradeType = UpgradeType::Power;
    int _startValue = 0;
    int _factor = 1;
    Engine::Ref<GatePropsTrigger> _trigger;
    GatePresenter _presenter;

private:
    // Stays on screen and shootable, but can no longer be passed.
    void Deactivate();

    bool _isActive = false;
    int _value = 0;
    Engine::Ref<GateProps> _linkedGate;
};

}  // namespace Varnik
