/*
 * Floats short-lived labels over the HUD: upgrade texts that rise and fade, and money labels that
 * fly from a world point to the money display. A money label starting near a recent one flies
 * unseen while that host shows their sum. On arrival the numbers go to one shared landing label,
 * which keeps adding until its closing animation ends. Callbacks that outlive the call hold engine
 * references and test them, since a label or this component may be destroyed before a tween ends.
 */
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

#include <cmath>

namespace Varnik {

namespace Tw = Engine::Tweens;

void GameStatsLabelsUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _startPoint, _finishPoint, _upgradeTextTemplate, _upgradeColorPositive, _upgradeColorNegative,
                  _gameStatsMoney, _moneyLabelTargetPoint, _landingOffset, _landingScale, _mergeReach);
}

// Move and fade are joined, so both take the same 1.5 seconds, and the copy is destroyed when they
// complete. Only the alpha is tweened, which keeps the colour chosen for the sign.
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

// The returned sequence already carries the landing and clean-up callbacks. Both events report
// this label's own value, even when a host displays it, so listeners can add them up without
// counting merged money twice.
Tw::SequencePtr GameStatsLabelsUI::ShowMoneyLabel(int value, const Engine::Vector3& worldPosition) {
    Engine::GameObject* copy = Engine::Instantiate(_gameStatsMoney, &GetGameObject());
    auto* label = copy->GetComponent<GameStatsMoneyLabelUI>();
    if (!label)
        throw Engine::InvalidOperationException("The money label template has no GameStatsMoneyLabelUI at its root");
    const Engine::Vector3 start = ScreenPointOf(worldPosition);
    const Engine::Vector3 end = UIPlacement::WorldPositionOf(*_moneyLabelTargetPoint);
    auto sequence = label->Setup(value, start, end);
    // The value stays this label's own amount, while the shown number grows as others merge into
    // it.
    auto flight = std::make_shared<Flight>();
    flight->label.Reset(copy);
    flight->sequence = sequence;
    flight->start = start;
    flight->value = flight->shown = value;
    flight->host = HostFor(start);
    if (flight->host) {
        // Flies along, unseen; its host shows the sum.
        copy->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
        Flight& host = *flight->host;
        host.shown = Engine::Math::SaturatingAdd(host.shown, value);
        auto* shown = host.label ? host.label->GetComponent<GameStatsMoneyLabelUI>() : nullptr;
        if (shown && shown->_valueText) shown->_valueText->text = GameStatsMoneyLabelUI::FormatValue(host.shown);
    } else {
        // Only labels without a host are listed, so a host never has a host itself and one
        // addition is enough. With 5 in flight, a 3 and a 2 starting near it make the first label
        // show 10 while the other two stay hidden.
        _flights.push_back(flight);
    }
    // Spent labels would pile up under the canvas over a long session.
    Engine::Ref<Engine::GameObject> spent(copy);
    Engine::Ref<GameStatsLabelsUI> self(this);
    // At the display (after the rise and the flight) the label hands its number to the one there:
    // a host the sum it shows, a merged label nothing while its host has brought its share.
    sequence->InsertCallback(GameStatsMoneyLabelUI::FlightSeconds, [spent, self, flight, end] {
        // Must be read before the next line lets go of the host.
        const bool carried = flight->host && flight->host->label;
        flight->host.reset();
        if (!spent) return;
        if (carried)
            spent->SetActive(false);
        else if (self)
            self->Land(*spent, flight->shown, end);
    });
    sequence->AddFinishListener([spent, self, value] {
        Engine::Destroy(spent);
        if (self) self->MoneyLabelLanded.OnNext(value);
    });
    MoneyLabelShown.OnNext(value);
    return sequence;
}

// Finds the earliest listed flight close enough to take in a label starting here, or null. Flights
// whose label or sequence is gone, or that have run for MergeSeconds, are dropped first, which
// also keeps the list short.
std::shared_ptr<GameStatsLabelsUI::Flight> GameStatsLabelsUI::HostFor(const Engine::Vector3& start) {
    std::erase_if(_flights, [](const std::shared_ptr<Flight>& f) {
        return !f->label || !f->sequence || f->sequence->Elapsed() >= MergeSeconds;
    });
    auto* canvas = Engine::UI::Canvas::RootOf(GetGameObject());
    // The reach is given in canvas units and the positions are in pixels: a reach of 100 at a
    // scale factor of 1.5 covers 150 pixels.
    const Engine::Vector2 reach = _mergeReach * (canvas ? canvas->ScaleFactor() : 1.0f);
    for (const auto& f : _flights) {
        const float now = f->label->GetTransform().Position().y;  // it rises from its start
        // Vertically the window stretches with the host's climb. A host that started at 400 and is
        // now at 460, with a reach of 50, accepts starts between 350 and 510, both ends excluded.
        if (std::abs(f->start.x - start.x) < reach.x && start.y > f->start.y - reach.y && start.y < now + reach.y)
            return f;
    }
    return nullptr;
}

void GameStatsLabelsUI::Land(Engine::GameObject& label, int value, const Engine::Vector3& at) {
    label.SetActive(false);
    // Made on the first arrival and then reused, hidden between landings. If it has been
    // destroyed, a new one starts again from zero.
    if (!_landing) {
        Engine::GameObject* copy = Engine::Instantiate(_gameStatsMoney, &GetGameObject());
        copy->SetName("LandingMoneyLabel");
        _landing.Reset(copy);
        _landingSum = 0;
    }
    Engine::GameObject& landing = *_landing;
    auto* shown = landing.GetComponent<GameStatsMoneyLabelUI>();
    // Arrivals during the animation add up: 5, then 3 before it ends, reads 8. After it ends the
    // next arrival starts a new sum.
    _landingSum = Engine::Math::SaturatingAdd(_landingSum, value);
    landing.SetActive(true);
    if (shown && shown->_valueText) {
        shown->_valueText->text = GameStatsMoneyLabelUI::FormatValue(_landingSum);
        shown->_valueText->alignment = Engine::UI::TextAnchor::MiddleRight;
    }
    auto* canvas = Engine::UI::Canvas::RootOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    UIPlacement::PlaceAt(landing, at + Engine::Vector3(_landingOffset * scale, 0.0f));
    // Two sequences would pull at the same scale, and the older one's completion would clear the
    // sum and hide the label in the middle of the newer display.
    if (_landingTween) _landingTween->Kill();
    // The same swell and vanish a single label makes, started again by every arrival, from the
    // size it has reached.
    Engine::Transform& t = landing.GetTransform();
    // The scale is only ever raised here: a label already swollen past the landing scale continues
    // from there, while one that is shrinking below it, or has vanished, jumps back up. At a
    // landing scale of 2 the peak is 2.5.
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

// A projection set in _worldToScreenPoint replaces the camera's. Without it and without a main
// camera the label starts at the middle of the screen, (960, 540) on a 1920 by 1080 display.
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
