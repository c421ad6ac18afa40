#include "game/upgrades/UpgradeButtonUI.h"

#include "platform/scene/Fields.h"

#include <string>

#include "game/upgrades/Stats.h"
#include "game/upgrades/UpgradesUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/LayoutRebuilder.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void UpgradeButtonUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _titleTextMesh, _levelTextMesh, _costTextMesh, _valueTextMesh, _costLayout, _background,
                  _backgroundEffect, _backgroundSprites, _button);
}

void UpgradeButtonUI::Awake() {
    if (!_button) _button.Reset(GetComponent<Engine::UI::Button>());
    if (!_button)
        throw Engine::InvalidOperationException("UpgradeButtonUI on " + GetGameObject().Path() + " has no button");
    _subscriptions.Add(_button->OnClick().Subscribe([this](Engine::Rx::Unit) { OnTap(); }));
}

// The first draw is done by hand because Updated only fires on later money writes; without it the
// labels would stay unfilled until then.
UpgradeButtonUI& UpgradeButtonUI::Setup(std::shared_ptr<UpgradeButtonModel> model) {
    _model = std::move(model);
    UpdateView();
    _subscriptions.Add(_model->Updated().Subscribe([this](Engine::Rx::Unit) { UpdateView(); }));
    return *this;
}

void UpgradeButtonUI::UpdateView() {
    _data = _model->Data();
    const UpgradeType type = _model->UpgradeType();
    // The prefab may pick the picture; otherwise it is the stat's own card.
    auto sprite = _backgroundSprites.find(type);
    const StatRow* row = FindStat(type);
    if (sprite == _backgroundSprites.end() && !row)
        throw Engine::InvalidOperationException("Can't find upgrade button sprite for " + ToString(type));
    if (_background) _background->sprite = sprite != _backgroundSprites.end() ? sprite->second : row->sprite;
    if (_backgroundEffect) _backgroundEffect->SetEnabled(!_data.HasEnoughCost);
    if (_titleTextMesh) _titleTextMesh->text = UpgradesUtils::GetUpgradeShortName(type);
    // Stored levels count from 0; players count from 1. One line: the card has the room, and a
    // number over "lvl" read as part of the price.
    if (_levelTextMesh)
        _levelTextMesh->text = _data.Value.IsMaxed ? "MAX" : std::to_string(_data.Value.Level + 1LL) + " lvl";
    if (_valueTextMesh) _valueTextMesh->text = UpgradesUtils::GetUpgradeValueText(_data.Value, _data.Next);
    if (_costTextMesh) _costTextMesh->text = _data.Value.IsMaxed ? "" : std::to_string(_data.Value.Cost);
    if (_costLayout) {
        // Nothing is for sale at the end of the table: no coin, no price.
        Engine::GameObject& cost = _costLayout->GetGameObject();
        if (cost.ActiveSelf() == _data.Value.IsMaxed) cost.SetActive(!_data.Value.IsMaxed);
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*_costLayout);
    }
}

void UpgradeButtonUI::OnTap() {
    if (!_data.HasEnoughCost) {
        // A wobble that says no (a turn: the layout owns the position), one at a time so that
        // quick taps do not leave the button tilted.
        if (!_refusal || !_refusal->IsActive()) {
            _refusal = Tw::DOShakeRotation(GetTransform(), 0.35f, Engine::Vector3{0.0f, 0.0f, 14.0f}, 14);
            _refusal->SetLink(GetGameObject());
        }
        _model->Refuse();
        return;
    }
    // Not tappable again until the press has played out: two quick taps buy once.
    _button->SetInteractable(false);
    // The purchase sits between two steps of 0.25, so the button is locked for 0.5 in all. The
    // command runs at the bottom, and its money write redraws the button before the release
    // begins, so the next tap is judged on the new price.
    Engine::Transform& self = GetTransform();
    Tw::Sequence::Create()
        ->Append(Tw::DOScale(self, 0.8f, 0.25f))
        ->AppendCallback([this] { _model->BuyCommand().Execute(_model->UpgradeType()); })
        ->Append(Tw::DOScale(self, 1.0f, 0.25f))
        ->AppendCallback([this] {
            if (_button) _button->SetInteractable(true);
        })
        ->SetLink(GetGameObject());
}

}  // namespace Varnik
