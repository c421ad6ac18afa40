#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Engine {

// Creates objects of a base class by the class name that data files use.
// Registration is explicit (one function per folder), never by static initialisers.
template <class Base>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    void Register(const std::string& name, Factory factory) {
        if (_factories.count(name)) throw InvalidOperationException("Type registered twice: " + name);
        _factories.emplace(name, std::move(factory));
    }
    template <class T>
    void Register(const std::string& name) {
        Register(name, [] { return std::unique_ptr<Base>(std::make_unique<T>()); });
    }
    // Under the class's own name (without its namespace), the name data files write.
    template <class T>
    void Register() {
        Register<T>(ShortTypeName(typeid(T)));
    }

    bool Has(const std::string& name) const { return _factories.count(name) != 0; }
    // Null when the name is unknown.
    std::unique_ptr<Base> Create(const std::string& name) const {
        auto it = _factories.find(name);
        return it == _factories.end() ? nullptr : it->second();
    }
    // The factory itself, for data that keeps creating objects after loading (prefabs); null when unknown.
    const Factory* FindFactory(const std::string& name) const {
        auto it = _factories.find(name);
        return it == _factories.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : _factories) out.push_back(k);
        return out;
    }

private:
    std::map<std::string, Factory> _factories;
};

class Component;
using ComponentRegistry = TypeRegistry<Component>;

}  // namespace Engine
