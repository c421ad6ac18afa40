/*
 * Places tweens and callbacks at times on a timeline and plays them by position. The building
 * calls add items and stretch the duration to the latest end. Render then turns progress into
 * seconds, moves the child tweens with SequenceGoto and fires the callbacks passed since the
 * previous Render, which `_lastPosition` and `_lastLoop` remember.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/tween/TweenManager.h"

namespace Engine::Tweens {

Sequence::Sequence() : Tween(0, Ease::Linear) {}

SequencePtr Sequence::Create() { return MakeTween<Sequence>(); }

void Sequence::Grow(float end) {
    if (end > Duration(false)) SetDuration(end);
}

// All checks come before the first change, so a refused tween leaves the sequence as it was. After
// appending spans of 1 s and 2 s, `_lastStart` is 1 and the duration 3, so Join starts at 1 and
// Append at 3.
SequencePtr Sequence::Add(float time, TweenPtr tween) {
    if (!tween) throw InvalidOperationException("Can't add an empty tween to a sequence");
    if (tween.get() == this) throw InvalidOperationException("A sequence can't contain itself");
    if (tween->_inSequence) throw InvalidOperationException("The tween already belongs to a sequence");
    if (tween->_started) throw InvalidOperationException("Only a tween that has not started can join a sequence");
    time = std::max(0.0f, time);
    tween->_inSequence = true;  // the manager lets go of it; this sequence drives it now
    float span = tween->SequenceSpan();
    _items.push_back(Item{time, span, std::move(tween), nullptr});
    _lastStart = time;
    Grow(time + span);
    return Self(shared_from_this());
}

SequencePtr Sequence::AddCallback(float time, Callback callback) {
    time = std::max(0.0f, time);
    _items.push_back(Item{time, 0, nullptr, std::move(callback)});
    _lastStart = time;
    Grow(time);
    return Self(shared_from_this());
}

SequencePtr Sequence::Append(TweenPtr tween) { return Add(Duration(false), std::move(tween)); }
SequencePtr Sequence::Join(TweenPtr tween) { return Add(_lastStart, std::move(tween)); }
SequencePtr Sequence::Insert(float time, TweenPtr tween) { return Add(time, std::move(tween)); }

SequencePtr Sequence::AppendInterval(float seconds) {
    // An interval adds no item and leaves `_lastStart` alone, so a Join after it still lines up
    // with the item before the gap.
    Grow(Duration(false) + std::max(0.0f, seconds));
    return Self(shared_from_this());
}

SequencePtr Sequence::AppendCallback(Callback callback) { return AddCallback(Duration(false), std::move(callback)); }
SequencePtr Sequence::InsertCallback(float time, Callback callback) { return AddCallback(time, std::move(callback)); }

void Sequence::Render(float t, int loopIndex) {
    float position = t * Duration(false);
    if (loopIndex != _lastLoop) {
        if (_lastLoop >= 0 && GetLoopType() != LoopType::Yoyo) {
            // A restarted loop puts every step back to its start, the last one first.
            for (size_t i = _items.size(); i-- > 0;) {
                TweenPtr tween = _items[i].tween;
                if (tween && tween->_started) tween->SequenceGoto(0);
            }
            // Starts are never negative, so -1 lies before all of them and a callback at 0 can
            // fire again in the new loop.
            _lastPosition = -1;
        }
        _lastLoop = loopIndex;
    }
    // Going backward visits the items in reverse. A callback fires when its start is after the
    // last position and at or before the new one, so stopping exactly on it does not fire it
    // twice.
    bool forward = position >= _lastPosition;
    size_t count = _items.size();
    // A callback may kill the sequence, which empties `_items`, so IsActive is checked before each
    // access. Items added meanwhile wait for the next Render.
    for (size_t n = 0; n < count && IsActive(); ++n) {
        size_t i = forward ? n : count - 1 - n;
        const Item& item = _items[i];
        if (item.tween) {
            TweenPtr tween = item.tween;
            // A tween not yet reached is left alone so that it captures its start values on time.
            // A started one is still driven outside its range, clamped to 0 or its span, so a
            // large jump finishes it.
            if (position >= item.start || tween->_started)
                tween->SequenceGoto(std::clamp(position - item.start, 0.0f, item.span));
        } else if (forward && _lastPosition < item.start && item.start <= position && item.callback) {
            // A copy: the callback may add to this sequence and move the items.
            Callback callback = item.callback;
            callback();
        }
    }
    _lastPosition = position;
}

void Sequence::OnKilled() {
    // The items are moved out first, so the loop does not depend on `_items` while the children
    // are killed.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items)
        if (item.tween) item.tween->Kill();
}

}  // namespace Engine::Tweens
