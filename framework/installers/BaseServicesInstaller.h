#pragma once
#include <string_view>

#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Oskel {

// An installer that binds scene objects it names as fields, each under its declared type. The
// concrete class lists its fields once, in `template <class V> void Each(V& v)` with
// `ENGINE_FIELDS(v, _a, _b)`: the same list reads them from data and binds them, in its order.
template <class Derived>
class BaseServicesInstaller : public Engine::Component, public IInstaller {
public:
    void InstallBindings(Engine::DI::Container& container) override {
        Binder binder{container, static_cast<Derived&>(*this).InstallerName()};
        static_cast<Derived&>(*this).Each(binder);
    }
    void Fields(Engine::FieldVisitor& v) override { static_cast<Derived&>(*this).Each(v); }

protected:
    struct Binder {
        Engine::DI::Container& container;
        const char* owner;

        template <class T>
        void Field(std::string_view field, const Engine::Ref<T>& value) {
            container.Bind<T>(RequiredField(value, owner, std::string(field).c_str()));
        }
    };
};

}  // namespace Oskel
