#pragma once
#include <cstddef>
#include <memory>

namespace Engine {

// Small fixed-size blocks carved from slabs, one set of slabs per size class. A frame walks
// thousands of objects, components, tweens and life tokens; blocks handed out one after another
// lie side by side, so such a walk stays on few pages and cache lines instead of hopping through
// a heap where every object lies between its neighbours' allocations. A slab whose blocks are
// all freed starts over from its beginning, so the next level is laid out in order again rather
// than in the scrambled order in which the previous one was freed. Slabs are kept for reuse.
// Only the main thread makes scene objects, so there is no locking.
class BlockPool {
public:
    static constexpr size_t Granule = 16;  // every block is aligned for any ordinary type
    static constexpr size_t MaxBlock = 1024;

    // Blocks larger than MaxBlock go to the global heap.
    static void* Allocate(size_t size);
    // `size` is the one passed to Allocate.
    static void Free(void* p, size_t size) noexcept;
};

// An allocator over BlockPool, for allocate_shared (life tokens, tweens).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace Engine
