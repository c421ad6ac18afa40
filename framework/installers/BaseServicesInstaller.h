#pragma once
#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Oskel {

// An installer that binds the scene objects its concrete class declares as fields, in declaration
// order, each under its declared type (and the listed interfaces). The concrete class lists its own
// fields in Bindings(); fields of base classes are not bound.
class BaseServicesInstaller : public Engine::Component, public IInstaller {
public:
    void InstallBindings(Engine::DI::Container& container) override {
        Binder binder{container, InstallerName()};
        Bindings(binder);
    }

protected:
    struct Binder {
        Engine::DI::Container& container;

        const char* owner;

        template <class T, class... Interfaces>
        void Bind(const char* field, const Engine::Ref<T>& value) {
            container.Bind<T, Interfaces...>(RequiredField(value, owner, field));
        }
    };
    virtual void Bindings(Binder& binder) = 0;
    virtual const char* InstallerName() const = 0;
};

}  // namespace Oskel
