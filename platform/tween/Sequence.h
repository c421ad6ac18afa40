#pragma once
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace Engine::Tweens {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens and callbacks placed on one timeline. The sequence drives its tweens: each captures its
// start values when the timeline first reaches it. The ease of a sequence bends its whole
// timeline (Linear by default, so the steps keep their own easing).
class Sequence final : public Tween {
public:
    // A new, empty sequence registered with the installed TweenManager.
    static SequencePtr Create();

    Sequence();

    // At the current end of the timeline.
    SequencePtr Append(TweenPtr tween);
    // At the start time of the item added last.
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float time, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(Callback callback);
    SequencePtr InsertCallback(float time, Callback callback);

    // The same set-up as Tween's, returning the sequence so that building can go on.
    SequencePtr SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    SequencePtr SetEase(Ease ease, float overshoot, float period) {
        return Self(Tween::SetEase(ease, overshoot, period));
    }
    SequencePtr SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    SequencePtr SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, loopType));
    }
    SequencePtr SetLink(GameObject& gameObject) { return Self(Tween::SetLink(gameObject)); }
    SequencePtr SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    SequencePtr OnUpdate(Callback callback) { return Self(Tween::OnUpdate(std::move(callback))); }
    SequencePtr OnComplete(Callback callback) { return Self(Tween::OnComplete(std::move(callback))); }
    SequencePtr OnKill(Callback callback) { return Self(Tween::OnKill(std::move(callback))); }

    size_t ItemCount() const { return _items.size(); }

protected:
    void Render(float t, int loopIndex) override;
    void OnKilled() override;

private:
    struct Item {
        float start = 0;
        float span = 0;
        TweenPtr tween;     // or
        Callback callback;  // fired when the timeline passes `start` going forward
    };

    static SequencePtr Self(const TweenPtr& self) { return std::static_pointer_cast<Sequence>(self); }
    SequencePtr Add(float time, TweenPtr tween);
    SequencePtr AddCallback(float time, Callback callback);
    void Grow(float end);

    std::vector<Item> _items;
    float _lastStart = 0;
    float _lastPosition = -1;
    int _lastLoop = -1;
};

}  // namespace Engine::Tweens
