#pragma once
#include "app/GameSession.h"
#include "platform/core/Math.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Object.h"

#include <vector>

namespace Varnik {
class ToothPasteProps;
class GateProps;
class SawProps;
}  // namespace Varnik

namespace Varnik::App {

// A bot that plays through the real input state, as a player would: on the upgrade screen it buys
// what it can afford, then taps outside the UI to start; while the tube runs it holds a finger down
// and drags toward the next paste strip or the better gate of a pair, around saws; on the win
// screen it taps the button.
class Autoplay {
public:
    // `input` is the session's scripted input source (one per input state).
    Autoplay(GameSession& session, Engine::ScriptedInput& input) : _session(session), _input(input) {}
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // This frame's input; call before each frame.
    void Frame();
    // Lifts the steering finger, if it is down.
    void ReleaseFinger();

private:
    void InMainMenu();
    void InGame();
    void InResult();
    void TapAt(Engine::Vector2 position, int cooldownFrames);
    Engine::Vector2 OpenField();

    GameSession& _session;
    Engine::ScriptedInput& _input;
    int _cooldown = 0;
    bool _fingerDown = false;
    float _fingerX = 0;
    // What the bot steers by, looked up every few frames.
    int _rescan = 0;
    std::vector<Engine::Ref<ToothPasteProps>> _strips;
    std::vector<Engine::Ref<GateProps>> _gates;
    std::vector<Engine::Ref<SawProps>> _saws;
};

}  // namespace Varnik::App
