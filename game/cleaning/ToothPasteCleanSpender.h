#pragma once
#include "platform/rx/Disposable.h"

namespace Varnik {

class CharacterContainerService;
class MouthTeethCleanerServiceConfig;
class ToothPasteCapacity;

// Drains the carried paste during a clean stage in step with the tube's progress along the track:
// from the amount held at the start down to 0 at the track's end, at a capped rate.
class ToothPasteCleanSpender {
public:
    ToothPasteCleanSpender(ToothPasteCapacity& capacity, CharacterContainerService& characterContainer,
                           MouthTeethCleanerServiceConfig& config)
        : _capacity(capacity), _characterContainer(characterContainer), _config(config) {}
    ToothPasteCleanSpender(const ToothPasteCleanSpender&) = delete;
    ToothPasteCleanSpender& operator=(const ToothPasteCleanSpender&) = delete;
    ~ToothPasteCleanSpender();

    // Only while no drain runs.
    void StartSpend();
    // Empties the capacity outright, in case the drain has not caught up; safe when idle.
    void StopSpending();
    bool IsSpending() const { return _spending != nullptr; }

private:
    ToothPasteCapacity& _capacity;
    CharacterContainerService& _characterContainer;
    MouthTeethCleanerServiceConfig& _config;
    Engine::Rx::DisposablePtr _spending;
};

}  // namespace Varnik
