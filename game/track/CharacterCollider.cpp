/*
 * Passes the engine's trigger contacts on as streams of markers, and gives the sphere's position
 * and radius to code that measures reach. Without a sphere the radius is 0 and the position is
 * this object's own.
 */
#include "game/track/CharacterCollider.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"

namespace Varnik {

float CharacterCollider::Radius() const { return _collider ? _collider->radius : 0.0f; }

Engine::Vector3 CharacterCollider::Position() const {
    return _collider ? _collider->GetTransform().Position() : GetTransform().Position();
}

ICharacterTrigger* CharacterCollider::TriggerOn(Engine::Collider& other) {
    // Gives null when the other object carries no marker; the three handlers below then drop the
    // contact.
    return other.GetGameObject().GetComponent<ICharacterTrigger>();
}

void CharacterCollider::OnTriggerEnter(Engine::Collider& other) {
    if (auto* trigger = TriggerOn(other)) _onEnter.OnNext(trigger);
}

void CharacterCollider::OnTriggerStay(Engine::Collider& other) {
    if (auto* trigger = TriggerOn(other)) _onStay.OnNext(trigger);
}

void CharacterCollider::OnTriggerExit(Engine::Collider& other) {
    if (auto* trigger = TriggerOn(other)) _onExit.OnNext(trigger);
}

void CharacterCollider::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _collider); }

}  // namespace Varnik
