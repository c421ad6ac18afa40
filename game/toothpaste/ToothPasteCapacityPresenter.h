#pragma once
#include "framework/installers/Installer.h"
#include "game/track/BaseCapacityDisplay.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace Varnik {

class BaseToothPasteView;
class ToothPasteCapacity;
class ToothPasteCapacityLabel;
class ToothPasteFlowVFX;

// Switches what the tube shows for each kind of stage: collect (label, tube follows the paste),
// clean (stream, tube follows the paste), shoot (tube pulses with the shots). Everything a mode
// holds lives in _observer, so entering a mode always ends the one before.
class ToothPasteCapacityPresenter : public BaseCapacityDisplay, public Oskel::IInjectable {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Inject(const Engine::DI::Container& container) override;
    void OnDestroy() override { _observer.Clear(); }

    void Construct(ToothPasteCapacity& capacity, Engine::Rx::Observable<float> shootTimeFactor);

    // The returned tween (only when duration > 0) belongs to the caller; the mode is entered
    // when it completes.
    Engine::Tweens::TweenPtr ObserveCapacity(bool showLabel, float duration) override;
    Engine::Tweens::TweenPtr PlayShootAnimation(float duration) override;
    void StopAll() override { _observer.Clear(); }

    float CapacityFactor() const { return _capacityFactor; }

    Engine::Ref<ToothPasteCapacityLabel> _capacityLabel;
    Engine::Ref<ToothPasteFlowVFX> _toothPasteFlowVFX;
    Engine::Ref<BaseToothPasteView> _toothPasteView;

private:
    BaseToothPasteView& ToothPasteView();
    void UpdateCapacity(float factor);
    void ObserveLive(bool showLabel);

    ToothPasteCapacity* _capacity = nullptr;
    Engine::Rx::Observable<float> _shootTimeFactor;
    Engine::Rx::CompositeDisposable _observer;
    float _capacityFactor = 0.0f;
};

}  // namespace Varnik
