#pragma once
#include "platform/assets/Asset.h"
#include "platform/di/Container.h"

namespace Oskel {

// A configuration asset that can bind itself under the class it actually has (and the listed
// interfaces), never under a base class.
class IConfigAsset {
public:
    virtual ~IConfigAsset() = default;
    virtual void BindTo(Engine::DI::Container& container) = 0;
};

template <class Self, class... Interfaces>
class ConfigAsset : public Engine::Asset, public IConfigAsset {
public:
    void BindTo(Engine::DI::Container& container) override {
        container.Bind<Self, Interfaces...>(static_cast<Self&>(*this));
    }
};

}  // namespace Oskel
