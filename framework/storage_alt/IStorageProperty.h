#pragma once
#include <string>

namespace Oskelstore {

class IStorageProperty {
public:
    virtual ~IStorageProperty() = default;
    // Gives the property its field name (the property makes the key from it) and reads the store.
    virtual void Load(const std::string& propertyName) = 0;
};

}  // namespace Oskelstore
