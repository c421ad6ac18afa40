#pragma once
#include <algorithm>
#include <cmath>

#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/HeadlessWorld.h"

namespace Varnik::Testing {

// Holds a finger down and drags it sideways so the tube lines up with the next paste strip ahead,
// as a player does. One call per frame, before the frame runs.
class StripSteering {
public:
    StripSteering(HeadlessWorld& world, float trackWidth, float gain) : _world(world), _width(trackWidth), _gain(gain) {}

    void Frame() {
        if (!_pressed) {
            _world.input.Press({_fingerX, 300});
            _pressed = true;
            return;
        }
        auto& character = *_world.Resolve<CharacterContainerService>().Character();
        float z = character.GetTransform().Position().z;
        float targetX = 0;
        float best = 1e9f;
        for (auto& root : Engine::Current<Engine::Scene>::Ref().Roots())
            for (auto* strip : root->GetComponentsInChildren<ToothPasteProps>()) {
                Engine::Vector3 p = strip->GetTransform().Position();
                float ahead = p.z + 4 - z;  // a strip is worth steering for until its far end
                if (ahead > 0 && ahead < best) {
                    best = ahead;
                    targetX = p.x;
                }
            }
        float want = std::clamp(targetX / _width, -1.0f, 1.0f) - character.Agent()->Horizontal();
        float pixels = std::clamp(want / _gain * 720.0f, -25.0f, 25.0f);
        if (std::abs(pixels) < 0.5f) {
            _world.input.Wait();
            return;
        }
        _fingerX += pixels;
        _world.input.Drag({_fingerX, 300});
    }

    void Release() {
        if (_pressed) _world.input.Release();
        _pressed = false;
    }

private:
    HeadlessWorld& _world;
    float _width, _gain;
    bool _pressed = false;
    float _fingerX = 360;
};

}  // namespace Varnik::Testing
