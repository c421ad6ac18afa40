/*
 * Tracks which caries spots of a tooth are left and sends the others flying as cleaning goes on.
 * Init activates the child spots and sets the index to the last of them; Clean then walks that
 * index down as the factor falls. The index is the only state kept between calls, and child order
 * decides which spots go first.
 */
#include "game/teeth/MouthToothCaries.h"

#include "platform/scene/Fields.h"

#include <glm/geometric.hpp>

#include "platform/core/Current.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

int MouthToothCaries::CariesCount() const { return static_cast<int>(GetGameObject().ChildCount()); }

void MouthToothCaries::Init(bool isShow) {
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    // Four children give 3; a tooth without children gives -1, which makes Clean return early.
    _cariesCleaned = CariesCount() - 1;
    for (auto& spot : GetGameObject().Children()) spot->SetActive(true);
}

void MouthToothCaries::Clean(float cleanFactor, const Engine::Vector3& center) {
    if (!GetGameObject().ActiveSelf() || _cariesCleaned < 0) return;
    const int count = CariesCount();
    if (count == 0) return;
    auto& random = Engine::Current<Engine::Random>::Ref();
    Tw::SequencePtr sequence;
    // With 4 spots and a factor of 0.5, spots 3 (0.75) and 2 (0.5) go and spot 1 (0.25) stays. A
    // factor of 0 sends them all and leaves the index at -1.
    while (_cariesCleaned >= 0 && static_cast<float>(_cariesCleaned) / static_cast<float>(count) >= cleanFactor) {
        Engine::Transform& spot = GetGameObject().GetChild(static_cast<size_t>(_cariesCleaned))->GetTransform();
        const Engine::Vector3 offset = spot.Position() - center;
        const float length = glm::length(offset);
        // A spot right on the centre has no direction, and dividing by its length would give NaN;
        // it jumps in place instead.
        const Engine::Vector3 direction = length < 0.00001f ? Engine::Vector3(0.0f) : offset / length;
        const float distance = random.Range(2.0f, 3.0f);
        const float jumpPower = random.Range(1.5f, 3.0f);
        // One sequence for the spots of this call, so they fly off together and die with the tooth.
        if (!sequence) sequence = Tw::Sequence::Create()->SetLink(GetGameObject());
        sequence->Join(
            Tw::DOJump(spot, spot.Position() + direction * distance, jumpPower, 1, 1.25f)->SetEase(Tw::Ease::OutFlash));
        sequence->Join(Tw::DOScale(spot, 0.0f, 1.25f)->SetEase(Tw::Ease::Linear));
        // Stepping down ends the loop and keeps a later call from launching the same spot again.
        --_cariesCleaned;
    }
}

void MouthToothCaries::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _cariesCleaned); }

}  // namespace Varnik
