#pragma once
#include "platform/rx/Subject.h"

namespace Engine::Rx {

// Current value plus change stream; the current value is replayed to a new subscriber.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual T Value() const = 0;
    virtual bool HasValue() const { return true; }
};

template <class T>
class IReactiveProperty : public IReadOnlyReactiveProperty<T> {
public:
    virtual void SetValue(const T& value) = 0;
};

// Notifies only when the value changes.
template <class T>
class ReactiveProperty : public IReactiveProperty<T> {
public:
    explicit ReactiveProperty(T initial = T{}) : _value(std::move(initial)) {}

    T Value() const override { return _value; }
    const T& Get() const { return _value; }
    void SetValue(const T& value) override {
        if (_value == value) return;
        _value = value;
        _subject.OnNext(_value);
    }
    // Sets and notifies even when equal.
    void SetValueAndForceNotify(const T& value) {
        _value = value;
        _subject.OnNext(_value);
    }

    DisposablePtr Subscribe(Observer<T> onNext) override {
        onNext(_value);
        return _subject.Subscribe(std::move(onNext));
    }

    // Only the changes, without the replay.
    Observable<T> Changes() const { return _subject.AsObservable(); }

private:
    T _value;
    Subject<T> _subject;
};

// A read-only property derived from another by a selector; it follows its source.
template <class T>
class SelectedProperty final : public IReadOnlyReactiveProperty<T> {
public:
    SelectedProperty(std::function<T()> current, Observable<T> stream)
        : _current(std::move(current)), _stream(std::move(stream)) {}
    T Value() const override { return _current(); }
    DisposablePtr Subscribe(Observer<T> onNext) override { return _stream.Subscribe(std::move(onNext)); }

private:
    std::function<T()> _current;
    Observable<T> _stream;
};

template <class T, class F>
auto Select(IReadOnlyReactiveProperty<T>& source, F selector)
    -> std::shared_ptr<SelectedProperty<std::decay_t<std::invoke_result_t<F, const T&>>>> {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    auto* src = &source;
    return std::make_shared<SelectedProperty<U>>([src, selector] { return selector(src->Value()); },
                                                 AsObservable<T>(source).Select(selector));
}

}  // namespace Engine::Rx
