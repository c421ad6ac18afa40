#pragma once
#include "game/track/ICharacterTrigger.h"
#include "platform/core/Math.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"

namespace Varnik {

// The tube's trigger sphere: turns the engine's contacts into three streams of the markers met.
// Only a marker on the other volume's own object counts, so a prop's inner volumes stay silent.
// Sits on the object that carries the sphere (or its rigid body) to hear the contacts.
class CharacterCollider : public Engine::Component {
public:
    using Stream = Engine::Rx::Observable<ICharacterTrigger*>;

    // The sphere's radius as set, in its local units.
    float Radius() const;
    // World position of the sphere's object.
    Engine::Vector3 Position() const;

    Stream OnEnter() const { return _onEnter.AsObservable(); }
    Stream OnStay() const { return _onStay.AsObservable(); }
    Stream OnExit() const { return _onExit.AsObservable(); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<Engine::SphereCollider> _collider;

private:
    static ICharacterTrigger* TriggerOn(Engine::Collider& other);

    Engine::Rx::Subject<ICharacterTrigger*> _onEnter;
    Engine::Rx::Subject<ICharacterTrigger*> _onStay;
    Engine::Rx::Subject<ICharacterTrigger*> _onExit;
};

}  // namespace Varnik
