/*
 * Keeps one map per kind of contact, from a marker class to the observable that serves its
 * handlers. Registering finds or creates the entry for T and subscribes to it; a contact later
 * finds the same entry by its run-time type, and the entry casts the marker back to T for the
 * handlers. Registrations and the connection to the collider are independent, so handlers may
 * register before or after Resetup. Entries are not removed: disposing a registration ends just
 * that subscription.
 */
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/track/ICharacterTrigger.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"

namespace Varnik {

class CharacterContainerService;

// Routes the tube's contacts to the handler services by the marker's exact run-time class: a
// subclass of a registered marker is a different key and is not delivered to the base's handlers.
class CharacterTriggerHandlerService {
public:
    // The common base hides T, so that one map can own observables of different marker classes.
    class ITriggerObservable {
    public:
        virtual ~ITriggerObservable() = default;
        virtual void OnNext(ICharacterTrigger* trigger) = 0;
    };

    template <class T>
    class TriggerObservable final : public ITriggerObservable {
    public:
        TriggerObservable() = default;

        // Only called with a trigger whose exact class is T.
        void OnNext(ICharacterTrigger* trigger) override {
            if (auto* typed = dynamic_cast<T*>(trigger)) _observable.OnNext(typed);
        }
        // The handler gets a reference without a null check, because OnNext publishes only after a
        // successful cast.
        Engine::Rx::DisposablePtr Subscribe(std::function<void(T&)> onNext) {
            return _observable.Subscribe([onNext = std::move(onNext)](T* const& trigger) { onNext(*trigger); });
        }

    private:
        Engine::Rx::Subject<T*> _observable;
    };

    explicit CharacterTriggerHandlerService(CharacterContainerService& characterContainer);
    CharacterTriggerHandlerService(const CharacterTriggerHandlerService&) = delete;
    CharacterTriggerHandlerService& operator=(const CharacterTriggerHandlerService&) = delete;

    template <class T>
    Engine::Rx::DisposablePtr RegisterEnter(std::function<void(T&)> onEnter) {
        return RegisterOn<T>(_enterObservables, std::move(onEnter));
    }
    template <class T>
    Engine::Rx::DisposablePtr RegisterStay(std::function<void(T&)> onEnter) {
        return RegisterOn<T>(_stayObservables, std::move(onEnter));
    }
    template <class T>
    Engine::Rx::DisposablePtr RegisterExit(std::function<void(T&)> onEnter) {
        return RegisterOn<T>(_exitObservables, std::move(onEnter));
    }

    // (Re)connects to the current character's sphere; registrations are kept.
    void Resetup();

private:
    using ObservableMap = std::unordered_map<std::type_index, std::unique_ptr<ITriggerObservable>>;

    // Indexing the map inserts a null pointer for a new class, which the next line fills. The
    // static_cast holds because the key typeid(T) is only ever paired with a TriggerObservable<T>.
    template <class T>
    static TriggerObservable<T>& GetOrCreate(ObservableMap& map) {
        auto& entry = map[std::type_index(typeid(T))];
        if (!entry) entry = std::make_unique<TriggerObservable<T>>();
        return static_cast<TriggerObservable<T>&>(*entry);
    }
    template <class T>
    static Engine::Rx::DisposablePtr RegisterOn(ObservableMap& map, std::function<void(T&)> action) {
        // Route sees nothing but ICharacterTrigger pointers, so a handler for an unrelated class
        // could never be called; this turns that into a compile error.
        static_assert(std::is_base_of_v<ICharacterTrigger, T>, "handlers register for marker classes");
        return GetOrCreate<T>(map).Subscribe(std::move(action));
    }

    // Looks up without inserting, so a marker class that nobody registered for is dropped and
    // leaves the map unchanged.
    static void Route(const ObservableMap& map, ICharacterTrigger* trigger);
    void OnEnterHandler(ICharacterTrigger* trigger) { Route(_enterObservables, trigger); }
    void OnStayHandler(ICharacterTrigger* trigger) { Route(_stayObservables, trigger); }
    void OnExitHandler(ICharacterTrigger* trigger) { Route(_exitObservables, trigger); }

    CharacterContainerService& _characterContainer;
    ObservableMap _enterObservables;
    ObservableMap _stayObservables;
    ObservableMap _exitObservables;
    // Holds the collider subscriptions made by Resetup, not the handlers' registrations, which
    // belong to the callers. Being declared last, it is destroyed before the maps those
    // subscriptions route into.
    Engine::Rx::CompositeDisposable _compositeDisposable;
};

}  // namespace Varnik
