#include "engine/physics/BulletPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {

namespace {

// Every block starts with this header, so a free finds its class (or its C-library base) from the pointer alone.
struct alignas(16) Header {
    void* base;           // what malloc returned, for blocks outside the classes
    std::uint32_t klass;  // size class, or kLarge
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kGranule = 64;
constexpr std::uint32_t kClasses = 32;  // blocks up to 2 KiB with their header
constexpr std::uint32_t kLarge = 0xffffffffu;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::size_t made = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: Bullet may free during static destruction
    return *pool;
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t whole = size + sizeof(Header);
    if (alignment <= 16 && whole <= kGranule * kClasses) {
        const std::uint32_t klass = static_cast<std::uint32_t>((whole - 1) / kGranule);
        Pool& pool = ThePool();
        Header* h = nullptr;
        {
            std::lock_guard<std::mutex> guard(pool.lock);
            if (FreeBlock* b = pool.free[klass]) {
                pool.free[klass] = b->next;
                h = reinterpret_cast<Header*>(b);
            } else {
                ++pool.made;
            }
        }
        if (h == nullptr) {
            h = static_cast<Header*>(std::malloc((klass + 1) * kGranule));
            if (h == nullptr)
                return nullptr;
        }
        h->base = nullptr;
        h->klass = klass;
        return h + 1;
    }
    // Outside the classes: over-allocate for the alignment and keep the base in the header.
    const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
    void* base = std::malloc(size + sizeof(Header) + align);
    if (base == nullptr)
        return nullptr;
    std::uintptr_t user = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
    user = (user + align - 1) & ~(align - 1);
    Header* h = reinterpret_cast<Header*>(user) - 1;
    h->base = base;
    h->klass = kLarge;
    return reinterpret_cast<void*>(user);
}

void Free(void* p) {
    if (p == nullptr)
        return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->klass == kLarge) {
        std::free(h->base);
        return;
    }
    const std::uint32_t klass = h->klass;
    auto* b = reinterpret_cast<FreeBlock*>(h);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    b->next = pool.free[klass];
    pool.free[klass] = b;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kInstall = false;
#else
constexpr bool kInstall = true;
#endif

// Installed while static objects are made, before anything can ask Bullet for memory.
const bool kInstalled = [] {
    if (kInstall) {
        ThePool();
        btAlignedAllocSetCustomAligned(Allocate, Free);
    }
    return kInstall;
}();

}  // namespace

bool BulletPool::Installed() {
    return kInstalled;
}

std::size_t BulletPool::BlocksMade() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    return pool.made;
}

}  // namespace engine
