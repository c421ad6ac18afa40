/*
 * Keeps a gate's running number and whether it can still be passed, sending each new number to the
 * presenter.
 */
#include "game/props/GateProps.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"

namespace Varnik {

void GateProps::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _upgradeType, _startValue, _factor, _trigger);
    _presenter.Fields(v);
}

void GateProps::Awake() {
    _value = _startValue;
    _presenter.Setup(_factor, _startValue, _upgradeType);
    _isActive = true;
}

void GateProps::TakeHit() {
    // From -3 with a step of 2, two hits give -1 and then 1.
    _value += _factor;
    _presenter.Update(_value);
}

void GateProps::Activate() {
    // The partner is only deactivated, not activated in turn, so two gates linked to each other do
    // not call back and forth.
    if (GateProps* linked = LinkedGate()) linked->Deactivate();
    GetGameObject().SetActive(false);
    _isActive = false;
}

void GateProps::Deactivate() {
    if (GatePropsTrigger* trigger = _trigger.Get()) trigger->Disable();
    _isActive = false;
}

}  // namespace Varnik
