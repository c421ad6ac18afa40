#pragma once
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/scene/Object.h"

namespace Oskel {

// Fills the container while the scene is composed, in the scene's hierarchy order: it binds the
// scene's objects and declares services; the container makes those once every installer has run.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Engine::DI::Container& container) = 0;
    // Runs once every installer has bound its part: fills what services receive by field.
    virtual void InjectFields(const Engine::DI::Container&) {}
};

// A scene component that receives bound services after composition, before its own Awake.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(const Engine::DI::Container& container) = 0;
};

// A scene reference that an installer cannot do without: a missing one stops the composition.
template <class T>
T& RequiredField(const Engine::Ref<T>& ref, const char* owner, const char* field) {
    if (!ref) throw Engine::InvalidOperationException(std::string(owner) + ": " + field + " is not set");
    return *ref;
}

}  // namespace Oskel
