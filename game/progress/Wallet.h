#pragma once
#include "game/progress/StorageService.h"
#include "platform/core/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// What paid money on the track.
enum class EarningSource { CleanedTooth, ShotTooth, FinalTooth };

// The money a level has earned so far on the track, by what paid it.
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
    // Money earned on the track: added, and counted for the level being played.
    void Earn(int value, EarningSource source) {
        Add(value);
        RunEarnings& run = Current();
        RunEarnings::Line& line = run.lines[static_cast<int>(source)];
        ++line.count;
        line.coins = Engine::Math::SaturatingAdd(line.coins, value);
    }
    // What the level of the stored index has earned on the track so far (nothing once the index
    // moves on).
    const RunEarnings& EarnedThisLevel() { return Current(); }
    bool HasEnough(int value) const { return _storage.Money.Value() >= value; }
    // Callers check HasEnough first; an overdraft still never leaves negative money.
    void Withdraw(int value) { Set(Engine::Math::SaturatingSub(_storage.Money.Value(), value)); }

private:
    RunEarnings& Current() {
        if (_earningsLevel != _storage.LevelIndex.Value()) {
            _earnings = RunEarnings();
            _earningsLevel = _storage.LevelIndex.Value();
        }
        return _earnings;
    }
    void Set(int money) { _storage.Money.SetValue(money < 0 ? 0 : money); }

    StorageService& _storage;
    RunEarnings _earnings;
    int _earningsLevel = -1;
};

}  // namespace Varnik
