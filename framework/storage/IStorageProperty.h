#pragma once
#include <string>

namespace Oskel {

class IStorageProperty {
public:
    virtual ~IStorageProperty() = default;
    // Gives the property its persisted key and reads it; called by the storage service only.
    virtual void LoadProperty(const std::string& propertyName) = 0;
};

}  // namespace Oskel
