#pragma once
#include <set>

#include "game/progress/StorageService.h"
#include "platform/core/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// What paid money on the track.
enum class EarningSource { CleanedTooth, ShotTooth, FinalTooth };

// The money a run has earned on the track, by what paid it.
struct RunEarnings {
    struct Line {
        int count = 0;  // payments
        int coins = 0;
    };
    Line lines[3];

    const Line& Of(EarningSource source) const { return lines[static_cast<int>(source)]; }
    int Total() const {
        int total = 0;
        for (const Line& l : lines) total = Engine::Math::SaturatingAdd(total, l.coins);
        return total;
    }
};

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
        _earnings = RunEarnings();
    }
    // Paid for `run`, counted as earned there by `source`.
    void AddForRun(int run, int value, EarningSource source) {
        if (_abandoned.count(run)) return;
        const int before = _storage.Money.Value();
        Add(value);
        if (run != _run) return;
        _runEarned += _storage.Money.Value() - before;
        RunEarnings::Line& line = _earnings.lines[static_cast<int>(source)];
        ++line.count;
        line.coins = Engine::Math::SaturatingAdd(line.coins, value);
    }
    // What the current run has earned on the track so far, by what paid it.
    const RunEarnings& EarnedThisRun() const { return _earnings; }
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
    RunEarnings _earnings;
    std::set<int> _abandoned;
};

}  // namespace Varnik
