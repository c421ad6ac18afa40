#pragma once
#include <functional>

#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Varnik {

class LevelResultService;

// Shown when a level is complete: the backdrop fades in, the title drops in with a bounce, the
// reward and the continue button grow in. The button works only once that is over; pressing it
// hides the screen and hands control back to whoever showed it.
class WinscreenUI : public Engine::Component, public Oskel::IInjectable {
public:
    // Its alpha when Show begins is the alpha it fades in to.
    Engine::Ref<Engine::UI::Image> _black;
    Engine::Ref<Engine::RectTransform> _title;
    Engine::Ref<Engine::RectTransform> _rewardLayout;
    Engine::Ref<Engine::UI::Text> _rewardTextMesh;
    Engine::Ref<Engine::UI::Button> _button;

    void Inject(const Engine::DI::Container& container) override;

    // Replaces the callback of any earlier Show.
    void Show(std::function<void()> callback);
    // Hides the screen, then calls the stored callback (which stays stored).
    void Hide();

    void Awake() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    LevelResultService* _levelResult = nullptr;
    std::function<void()> _callback;
    Engine::Rx::CompositeDisposable _subscriptions;
    Engine::Tweens::SequencePtr _entry;
};

}  // namespace Varnik
