#pragma once

// Replaces the global allocation functions of one benchmark program to count heap allocations. Include it in
// exactly one source file of a program (each benchmark program is one file).

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

/// Heap allocations made through operator new since the program started.
inline std::atomic<long long> allocations{0};

}  // namespace bench

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

// g++ sees malloc inside operator new and free inside operator delete once both are inlined, and takes the
// pair for a mismatch; they are matched here by construction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
