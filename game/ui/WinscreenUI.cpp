/*
 * Runs the win screen from Show to Hide. Show stores the callback, puts the parts in their
 * starting poses and plays a single sequence that brings them in; its completion makes the button
 * pressable. A click then leads to Hide, which calls the callback. Inject must come before Show,
 * which reads the reward from the level result.
 */
#include "game/ui/WinscreenUI.h"

#include "platform/scene/Fields.h"

#include <string>

#include "game/progress/LevelResultService.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void WinscreenUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _black, _title, _rewardLayout, _rewardTextMesh, _button);
}

void WinscreenUI::Inject(const Engine::DI::Container& container) {
    _levelResult = &container.Resolve<LevelResultService>();
}

void WinscreenUI::Awake() {
    // The click is what closes the screen for the player, so a missing button is reported here,
    // before anything is shown.
    if (!_button)
        throw Engine::InvalidOperationException("WinscreenUI on " + GetGameObject().Path() + " has no button");
    _subscriptions.Add(_button->OnClick().Subscribe([this](Engine::Rx::Unit) { Hide(); }));
}

void WinscreenUI::OnDestroy() {
    _subscriptions.Dispose();
    // The fade holds a plain reference to the backdrop image, so it must not go on running after
    // the screen is destroyed.
    if (_entry) _entry->Kill();
}

void WinscreenUI::Show(std::function<void()> callback) {
    if (!_levelResult)
        throw Engine::InvalidOperationException("WinscreenUI was shown before its services were injected");
    _callback = std::move(callback);
    GetGameObject().SetActive(true);
    // A Show during the entry of the previous one starts over.
    if (_entry) _entry->Kill();

    Engine::UI::Image& black = *_black;
    const float endAlpha = black.color.a;
    black.color = Engine::UI::Color(0, 0, 0, 0);
    Engine::RectTransform& title = *_title;
    title.anchoredPosition = {0.0f, Engine::UI::Canvas::SizeOf(title).y};
    _rewardLayout->SetLocalScale(Engine::Vector3(0.0f));
    _rewardTextMesh->text = "+" + std::to_string(_levelResult->LevelReward());
    Engine::UI::Button& button = *_button;
    button.GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    button.SetInteractable(false);

    // The lambdas capture the image that black refers to, not a local, so they stay valid after
    // Show returns.
    auto fade = Tw::To<float>([&black] { return black.color.a; }, [&black](const float& a) { black.color.a = a; },
                              endAlpha, 1.0f, &black);
    Engine::Ref<Engine::UI::Button> pressable(&button);
    // The joined tweens run alongside the fade, so the whole entry takes one second.
    _entry = Tw::Sequence::Create()
                 ->Append(fade->SetEase(Tw::Ease::OutSine))
                 ->Join(Tw::DOAnchorPosY(title, 0.0f, 1.0f)->SetEase(Tw::Ease::OutBounce))
                 ->Join(Tw::DOScale(*_rewardLayout, 1.0f, 1.0f)->SetEase(Tw::Ease::OutSine))
                 ->Join(Tw::DOScale(button.GetTransform(), 1.0f, 1.0f)->SetEase(Tw::Ease::OutSine))
                 ->SetLink(GetGameObject())
                 ->OnComplete([pressable] {
                     // The button is held by a Ref and checked, as it may be gone by the time the
                     // sequence ends.
                     if (pressable) pressable->SetInteractable(true);
                 });
}

void WinscreenUI::Hide() {
    // Hidden before the callback runs, so the callback already finds the screen inactive.
    GetGameObject().SetActive(false);
    if (_callback) _callback();
}

}  // namespace Varnik
