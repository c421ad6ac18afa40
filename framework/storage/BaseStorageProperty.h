#pragma once
#include <optional>
#include <string>

#include "framework/storage/IStorageProperty.h"
#include "platform/core/Current.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Fields.h"
#include "platform/store/KeyValueStore.h"

namespace Oskel {

// A reactive value read once from Current<IKeyValueStore> when its service loads and written
// back on every write. Until loaded, Value reads the default of T although _value already holds
// the scene's default; loading and every write notify the subscribers, even with an equal value.
template <class T>
class BaseStorageProperty : public IStorageProperty,
                            public Engine::Rx::IReactiveProperty<T>,
                            public Engine::Serializable {
public:
    // `value` and `isDebug` are the scene's defaults, for properties built in code.
    explicit BaseStorageProperty(T value = T{}, bool isDebug = false) : _value(std::move(value)), _isDebug(isDebug) {}
    BaseStorageProperty(const BaseStorageProperty&) = delete;
    BaseStorageProperty& operator=(const BaseStorageProperty&) = delete;

    void LoadProperty(const std::string& propertyName) override {
        _propertyName = propertyName;
        T value = _isDebug ? _value : Load(_value);
        _value = value;
        _subject.OnNext(_value);
    }

    T Value() const override { return _subject.Value(); }

    // Subscribers run before the store is written.
    void SetValue(const T& value) override {
        _value = value;
        _subject.OnNext(_value);
        SaveInternal();
    }

    bool HasValue() const override { return true; }

    Engine::Rx::DisposablePtr Subscribe(Engine::Rx::Observer<T> observer) override {
        return _subject.Subscribe(std::move(observer));
    }

    // The persisted key; empty until loaded.
    const std::optional<std::string>& PropertyName() const { return _propertyName; }

    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _value, _isDebug); }

protected:
    // The stored entry under PropertyName, or `defaultValue` when there is none.
    virtual T Load(T defaultValue) = 0;
    virtual void Save(T value) = 0;

    // Debug mode never touches the store. Nor does a write before loading: there is no key yet,
    // and the load would replace the value anyway.
    void SaveInternal() {
        if (_isDebug || !_propertyName) return;
        Save(_value);
    }

    const std::string& Key() const { return *_propertyName; }
    static Engine::IKeyValueStore& Store() { return Engine::Current<Engine::IKeyValueStore>::Ref(); }

    T _value;
    bool _isDebug;
    std::optional<std::string> _propertyName;
    Engine::Rx::BehaviorSubject<T> _subject{T{}};
};

}  // namespace Oskel
