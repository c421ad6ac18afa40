#pragma once
#include "app/GameSession.h"
#include "platform/core/Math.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Object.h"

#include <vector>

namespace Varnik {
class LevelStage;
class LevelTrack;
class PropsAgent;
}  // namespace Varnik

namespace Varnik::App {

// A bot that plays through the real input state, as a player would: on the upgrade screen it buys
// what it can afford, then taps outside the UI to start; while the tube runs it holds a finger down
// and drags toward what the stage is about (the next paste strip, the better gate of a pair, the
// nearest dirty tooth or unfilled brush to shoot, the dirty teeth of a mouth), around saws; on the
// win screen it taps the button. It reads where things are in track coordinates, so it follows
// bends as a player does.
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

    GameSession& _session;
    Engine::ScriptedInput& _input;
    int _cooldown = 0;
    bool _fingerDown = false;
    float _fingerX = 0;
    // What the bot steers by on the current stage, indexed once when the stage begins: where
    // each thing stands along the track and across it, in track order; things that can move are
    // followed through their own track coordinate.
    enum class Kind { Strip, Gate, Saw, Tooth, Brush, MouthTooth };
    struct Mark {
        Kind kind;
        Engine::Ref<Engine::Component> component;
        Engine::Ref<PropsAgent> agent;
        float along = 0;
        float lateral = 0;
    };
    void Index(LevelStage& stage, LevelTrack& track);
    bool Wanted(const Mark& mark) const;
    Engine::Ref<LevelStage> _indexed;
    std::vector<Mark> _marks;     // standing still, by distance along the track
    std::vector<Mark> _followed;  // on an agent
    size_t _passed = 0;           // the marks before this one are behind the tube
    std::vector<float> _saws;     // the nearest row of saws, this frame
};

}  // namespace Varnik::App
