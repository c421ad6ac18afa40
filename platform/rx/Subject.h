#pragma once
#include "platform/rx/Observable.h"

namespace Engine::Rx {

// Push stream: OnNext reaches the subscribers present at that moment.
template <class T>
class Subject : public IObservable<T> {
public:
    Subject() : _observers(std::make_shared<detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    DisposablePtr Subscribe(Observer<T> onNext) override {
        if (_completed) return Disposable::Empty();
        return _observers->Add(std::move(onNext));
    }

    void OnNext(const T& value) {
        if (_completed) return;
        auto keep = _observers;  // the subject may be destroyed by a subscriber
        keep->Emit(value);
    }

    void OnCompleted() {
        _completed = true;
        _observers->Clear();
    }

    bool HasObservers() const { return _observers->Count() > 0; }

    // A stream view that keeps the subscriber list alive, not the subject.
    Observable<T> AsObservable() const {
        std::weak_ptr<detail::ObserverList<T>> weak = _observers;
        return Observable<T>([weak](Observer<T> next) -> DisposablePtr {
            if (auto list = weak.lock()) return list->Add(std::move(next));
            return Disposable::Empty();
        });
    }

private:
    std::shared_ptr<detail::ObserverList<T>> _observers;
    bool _completed = false;
};

// Subject with a current value, replayed to every new subscriber.
template <class T>
class BehaviorSubject : public IObservable<T> {
public:
    explicit BehaviorSubject(T initial = T{}) : _value(std::move(initial)) {}

    DisposablePtr Subscribe(Observer<T> onNext) override {
        onNext(_value);
        return _subject.Subscribe(std::move(onNext));
    }

    void OnNext(const T& value) {
        _value = value;
        _subject.OnNext(_value);
    }

    const T& Value() const { return _value; }

private:
    T _value;
    Subject<T> _subject;
};

// Executes with a value; subscribers run synchronously.
template <class T = Unit>
class ReactiveCommand : public IObservable<T> {
public:
    DisposablePtr Subscribe(Observer<T> onNext) override { return _subject.Subscribe(std::move(onNext)); }
    void Execute(const T& value = T{}) {
        if (CanExecute) _subject.OnNext(value);
    }
    bool CanExecute = true;

private:
    Subject<T> _subject;
};

}  // namespace Engine::Rx
