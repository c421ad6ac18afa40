#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/storage_alt/IStorageProperty.h"
#include "platform/core/Current.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Fields.h"
#include "platform/store/KeyValueStore.h"

namespace Oskelstore {

// A persisted value around a reactive property that the scene stores: before loading, Value is
// the scene's default; loading and writes tell subscribers only about real changes, while a write
// still reaches Current<IKeyValueStore> every time.
template <class T>
class BaseStorageProperty : public Engine::Rx::IReactiveProperty<T>,
                            public IStorageProperty,
                            public Engine::Serializable {
public:
    BaseStorageProperty() = default;
    BaseStorageProperty(const BaseStorageProperty&) = delete;
    BaseStorageProperty& operator=(const BaseStorageProperty&) = delete;

    T Value() const override { return Property().Value(); }

    void SetValue(const T& value) override {
        Property().SetValue(value);
        // Saved even when unchanged; a write before loading has no key and stays in memory.
        if (!_debug && PropertyName) SavePropertyValue();
    }

    bool HasValue() const override { return true; }

    Engine::Rx::DisposablePtr Subscribe(Engine::Rx::Observer<T> observer) override {
        return Property().Subscribe(std::move(observer));
    }

    void Load(const std::string& propertyName) override {
        PropertyName = KeyOf(propertyName);
        if (_debug) return;
        Property().SetValue(LoadPropertyValue());
    }

    bool IsDebug() const { return _debug; }
    void SetDebug(bool debug) { _debug = debug; }

    // Upper case by fixed ASCII rules, so a key is the same whatever the device's locale.
    static std::string KeyOf(std::string_view name) {
        std::string key(name);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return key;
    }

    // Scene data: {"_debug": false, "_property": <default value>}.
    void Fields(Engine::FieldVisitor& v) override {
        ENGINE_FIELDS(v, _debug);
        v.Value(
            "_property", [this](const nlohmann::json& j) { Property().SetValue(j.get<T>()); },
            [this]() { return nlohmann::json(Property().Value()); });
    }

    // The persisted key; unset until loaded.
    std::optional<std::string> PropertyName;

protected:
    virtual Engine::Rx::ReactiveProperty<T>& Property() = 0;
    const Engine::Rx::ReactiveProperty<T>& Property() const {
        return const_cast<BaseStorageProperty*>(this)->Property();
    }
    // The stored entry under the key, or the current value when there is none.
    virtual T LoadPropertyValue() = 0;
    // Writes the current value under the key.
    virtual void SavePropertyValue() = 0;

    const std::string& Key() const { return *PropertyName; }
    static Engine::IKeyValueStore& Store() { return Engine::Current<Engine::IKeyValueStore>::Ref(); }

private:
    bool _debug = false;
};

}  // namespace Oskelstore
