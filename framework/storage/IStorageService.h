#pragma once

namespace Oskel {

class IStorageService {
public:
    virtual ~IStorageService() = default;
    // Loads every property of the service; once per launch.
    virtual void Load() = 0;
};

}  // namespace Oskel
