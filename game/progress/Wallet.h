#pragma once
#include "game/progress/StorageService.h"
#include "platform/core/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// Spends and earns money; the money itself lives in the storage, so every change is saved at once.
// Money stops at the int range and never goes below zero, whatever the amount.
class Wallet {
public:
    explicit Wallet(StorageService& storage) : _storage(storage) {}

    Engine::Rx::IReadOnlyReactiveProperty<int>& Money() { return _storage.Money; }

    void Add(int value) { Set(Engine::Math::SaturatingAdd(_storage.Money.Value(), value)); }
    bool HasEnough(int value) const { return _storage.Money.Value() >= value; }
    // Callers check HasEnough first; an overdraft still never leaves negative money.
    void Withdraw(int value) { Set(Engine::Math::SaturatingSub(_storage.Money.Value(), value)); }

private:
    void Set(int money) { _storage.Money.SetValue(money < 0 ? 0 : money); }

    StorageService& _storage;
};

}  // namespace Varnik
