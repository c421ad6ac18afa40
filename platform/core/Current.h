#pragma once
#include <cassert>

namespace Engine {

// The one live instance of a facility (the runtime installs it), like an engine's static API.
template <class T>
class Current {
public:
    static T* Get() { return s_instance; }
    static T& Ref() {
        assert(s_instance && "facility not installed");
        return *s_instance;
    }
    static void Set(T* instance) { s_instance = instance; }

    // Installs an instance for a scope and puts the previous one back afterwards.
    class Scope {
    public:
        explicit Scope(T* instance) : _previous(s_instance) { s_instance = instance; }
        ~Scope() { s_instance = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* _previous;
    };

private:
    static inline T* s_instance = nullptr;
};

}  // namespace Engine
