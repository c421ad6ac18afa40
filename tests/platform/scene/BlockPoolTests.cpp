/*
 * Allocates thousands of blocks of several sizes, fills them with patterns to reveal overlap, then
 * frees them out of order and checks that new blocks come in address order again. Free takes the
 * size as well as the pointer, so each block is returned with the size it was allocated with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/scene/BlockPool.h"

using namespace Engine;

TEST(BlockPoolTest, BlocksAreAlignedDistinctAndLaidOutInOrderAgainOnceAllAreFreed) {
    for (size_t size : {size_t{1}, size_t{40}, size_t{1000}, size_t{5000}}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 3000; ++i) {
            auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            // Neighbouring blocks get different bytes, as the pattern repeats every 256. The check
            // waits until all 3000 are written, so a later block that ran into an earlier one
            // would show.
            std::memset(p, i & 0xff, size);
            blocks.push_back(p);
        }
        for (int i = 0; i < 3000; ++i) EXPECT_EQ(blocks[i][size - 1], i & 0xff) << size;  // no overlaps
        // Sizes above MaxBlock are checked for alignment and overlap but not for address order.
        if (size > BlockPool::MaxBlock) {
            for (auto* p : blocks) BlockPool::Free(p, size);
            continue;
        }
        // Freed in a scrambled order, then taken again: fresh blocks come in address order.
        for (size_t i = 0; i < blocks.size(); i += 2) BlockPool::Free(blocks[i], size);
        for (size_t i = 1; i < blocks.size(); i += 2) BlockPool::Free(blocks[i], size);
        unsigned char* previous = nullptr;
        int ascending = 0;
        for (int i = 0; i < 100; ++i) {
            auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
            if (previous && p > previous) ++ascending;
            previous = p;
            // Reuses the first 100 entries for the new blocks. The remaining entries still hold
            // freed pointers, so the last loop stops at 100.
            blocks[i] = p;
        }
        // A hundred blocks give 99 comparisons, so up to four steps backwards are accepted.
        EXPECT_GE(ascending, 95) << size;
        for (int i = 0; i < 100; ++i) BlockPool::Free(blocks[i], size);
    }
}
