#include "game/hud/GameStatsLabelsUI.h"

#include "platform/scene/Fields.h"

#include "game/hud/GameStatsMoneyLabelUI.h"
#include "game/hud/UIPlacement.h"
#include "game/upgrades/UpgradesUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void GameStatsLabelsUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _startPoint, _finishPoint, _upgradeTextTemplate, _upgradeColorPositive, _upgradeColorNegative,
                  _gameStatsMoney, _moneyLabelTargetPoint, _landingOffset, _landingScale);
}

void GameStatsLabelsUI::ShowUpgrades(UpgradeType type, bool isPositive) {
    Engine::GameObject* copy = Engine::Instantiate(_upgradeTextTemplate, &GetGameObject());
    copy->SetActive(true);
    auto* text = copy->GetComponent<Engine::UI::Text>();
    if (!text) throw Engine::InvalidOperationException("The upgrade label template has no Text at its root");
    text->text = (isPositive ? "+" : "-") + UpgradesUtils::GetUpgradeName(type);
    text->color = isPositive ? _upgradeColorPositive : _upgradeColorNegative;
    UIPlacement::PlaceAt(*copy, UIPlacement::WorldPositionOf(*_startPoint));

    Engine::Ref<Engine::GameObject> label(copy);
    auto fade = Tw::To<float>([text] { return text->color.a; }, [text](const float& a) { text->color.a = a; }, 0.0f,
                              1.5f, text);
    Tw::Sequence::Create()
        ->Append(Tw::DOMove(copy->GetTransform(), UIPlacement::WorldPositionOf(*_finishPoint), 1.5f))
        ->Join(fade)
        ->SetEase(Tw::Ease::InCubic)
        ->SetLink(*copy)
        ->OnComplete([label] { Engine::Destroy(label); });
}

Tw::SequencePtr GameStatsLabelsUI::ShowMoneyLabel(int value, const Engine::Vector3& worldPosition) {
    Engine::GameObject* copy = Engine::Instantiate(_gameStatsMoney, &GetGameObject());
    auto* label = copy->GetComponent<GameStatsMoneyLabelUI>();
    if (!label)
        throw Engine::InvalidOperationException("The money label template has no GameStatsMoneyLabelUI at its root");
    const Engine::Vector3 start = ScreenPointOf(worldPosition);
    const Engine::Vector3 end = UIPlacement::WorldPositionOf(*_moneyLabelTargetPoint);
    auto sequence = label->Setup(value, start, end);
    // Spent labels would pile up under the canvas over a long session.
    Engine::Ref<Engine::GameObject> spent(copy);
    Engine::Ref<GameStatsLabelsUI> self(this);
    // At the display (after the rise and the flight) the label hands its number to the one there.
    sequence->InsertCallback(GameStatsMoneyLabelUI::FlightSeconds, [spent, self, value, end] {
        if (self && spent) self->Land(*spent, value, end);
    });
    sequence->AddFinishListener([spent, self, value] {
        Engine::Destroy(spent);
        if (self) self->MoneyLabelLanded.OnNext(value);
    });
    MoneyLabelShown.OnNext(value);
    return sequence;
}

void GameStatsLabelsUI::Land(Engine::GameObject& label, int value, const Engine::Vector3& at) {
    label.SetActive(false);
    if (!_landing) {
        Engine::GameObject* copy = Engine::Instantiate(_gameStatsMoney, &GetGameObject());
        copy->SetName("LandingMoneyLabel");
        _landing.Reset(copy);
        _landingSum = 0;
    }
    Engine::GameObject& landing = *_landing;
    auto* shown = landing.GetComponent<GameStatsMoneyLabelUI>();
    _landingSum = Engine::Math::SaturatingAdd(_landingSum, value);
    landing.SetActive(true);
    if (shown && shown->_valueText) shown->_valueText->text = GameStatsMoneyLabelUI::FormatValue(_landingSum);
    auto* canvas = Engine::UI::Canvas::RootOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    UIPlacement::PlaceAt(landing, at + Engine::Vector3(_landingOffset * scale, 0.0f));
    if (_landingTween) _landingTween->Kill();
    // The same swell and vanish a single label makes, started again by every arrival, from the
    // size it has reached.
    Engine::Transform& t = landing.GetTransform();
    if (t.LocalScale().x < _landingScale) t.SetLocalScale(Engine::Vector3(_landingScale));
    Engine::Ref<GameStatsLabelsUI> self(this);
    _landingTween = Tw::Sequence::Create()
                        ->Append(Tw::DOScale(t, 1.25f * _landingScale, 0.25f))
                        ->Append(Tw::DOScale(t, 0.0f, 0.25f))
                        ->SetLink(landing)
                        ->OnComplete([self] {
                            if (!self) return;
                            self->_landingSum = 0;
                            if (self->_landing) self->_landing->SetActive(false);
                        });
}

Engine::Vector3 GameStatsLabelsUI::ScreenPointOf(const Engine::Vector3& worldPosition) const {
    if (_worldToScreenPoint) return _worldToScreenPoint(worldPosition);
    const auto& screen = Engine::UI::Screen::Main();
    const Engine::Vector3 centre{screen.Width() * 0.5f, screen.Height() * 0.5f, 0.0f};
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return centre;
    const Engine::Vector3 p = camera->WorldToScreenPoint(worldPosition);
    return p.z <= 1e-4f ? centre : p;  // behind the camera: nowhere sensible to start from
}

}  // namespace Varnik
