/*
 * Turns a gate's numbers into labels, colours and motion. Setup writes the stat name and the step,
 * then hands the number to Update, which later changes go through as well, so the number, the
 * materials and the punch are refreshed in one place. Each string and material name is stored
 * before it is written out.
 */
#include "game/props/GatePresenter.h"

#include "platform/scene/Fields.h"

#include "game/upgrades/UpgradesUtils.h"
#include "platform/tween/Shortcuts.h"

namespace Varnik {

std::string GatePresenter::FormatNumber(int value) {
    if (value > 0) return "+" + std::to_string(value);
    return std::to_string(value);  // "-3" and "0" already read right
}

void GatePresenter::Setup(int factor, int value, UpgradeType upgradeType) {
    _titleText = UpgradesUtils::GetUpgradeName(upgradeType);
    _factorText = FormatNumber(factor);
    Engine::TextMesh::Write(_titleTextMesh.Get(), _titleText);
    Engine::TextMesh::Write(_factorTextMesh.Get(), _factorText);
    Update(value);
}

void GatePresenter::Update(int value) {
    _valueText = FormatNumber(value);
    Engine::TextMesh::Write(_valueTextMesh.Get(), _valueText);
    // Zero takes the positive look: a gate going from -1 to 0 changes colour on that hit.
    const bool negative = value < 0;
    _borderMaterial = negative ? _negateBorder : _positiveBorder;
    _fieldMaterial = negative ? _negateField : _positiveField;
    if (Engine::Renderer* border = _borderRenderer.Get()) border->SetSharedMaterial(_borderMaterial);
    if (Engine::Renderer* field = _fieldRenderer.Get()) field->SetSharedMaterial(_fieldMaterial);

    // A new hit restarts the punch from the gate's rest scale, never from mid-swing.
    if (_tween) {
        // Complete has to come before Kill: a punch ends at the scale it began from, while killing
        // it midway would leave the gate stretched and the next punch would build on that.
        _tween->Complete();
        _tween->Kill();
        _tween.reset();
    }
    if (Engine::Transform* gate = _gate.Get())
        _tween = Engine::Tweens::DOPunchScale(*gate, {0.0f, 0.2f, 0.0f}, 0.5f, 3, 1.0f)
                     ->SetEase(Engine::Tweens::Ease::Linear);
}

void GatePresenter::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _gate, _borderRenderer, _positiveBorder, _negateBorder, _fieldRenderer, _positiveField,
                  _negateField, _valueTextMesh, _factorTextMesh, _titleTextMesh);
}

}  // namespace Varnik
