#pragma once
#include <memory>
#include <string>

#include "framework/collections/SerializedDictionary.h"
#include "game/upgrades/UpgradeButtonModel.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffect.h"

namespace Varnik {

// Background sprite names by stat.
class UpgradeTypeSpriteDictionary : public Oskel::SerializedDictionary<UpgradeType, std::string> {};

// One button of the upgrade screen: the stat's name, the level a purchase reaches, what the stat
// does now and after the purchase, and its price, greyed by its background effect while the
// wallet can't cover it. At the end of its table it says MAX and sells nothing. A tap on an affordable button
// presses it down, buys at the bottom of the press and lets it up again.
class UpgradeButtonUI : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> _titleTextMesh;
    Engine::Ref<Engine::UI::Text> _levelTextMesh;
    Engine::Ref<Engine::UI::Text> _costTextMesh;
    // The stat in the player's terms, now and after the purchase (optional).
    Engine::Ref<Engine::UI::Text> _valueTextMesh;
    // Rebuilt after the price changes, so that it fits.
    Engine::Ref<Engine::RectTransform> _costLayout;
    Engine::Ref<Engine::UI::Image> _background;
    // The unaffordable marker.
    Engine::Ref<Engine::UI::UIEffect> _backgroundEffect;
    UpgradeTypeSpriteDictionary _backgroundSprites;
    Engine::Ref<Engine::UI::Button> _button;

    UpgradeButtonUI& Setup(std::shared_ptr<UpgradeButtonModel> model);

    const std::shared_ptr<UpgradeButtonModel>& Model() const { return _model; }
    // What the button showed last; a tap decides on it.
    const UpgradeButtonData& Data() const { return _data; }

    void Awake() override;
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    void UpdateView();
    void OnTap();

    std::shared_ptr<UpgradeButtonModel> _model;
    UpgradeButtonData _data;
    Engine::Rx::CompositeDisposable _subscriptions;
    Engine::Tweens::TweenPtr _refusal;
};

}  // namespace Varnik
