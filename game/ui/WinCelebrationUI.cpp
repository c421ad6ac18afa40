/*
 * Drives the confetti and the coins from one per-frame Update, which compares the win screen's
 * visibility with that of the frame before. When the screen appears, Rain fills _confetti; while
 * it shows, the balance and the reward's position are sampled; when it goes, Clear empties the
 * confetti and PayOut queues the coins. The flight then works from those last samples. Update has
 * to keep being called after the screen closes, because the coins fly only then.
 */
#include "game/ui/WinCelebrationUI.h"
#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/GameSoundsService.h"
#include "game/progress/Wallet.h"
#include "game/hud/UIPlacement.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace Varnik {

void WinCelebrationUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _winscreen, _rewardIcon, _moneyIcon, _moneyText, _confettiLayer, _confettiCount, _confettiSize,
                  _coinCount, _coinSize, _coinFlight, _coinStagger);
}

void WinCelebrationUI::Inject(const Engine::DI::Container& container) {
    _wallet = container.TryResolve<Wallet>();
    _sounds = container.TryResolve<GameSoundsService>();
}

// A null parent means this component's own object. The image takes no raycasts, so the decorations
// don't catch presses meant for the button.
Engine::GameObject* WinCelebrationUI::Spawn(const char* name, const char* sprite, Engine::Vector2 size,
                                            Engine::UI::Color color, Engine::GameObject* parent) {
    Engine::GameObject* object = Engine::GameObject::CreateUI(name, parent ? parent : &GetGameObject());
    object->GetRectTransform()->sizeDelta = size;
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return object;
}

// Positions and speeds are in screen pixels but the sway is given in canvas units, hence the
// canvas scale on it. Pieces start between 1.0 and 1.6 screen heights up, so they drift in one
// after another instead of as a single row.
void WinCelebrationUI::Rain() {
    const auto& screen = Engine::UI::Screen::Main();
    const float w = float(screen.Width()), h = float(screen.Height());
    auto* canvas = Engine::UI::Canvas::RootOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    static const Engine::UI::Color palette[] = {{1.0f, 0.35f, 0.45f, 1},
                                                {1.0f, 0.84f, 0.25f, 1},
                                                {0.3f, 0.8f, 1.0f, 1},
                                                {0.45f, 0.95f, 0.45f, 1},
                                                {0.85f, 0.5f, 1.0f, 1}};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Engine::GameObject* layer = _confettiLayer ? &_confettiLayer->GetGameObject() : nullptr;
    for (int i = 0; i < _confettiCount; ++i) {
        // Mostly paper strips, some round dots; each tumbles at its own pace.
        const bool dot = i % 4 == 3;
        // Between 0.7 and 1.3 of the set size: 15.4 to 28.6 units for the default 22.
        const float length = _confettiSize * (0.7f + 0.6f * unit(_random));
        const Engine::Vector2 size =
            dot ? Engine::Vector2(length * 0.6f) : Engine::Vector2(length, length * (0.35f + 0.2f * unit(_random)));
        Engine::GameObject* piece = Spawn("Confetti", dot ? "circle" : "", size, palette[i % 5], layer);
        // In field order: position, velocity (0.18 to 0.32 screen heights a second, downwards),
        // sway, a phase anywhere in a full turn, spin from -270 to 270 degrees a second, and the
        // first angle.
        Piece p{Engine::Ref<Engine::GameObject>(piece),
                {w * unit(_random), h * (1.0f + 0.6f * unit(_random))},
                {0.0f, -h * (0.18f + 0.14f * unit(_random))},
                40.0f * scale * (0.5f + unit(_random)),
                6.28f * unit(_random),
                (unit(_random) - 0.5f) * 540.0f,
                360.0f * unit(_random)};
        _confetti.push_back(p);
    }
}

// Makes all the coins at once but inactive; Update wakes each at its start time. With the defaults
// the tenth starts at 0.63 s and lands at 1.33 s.
void WinCelebrationUI::PayOut() {
    _clock = 0.0f;
    _landed = 0;
    // Read once the screen is gone, so it includes what the button press paid, while _moneyBefore
    // dates from the last frame the screen showed.
    _moneyAfter = _wallet ? _wallet->Money().Value() : _moneyBefore;
    for (int i = 0; i < _coinCount; ++i) {
        Engine::GameObject* coin = Spawn("FlyingCoin", "coin", {_coinSize, _coinSize}, {1.0f, 0.84f, 0.25f, 1.0f});
        coin->SetActive(false);
        _coins.push_back({Engine::Ref<Engine::GameObject>(coin), _coinStagger * float(i)});
    }
}

void WinCelebrationUI::Clear() {
    for (auto& piece : _confetti) Engine::Destroy(piece.object);
    _confetti.clear();
}

void WinCelebrationUI::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    const bool shown = _winscreen && _winscreen->GetGameObject().ActiveInHierarchy();
    if (shown && !_wasShown) Rain();
    if (shown) {
        // Refreshed on every shown frame, so both hold their last values from before the screen
        // closed.
        if (_wallet) _moneyBefore = _wallet->Money().Value();
        if (_rewardIcon) _from = UIPlacement::WorldPositionOf(*_rewardIcon);
    }
    if (!shown && _wasShown) {
        Clear();
        PayOut();
    }
    // Set after both edge checks, so that Rain and PayOut run once per change and not on every
    // frame.
    _wasShown = shown;

    for (auto& piece : _confetti) {
        if (!piece.object) continue;
        piece.position += piece.velocity * dt;
        piece.phase += dt * 4.0f;
        const Engine::Vector3 at(piece.position.x + piece.sway * std::sin(piece.phase), piece.position.y, 0.0f);
        UIPlacement::PlaceAt(*piece.object, at);
        // Tumbles as it falls: it turns in the screen's plane while its width swings through zero
        // and back.
        piece.angle += piece.spin * dt;
        const float flip = std::cos(piece.phase * 1.7f);
        piece.object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, piece.angle});
        piece.object->GetTransform().SetLocalScale({flip, 1.0f, 1.0f});
        // A piece that has left at the bottom goes back above the top, so the same pieces rain for
        // as long as the screen shows. On a screen 1000 high, one at -41 moves to 1059.
        if (piece.position.y < -40.0f) piece.position.y += float(Engine::UI::Screen::Main().Height()) * 1.1f;
    }

    // With no coin in flight the money text is left alone.
    if (_coins.empty()) return;
    _clock += dt;
    const Engine::Vector3 to = _moneyIcon ? UIPlacement::WorldPositionOf(*_moneyIcon) : _from;
    for (auto it = _coins.begin(); it != _coins.end();) {
        const float t = (_clock - it->start) / _coinFlight;
        // A coin whose object is already gone counts as landed too, so the count still reaches its
        // end.
        if (!it->object || t >= 1.0f) {
            if (it->object) Engine::Destroy(it->object);
            it = _coins.erase(it);
            ++_landed;
            if (_sounds) _sounds->Play(GameSound::CoinLanded);
            continue;
        }
        if (t >= 0.0f) {
            it->object->SetActive(true);
            // An arc: out and up first, then into the display.
            const float e = t * t * (3.0f - 2.0f * t);
            // The lift factor 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the arc peaks at
            // 12% of the screen height halfway through the flight.
            const Engine::Vector3 lift(0.0f, float(Engine::UI::Screen::Main().Height()) * 0.12f, 0.0f);
            const Engine::Vector3 p = _from + (to - _from) * e + lift * (4.0f * t * (1.0f - t));
            UIPlacement::PlaceAt(*it->object, p);
        }
        ++it;
    }
    if (_moneyText) {
        // Never above what the wallet holds now: a purchase during the flight is shown at once.
        const int now = _wallet ? _wallet->Money().Value() : _moneyAfter;
        // The share of the gain that has landed: from 100 to 150 with 3 of 10 coins down, 100 + 50
        // * 3 / 10 = 115. Once the last coin is down, the next line shows the wallet's own number
        // instead.
        const int counted = _moneyBefore + (_moneyAfter - _moneyBefore) * _landed / std::max(1, _coinCount);
        _moneyText->text = std::to_string(_coins.empty() ? now : std::min(counted, now));
    }
}

}  // namespace Varnik
