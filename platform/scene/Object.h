#pragma once
#include <cstddef>
#include <memory>
#include <new>

#include "platform/scene/BlockPool.h"

namespace Engine {

// Base of scene objects and components: carries the liveness token that weak handles watch.
class Object {
public:
    // Life tokens are pooled: every tween checks its target's each frame, so they are kept packed.
    Object() : _alive(std::allocate_shared<bool>(PoolAllocator<bool>(), true)) {}
    virtual ~Object() { *_alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *_alive; }
    const std::shared_ptr<bool>& LifeToken() const { return _alive; }

    // Called by the owner just before it frees the object.
    void MarkDead() { *_alive = false; }

    // Objects and components come from BlockPool, so that a frame's walk over thousands of them
    // stays on few pages. The destructor is virtual, so delete passes the real size.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { BlockPool::Free(p, size); }
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }
    // Declaring the above hides the global placement form.
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

private:
    std::shared_ptr<bool> _alive;
};

// Weak handle to a scene object or component: reads empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _life = target ? static_cast<const Object*>(target)->LifeToken() : nullptr;
    }

    T* Get() const { return (_life && *_life) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<bool> _life;
};

}  // namespace Engine
