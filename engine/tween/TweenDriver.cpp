#include "engine/tween/TweenDriver.h"

#include <new>
#include <vector>

namespace engine {
namespace {

// Tweens are made and updated on the main thread only. The list outlives every static object (a tween can
// die in another static's destructor), so it is never destroyed and its blocks stay reachable to the end.
std::vector<void*>& FreeBlocks() {
    static auto* blocks = new std::vector<void*>();
    return *blocks;
}

}  // namespace

void* TweenDriver::operator new(std::size_t size) {
    if (size > kBlockSize)
        return ::operator new(size);
    std::vector<void*>& blocks = FreeBlocks();
    if (blocks.empty())
        return ::operator new(kBlockSize);
    void* block = blocks.back();
    blocks.pop_back();
    return block;
}

void TweenDriver::operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
    if (size > kBlockSize) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& blocks = FreeBlocks();
    try {
        blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        ::operator delete(block);
    }
}

}  // namespace engine
