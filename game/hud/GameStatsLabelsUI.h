#pragma once
#include <functional>
#include <memory>
#include <vector>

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
    // the counter, not over its digits; it ends there and grows to the left, away from the counter.
    Engine::Vector2 _landingOffset{-135.0f, 0.0f};
    // Its size there (it swells to a quarter more with each arrival): small enough for the gap
    // between the level label and the counter.
    float _landingScale = 0.6f;

    using WorldToScreenPoint = std::function<Engine::Vector3(const Engine::Vector3&)>;

    // Fire and forget; several can be in flight at once.
    void ShowUpgrades(UpgradeType type, bool isPositive);
    // The returned sequence lasts 1.5 seconds; callers await it and pay afterwards.
    Engine::Tweens::SequencePtr ShowMoneyLabel(int value, const Engine::Vector3& worldPosition);

    // Labels that reach the money display while another is still there merge into it: one number
    // at the display that grows with each arrival, instead of a pile of them over the counter.
    // A label that starts on the path of one still rising (within `_mergeReach` of where that one
    // started or of where it is now, and no more than `MergeSeconds` after it) flies with it,
    // hidden, and that one shows their sum. Each label's timing and payment are its own; only what
    // is drawn is shared.
    // The sum it shows now, 0 when nothing is landing.
    int LandingValue() const { return _landingSum; }
    static constexpr float MergeSeconds = 0.45f;
    // Across and up (canvas units): about a label's width and height.
    Engine::Vector2 _mergeReach{150.0f, 70.0f};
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
    // A money label on its way; a merged one shows nothing itself and counts in its host's number.
    struct Flight {
        Engine::Ref<Engine::GameObject> label;
        Engine::Tweens::SequencePtr sequence;
        Engine::Vector3 start{0.0f};
        int value = 0, shown = 0;
        std::shared_ptr<Flight> host;
    };
    std::shared_ptr<Flight> HostFor(const Engine::Vector3& start);
    void Land(Engine::GameObject& label, int value, const Engine::Vector3& at);

    std::vector<std::shared_ptr<Flight>> _flights;  // the ones that started less than MergeSeconds ago

    WorldToScreenPoint _worldToScreenPoint;
    Engine::Ref<Engine::GameObject> _landing;
    int _landingSum = 0;
    Engine::Tweens::SequencePtr _landingTween;
};

}  // namespace Varnik
