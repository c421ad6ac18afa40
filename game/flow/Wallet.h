#pragma once
#include "game/flow/StorageService.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// Spends and earns money; the money itself lives in the storage, so every change is saved at once.
class Wallet {
public:
    explicit Wallet(StorageService& storage) : _storage(storage) {}

    Engine::Rx::IReadOnlyReactiveProperty<int>& Money() { return _storage.Money; }

    void Add(int value) { _storage.Money.SetValue(_storage.Money.Value() + value); }
    bool HasEnough(int value) const { return _storage.Money.Value() >= value; }
    // Callers check HasEnough first; an overdraft still never leaves negative money.
    void Withdraw(int value) {
        int left = _storage.Money.Value() - value;
        _storage.Money.SetValue(left < 0 ? 0 : left);
    }

private:
    StorageService& _storage;
};

}  // namespace Varnik
