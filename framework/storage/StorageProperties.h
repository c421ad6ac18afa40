/*
 * Binds typed properties to the store's integer, float and string entries. Each class overrides a
 * pair: Load reads the entry under Key() and hands the store the given default, and Save writes
 * under the same key, so both must use the same kind of entry.
 */
#pragma once
#include <string>

#include "framework/storage/BaseStorageProperty.h"

namespace Oskel {

// A bool is kept as an integer entry: 1 or 0, and any non-zero entry reads as true.
class StoragePropertyBool final : public BaseStorageProperty<bool> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    // The default is turned into 1 or 0 so that it goes through the same non-zero test as a stored
    // entry.
    bool Load(bool defaultValue) override { return Store().GetInt(Key(), defaultValue ? 1 : 0) != 0; }
    void Save(bool value) override { Store().SetInt(Key(), value ? 1 : 0); }
};

// Passes integers through unchanged, negatives included.
class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    int Load(int defaultValue) override { return Store().GetInt(Key(), defaultValue); }
    void Save(int value) override { Store().SetInt(Key(), value); }
};

// A count the player has earned (levels, money): never negative, whatever a hand-edited save holds.
class StoragePropertyCount final : public BaseStorageProperty<int> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    int Load(int defaultValue) override {
        int value = Store().GetInt(Key(), defaultValue);
        // The clamp covers the default too: with no entry, a default of -5 gives 0. Reading a
        // stored -3 returns 0 but does not rewrite the entry.
        return value < 0 ? 0 : value;
    }
    void Save(int value) override { Store().SetInt(Key(), value); }
};

class StoragePropertyFloat final : public BaseStorageProperty<float> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    float Load(float defaultValue) override { return Store().GetFloat(Key(), defaultValue); }
    void Save(float value) override { Store().SetFloat(Key(), value); }
};

class StoragePropertyString final : public BaseStorageProperty<std::string> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    std::string Load(std::string defaultValue) override { return Store().GetString(Key(), defaultValue); }
    void Save(std::string value) override { Store().SetString(Key(), value); }
};

}  // namespace Oskel
