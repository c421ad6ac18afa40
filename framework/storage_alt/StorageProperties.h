/*
 * Gives each value type its own reactive property and the two hooks that move its value to and
 * from the store. The base drives them: its Load sets the key and puts the result of
 * LoadPropertyValue into Property(), while its SetValue changes Property() first, so
 * SavePropertyValue finds the new value in _property. Both hooks call Key(), which dereferences an
 * optional, so they may run only once the key is set.
 */
#pragma once
#include <string>

#include "framework/storage_alt/BaseStorageProperty.h"

namespace Oskelstore {

class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    explicit StoragePropertyInt(int value = 0) : _property(value) {}

protected:
    // Returned by reference, so the base's reads, writes and subscriptions all act on this one
    // member.
    Engine::Rx::ReactiveProperty<int>& Property() override { return _property; }
    // The fallback is the current value: if the scene set 5 and there is no entry, 5 is set again,
    // which is no change for subscribers.
    int LoadPropertyValue() override { return Store().GetInt(Key(), _property.Value()); }
    void SavePropertyValue() override { Store().SetInt(Key(), _property.Value()); }

private:
    Engine::Rx::ReactiveProperty<int> _property;
};

// Kept as an integer entry 1 or 0; only a positive entry reads as true, so a stored -1 is false.
class StoragePropertyBool final : public BaseStorageProperty<bool> {
public:
    explicit StoragePropertyBool(bool value = false) : _property(value) {}

protected:
    Engine::Rx::ReactiveProperty<bool>& Property() override { return _property; }
    // A current value of true goes in as 1 and passes the > 0 test, so a missing entry leaves it
    // true.
    bool LoadPropertyValue() override { return Store().GetInt(Key(), _property.Value() ? 1 : 0) > 0; }
    void SavePropertyValue() override { Store().SetInt(Key(), _property.Value() ? 1 : 0); }

private:
    Engine::Rx::ReactiveProperty<bool> _property;
};

class StoragePropertyFloat final : public BaseStorageProperty<float> {
public:
    explicit StoragePropertyFloat(float value = 0.0f) : _property(value) {}

protected:
    Engine::Rx::ReactiveProperty<float>& Property() override { return _property; }
    float LoadPropertyValue() override { return Store().GetFloat(Key(), _property.Value()); }
    void SavePropertyValue() override { Store().SetFloat(Key(), _property.Value()); }

private:
    Engine::Rx::ReactiveProperty<float> _property;
};

class StoragePropertyString final : public BaseStorageProperty<std::string> {
public:
    explicit StoragePropertyString(std::string value = {}) : _property(std::move(value)) {}

protected:
    Engine::Rx::ReactiveProperty<std::string>& Property() override { return _property; }
    std::string LoadPropertyValue() override { return Store().GetString(Key(), _property.Value()); }
    void SavePropertyValue() override { Store().SetString(Key(), _property.Value()); }

private:
    Engine::Rx::ReactiveProperty<std::string> _property;
};

}  // namespace Oskelstore
