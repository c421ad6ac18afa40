#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Engine {
class GameObject;
}

namespace Varnik {

class ToothPasteProps;

// How many paste strips of a stage the tube has eaten in a row. Eating a strip adds one; a strip
// of the same stage left behind uneaten (the tube is past its end) breaks the row, so the next
// strip starts again at one. Only the stage of the strip just eaten is looked at: a row does not
// carry over into another stage.
class PickupStreak {
public:
    // The row's length with `strip` eaten by a tube at `tubePosition`; a strip eaten before
    // (the tube left it and came back) leaves the row as it is.
    int Eat(ToothPasteProps& strip, const Engine::Vector3& tubePosition);
    void Reset();
    int Length() const { return _length; }

private:
    bool Seen(const ToothPasteProps& strip) const;

    std::vector<Engine::Ref<ToothPasteProps>> _seen;  // eaten or missed
    Engine::Ref<Engine::GameObject> _stage;
    int _length = 0;
};

}  // namespace Varnik
