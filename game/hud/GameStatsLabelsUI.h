#pragma once
#include <functional>

#include "game/upgrades/UpgradeType.h"
#include "platform/core/Math.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Color.h"

namespace Varnik {

// Spawns the HUD's short-lived labels: "+POWER" / "-RATE" when a gate or saw changes a stat, and
// money labels that fly from a cleaned tooth into the money display before the money is paid.
class GameStatsLabelsUI : public Engine::Component {
public:
    // Upgrade labels appear at the start point and drift to the finish point.
    Engine::Ref<Engine::RectTransform> _startPoint;
    Engine::Ref<Engine::RectTransform> _finishPoint;
    // A prefab whose root carries a Text.
    Engine::PrefabPtr _upgradeTextTemplate;
    Engine::UI::Color _upgradeColorPositive{0.3f, 1.0f, 0.4f, 1.0f};
    Engine::UI::Color _upgradeColorNegative{1.0f, 0.3f, 0.3f, 1.0f};
    // A prefab whose root carries a GameStatsMoneyLabelUI.
    Engine::PrefabPtr _gameStatsMoney;
    // The money display, where money labels end.
    Engine::Ref<Engine::RectTransform> _moneyLabelTargetPoint;
    // Where the number of the labels that have landed stands, from that point (canvas units): beside
    // the counter, not over its digits.
    Engine::Vector2 _landingOffset{-118.0f, 0.0f};
    // Its size there (it swells to a quarter more with each arrival): small enough for the gap
    // between the level label and the counter.
    float _landingScale = 0.8f;

    using WorldToScreenPoint = std::function<Engine::Vector3(const Engine::Vector3&)>;

    // Fire and forget; several can be in flight at once.
    void ShowUpgrades(UpgradeType type, bool isPositive);
    // The returned sequence lasts 1.5 seconds; callers await it and pay afterwards.
    Engine::Tweens::SequencePtr ShowMoneyLabel(int value, const Engine::Vector3& worldPosition);

    // Labels that reach the money display while another is still there merge into it: one number
    // at the display that grows with each arrival, instead of a pile of them over the counter.
    // Each label's timing and payment are its own; only what is drawn at the display is shared.
    // The sum it shows now, 0 when nothing is landing.
    int LandingValue() const { return _landingSum; }
    Engine::GameObject* LandingLabel() const { return _landing.Get(); }

    // The value of each money label as it appears, and again as it lands on the money display.
    Engine::Rx::Subject<int> MoneyLabelShown;
    Engine::Rx::Subject<int> MoneyLabelLanded;

    // World points go to the screen through the main camera (the screen centre without one);
    // a conversion set here replaces it, for scenes without a camera.
    void SetWorldToScreenPoint(WorldToScreenPoint convert) { _worldToScreenPoint = std::move(convert); }
    Engine::Vector3 ScreenPointOf(const Engine::Vector3& worldPosition) const;

    void Fields(Engine::FieldVisitor& v) override;

private:
    void Land(Engine::GameObject& label, int value, const Engine::Vector3& at);

    WorldToScreenPoint _worldToScreenPoint;
    Engine::Ref<Engine::GameObject> _landing;
    int _landingSum = 0;
    Engine::Tweens::SequencePtr _landingTween;
};

}  // namespace Varnik
