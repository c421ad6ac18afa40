/*
 * Shows the tube's fill as a percentage that turns with the camera. Inject finds the capacity and
 * a transform to turn with; Show then starts the text and rotation updates, and Hide ends them and
 * shrinks the label away. Whatever runs at the moment, tweens included, is held in _composits, so
 * clearing it at the start of Show or Hide ends the previous state first.
 */
#include "game/toothpaste/ToothPasteCapacityLabel.h"

#include "platform/scene/Fields.h"

#include <cmath>
#include <string>

#include "framework/tweens/TweenExtensions.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/CameraService.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void ToothPasteCapacityLabel::Inject(const Engine::DI::Container& container) {
    // The label turns with the main camera, which the camera rig holds (and may turn inside it).
    Engine::Transform* camera = nullptr;
    if (auto* rig = container.TryResolve<CameraService>()) {
        auto* main = rig->GetGameObject().GetComponentInChildren<Engine::Camera>(true);
        // Without a camera under the rig the label follows the rig itself; without a rig the
        // pointer stays null and the label keeps its rotation.
        camera = main ? &main->GetTransform() : &rig->GetTransform();
    }
    Construct(container.Resolve<ToothPasteCapacity>(), camera);
}

void ToothPasteCapacityLabel::Construct(ToothPasteCapacity& capacity, Engine::Transform* camera) {
    _capacity = &capacity;
    _camera = camera;
}

std::shared_ptr<ToothPasteCapacityLabel::HiderDisposable> ToothPasteCapacityLabel::Show(float duration) {
    if (!_capacity) throw Engine::InvalidOperationException("ToothPasteCapacityLabel has no ToothPasteCapacity");
    // Kills a running hide without completing it, so it cannot deactivate the label.
    _composits.Clear();
    GetGameObject().SetActive(true);
    auto& t = GetTransform();
    if (duration > 0) {
        t.SetLocalScale(Engine::Vector3(0.0f));
        Oskel::TweenExtensions::AddTo(Tw::DOScale(t, 1.0f, duration), _composits, false);
    } else {
        // Hide may have left the scale at 0 or partway, so it is set even when nothing is
        // animated.
        t.SetLocalScale(Engine::Vector3(1.0f));
    }
    _composits.Add(_capacity->Factor().Subscribe([this](float factor) {
        // Round half to even: 12.5 shows 12, 37.5 shows 38.
        _text = std::to_string(std::lrint(factor * 100.0f)) + "%";
        Engine::TextMesh::Write(_capacityTextMesh.Get(), _text);
    }));
    _composits.Add(Engine::Current<Engine::FrameLoop>::Ref().EveryUpdate().Subscribe([this](long) {
        if (auto* camera = _camera.Get()) {
            // Only the yaw is taken, so the label stays upright when the camera tilts: a pitch of
            // 30 and a yaw of 90 turn it by 90 about y alone.
            float yaw = Engine::Math::ToEuler(camera->Rotation()).y;
            GetTransform().SetRotation(Engine::Math::Euler(0.0f, yaw, 0.0f));
        }
    }));
    return std::make_shared<HiderDisposable>(*this);
}

// Clearing first stops a running show tween from working against the shrink, and also freezes the
// text and rotation. An inactive label needs no tween.
void ToothPasteCapacityLabel::Hide() {
    _composits.Clear();
    if (!GetGameObject().ActiveSelf()) return;
    auto tween = Tw::DOScale(GetTransform(), 0.0f, 0.5f);
    // Deactivation waits for the end of the shrink.
    tween->OnComplete([this] { GetGameObject().SetActive(false); });
    Oskel::TweenExtensions::AddTo(tween, _composits, false);
}

void ToothPasteCapacityLabel::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _capacityTextMesh); }

}  // namespace Varnik
