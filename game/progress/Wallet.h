#pragma once
#include <set>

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

    // Money picked up on the track is paid for the run it was picked up in. A restarted run takes
    // back what it paid, and what it picked up but has not paid yet (a label still in flight) pays
    // nothing: played again, the level pays its teeth once, as the first time.
    int CurrentRun() const { return _run; }
    void BeginRun() {
        ++_run;
        _runEarned = 0;
    }
    void AddForRun(int run, int value) {
        if (_abandoned.count(run)) return;
        const int before = _storage.Money.Value();
        Add(value);
        if (run == _run) _runEarned += _storage.Money.Value() - before;
    }
    void AbandonRun() {
        Withdraw(_runEarned);
        _abandoned.insert(_run);
        BeginRun();
    }

private:
    void Set(int money) { _storage.Money.SetValue(money < 0 ? 0 : money); }

    StorageService& _storage;
    int _run = 0;
    int _runEarned = 0;
    std::set<int> _abandoned;
};

}  // namespace Varnik
