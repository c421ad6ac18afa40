/*
 * Connects the tube's collider to the registered handlers: each of its three streams feeds Route
 * with the map for that kind of contact, and Route picks the entry by the marker's class. Resetup
 * has to run before contacts arrive here.
 */
#include "game/track/CharacterTriggerHandlerService.h"

#include "game/track/Character.h"
#include "game/track/CharacterCollider.h"
#include "game/track/CharacterContainerService.h"

namespace Varnik {

CharacterTriggerHandlerService::CharacterTriggerHandlerService(CharacterContainerService& characterContainer)
    : _characterContainer(characterContainer) {}

void CharacterTriggerHandlerService::Route(const ObservableMap& map, ICharacterTrigger* trigger) {
    // Must precede the lookup, because typeid on a dereferenced null pointer throws.
    if (!trigger) return;
    auto it = map.find(std::type_index(typeid(*trigger)));
    if (it != map.end()) it->second->OnNext(trigger);
}

void CharacterTriggerHandlerService::Resetup() {
    // Without this a second call would deliver each contact twice.
    _compositeDisposable.Clear();
    CharacterCollider& collider = *_characterContainer.Character()->Collider();
    _compositeDisposable.Add(collider.OnEnter().Subscribe([this](ICharacterTrigger* t) { OnEnterHandler(t); }));
    _compositeDisposable.Add(collider.OnStay().Subscribe([this](ICharacterTrigger* t) { OnStayHandler(t); }));
    _compositeDisposable.Add(collider.OnExit().Subscribe([this](ICharacterTrigger* t) { OnExitHandler(t); }));
}

}  // namespace Varnik
