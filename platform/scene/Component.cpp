#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _pendingAwake) return;
    Scene& scene = _gameObject->GetScene();
    if (enabled)
        scene.ActivateComponent(this);
    else
        scene.DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && IsAlive();
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop template arguments' namespaces only at the top level: "Varnik::LevelStage" -> "LevelStage".
    auto lt = name.find('<');
    auto head = name.substr(0, lt);
    auto pos = head.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace Engine
