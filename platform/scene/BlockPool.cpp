#include "platform/scene/BlockPool.h"

#include <cstdint>
#include <new>
#include <vector>

namespace Engine {

namespace {

constexpr size_t SlabBytes = 64 * 1024;  // slabs are aligned to their size: a block finds its slab

struct FreeSlot {
    FreeSlot* next;
};

struct Slab {
    uint32_t index;  // in its class's slab list
    uint32_t used = 0;
    size_t bump;  // offset of the first never-used block
    FreeSlot* free = nullptr;
};

constexpr size_t HeaderBytes = (sizeof(Slab) + BlockPool::Granule - 1) / BlockPool::Granule * BlockPool::Granule;

struct SizeClass {
    std::vector<Slab*> slabs;
    size_t cursor = 0;  // slabs before it are full
    size_t block = 0;
};

SizeClass& ClassFor(size_t size) {
    // Never destroyed: blocks may be freed by static destructors after this file's would run.
    static auto* classes = new SizeClass[BlockPool::MaxBlock / BlockPool::Granule + 1];
    size_t index = (size + BlockPool::Granule - 1) / BlockPool::Granule;
    SizeClass& c = classes[index];
    c.block = index * BlockPool::Granule;
    return c;
}

bool HasRoom(const Slab& s, size_t block) { return s.free || s.bump + block <= SlabBytes; }

Slab* NewSlab(SizeClass& c) {
    void* memory = ::operator new(SlabBytes, std::align_val_t(SlabBytes));
    auto* slab = new (memory) Slab{static_cast<uint32_t>(c.slabs.size()), 0, HeaderBytes, nullptr};
    c.slabs.push_back(slab);
    return slab;
}

}  // namespace

void* BlockPool::Allocate(size_t size) {
    if (size == 0) size = 1;
    if (size > MaxBlock) return ::operator new(size);
    SizeClass& c = ClassFor(size);
    while (c.cursor < c.slabs.size() && !HasRoom(*c.slabs[c.cursor], c.block)) ++c.cursor;
    Slab* slab = c.cursor < c.slabs.size() ? c.slabs[c.cursor] : NewSlab(c);
    ++slab->used;
    // Fresh blocks first: they continue the slab in address order.
    if (slab->bump + c.block <= SlabBytes) {
        void* p = reinterpret_cast<unsigned char*>(slab) + slab->bump;
        slab->bump += c.block;
        return p;
    }
    FreeSlot* slot = slab->free;
    slab->free = slot->next;
    return slot;
}

void BlockPool::Free(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > MaxBlock) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = ClassFor(size);
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{SlabBytes} - 1));
    if (--slab->used == 0) {
        // Empty: start over from the beginning, in address order.
        slab->bump = HeaderBytes;
        slab->free = nullptr;
    } else {
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = slab->free;
        slab->free = slot;
    }
    if (slab->index < c.cursor) c.cursor = slab->index;
}

}  // namespace Engine
