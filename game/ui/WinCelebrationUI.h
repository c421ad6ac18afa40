#pragma once
#include <random>
#include <vector>

#include "framework/installers/Installer.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace Varnik {

class GameSoundsService;
class Wallet;
class WinscreenUI;

// The party around the win screen: confetti rains while it shows, and once the reward is taken
// coins fly from the reward to the money display, which counts up as they land. The screen's own
// timing and the payment are untouched: the wallet is paid when the button is pressed, and the
// count only catches the display up with it.
class WinCelebrationUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<WinscreenUI> _winscreen;
    Engine::Ref<Engine::RectTransform> _rewardIcon;  // where the coins start
    Engine::Ref<Engine::RectTransform> _moneyIcon;   // where they land
    Engine::Ref<Engine::UI::Text> _moneyText;        // the display that counts up
    // Where the confetti falls: a layer of the win screen behind its texts and its button (this
    // object, over everything, when unset).
    Engine::Ref<Engine::RectTransform> _confettiLayer;
    int _confettiCount = 70;
    float _confettiSize = 22.0f;  // canvas units
    int _coinCount = 10;
    float _coinSize = 56.0f;
    float _coinFlight = 0.7f;    // seconds each
    float _coinStagger = 0.07f;  // seconds between two coins

    void Inject(const Engine::DI::Container& container) override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void Fields(Engine::FieldVisitor& v) override;

    int ConfettiCount() const { return static_cast<int>(_confetti.size()); }
    int CoinsInFlight() const { return static_cast<int>(_coins.size()); }

private:
    struct Piece {
        Engine::Ref<Engine::GameObject> object;
        Engine::Vector2 position, velocity;
        float sway, phase;
        float spin, angle;  // degrees a second, degrees
    };
    struct Coin {
        Engine::Ref<Engine::GameObject> object;
        float start;  // seconds after the reward was taken
    };

    void Rain();
    void PayOut();
    Engine::GameObject* Spawn(const char* name, const char* sprite, Engine::Vector2 size, Engine::UI::Color color,
                              Engine::GameObject* parent = nullptr);
    void Clear();

    Wallet* _wallet = nullptr;
    GameSoundsService* _sounds = nullptr;
    bool _wasShown = false;
    int _moneyBefore = 0;
    Engine::Vector3 _from{0.0f};
    float _clock = 0.0f;
    int _landed = 0;
    int _moneyAfter = 0;
    std::vector<Piece> _confetti;
    std::vector<Coin> _coins;
    std::minstd_rand _random{7};  // its own: the game's random draws stay as they are
};

}  // namespace Varnik
