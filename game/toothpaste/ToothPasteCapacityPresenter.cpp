/*
 * Drives the tube's look from either the paste capacity or the shot clock. ObserveCapacity and
 * PlayShootAnimation both clear _observer, then tween from the last shown fill to the fill their
 * mode starts with, and subscribe to the live source once there. With no duration they subscribe
 * at once and return null. Each fill passes through UpdateCapacity, except during the shot pulse,
 * which the view handles itself.
 */
#include "game/toothpaste/ToothPasteCapacityPresenter.h"

#include "platform/scene/Fields.h"

#include "game/toothpaste/IShotClock.h"
#include "game/toothpaste/BaseToothPasteView.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/toothpaste/ToothPasteFlowVFX.h"
#include "game/track/CallbackDispsoable.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void ToothPasteCapacityPresenter::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _capacityLabel, _toothPasteFlowVFX, _toothPasteView);
}

void ToothPasteCapacityPresenter::Inject(const Engine::DI::Container& container) {
    Construct(container.Resolve<ToothPasteCapacity>(), container.Resolve<IShotClock>().ShotProgress());
}

void ToothPasteCapacityPresenter::Construct(ToothPasteCapacity& capacity,
                                            Engine::Rx::Observable<float> shootTimeFactor) {
    _capacity = &capacity;
    _shootTimeFactor = std::move(shootTimeFactor);
}

// Uses the assigned view or looks one up among the children and keeps it for later calls; throws
// if there is none.
BaseToothPasteView& ToothPasteCapacityPresenter::ToothPasteView() {
    if (!_toothPasteView) _toothPasteView = GetGameObject().GetComponentInChildren<BaseToothPasteView>(true);
    if (!_toothPasteView)
        throw Engine::InvalidOperationException("ToothPasteCapacityPresenter on " + GetGameObject().Path() +
                                                " has no BaseToothPasteView");
    return *_toothPasteView;
}

void ToothPasteCapacityPresenter::UpdateCapacity(float factor) {
    ToothPasteView().UpdateCapacity(factor);
    // Remembered as the starting point of the next mode's tween, so the tube does not jump on a
    // switch.
    _capacityFactor = factor;
}

Engine::Tweens::TweenPtr ToothPasteCapacityPresenter::ObserveCapacity(bool showLabel, float duration) {
    if (!_capacity) throw Engine::InvalidOperationException("ToothPasteCapacityPresenter has no ToothPasteCapacity");
    // Ends the subscriptions of the previous mode but not a tween it returned. The caller has to
    // kill an unfinished one, or its completion would add its own subscriptions to the new mode.
    _observer.Clear();
    if (showLabel && _capacityLabel) _observer.Add(_capacityLabel->Show(duration));
    if (duration > 0) {
        // The target is read once: from a shown 0.2 to a capacity of 0.8, later changes are picked
        // up only by ObserveLive on completion.
        auto tween = Tw::DOVirtualFloat(_capacityFactor, _capacity->Factor().Value(), duration,
                                        [this](float value) { UpdateCapacity(value); });
        tween->SetLink(GetGameObject());
        tween->OnComplete([this, showLabel] { ObserveLive(showLabel); });
        return tween;
    }
    ObserveLive(showLabel);
    return nullptr;
}

void ToothPasteCapacityPresenter::ObserveLive(bool showLabel) {
    _observer.Add(_capacity->Factor().Subscribe([this](float factor) { UpdateCapacity(factor); }));
    // The stream belongs to the mode without a label.
    if (!showLabel && _toothPasteFlowVFX) {
        // Rates come from the fill at this moment; they do not follow the draining paste.
        auto* vfx = &_toothPasteFlowVFX->Play(_capacity->Factor().Value());
        // Clearing _observer stops the stream. The callback holds a Ref and tests it, as the
        // effect may be gone by then.
        _observer.Add(DisposableExtensions::ToDisposable<Engine::Ref<ToothPasteFlowVFX>>(
            vfx, [](Engine::Ref<ToothPasteFlowVFX> stream) {
                if (stream) stream->Stop();
            }));
    }
}

Engine::Tweens::TweenPtr ToothPasteCapacityPresenter::PlayShootAnimation(float duration) {
    _observer.Clear();
    if (duration > 0) {
        auto tween = Tw::DOVirtualFloat(_capacityFactor, ToothPasteView().StartShootFactor(), duration,
                                        [this](float value) { UpdateCapacity(value); });
        tween->SetLink(GetGameObject());
        // The pulse starts only after the tween, so the two never drive the tube together.
        tween->OnComplete([this] { _observer.Add(ToothPasteView().StartShoot(_shootTimeFactor)); });
        return tween;
    }
    // Same order as with a tween: the starting fill first, then the pulse.
    UpdateCapacity(ToothPasteView().StartShootFactor());
    _observer.Add(ToothPasteView().StartShoot(_shootTimeFactor));
    return nullptr;
}

}  // namespace Varnik
