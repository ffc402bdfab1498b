#pragma once

// Counting replacements of the heap allocation functions, shared by the test programs that count allocations
// (through tests/support/CountingAllocatorDefinitions.h) and the benchmark programs (through
// bench/CountingAllocator.h). Include it in exactly one source file of a program.
//
// Outside the sanitizers every call of malloc, calloc, realloc and the aligned allocators counts (which is where
// operator new ends up too), so that Bullet, Recast and Detour, which allocate with malloc, count as well as our
// own code: the C allocation functions are replaced by ones that forward to the C library's own entry points,
// which glibc lets a program do. Under the sanitizers they own malloc, so there only operator new counts. Every
// plain and nothrow form of operator new and delete is replaced, so whatever allocates through one frees through
// its partner here (the aligned forms stay the library's own pair).

#include <atomic>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
#include <execinfo.h>
#include <unistd.h>
#endif

namespace counting {

/// Heap allocations made since the program started (malloc and its kin; operator new alone under sanitizers).
inline std::atomic<long long> allocations{0};

/// True when C allocations are counted too, not only operator new.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountsMalloc = false;
#else
inline constexpr bool kCountsMalloc = true;
#endif

/// While true, every counted allocation writes its call stack to standard error (to find the one that should
/// not be there; symbols need -rdynamic or addr2line).
inline bool traceAllocations = false;

/// Counts one allocation (and traces it when asked).
inline void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
#if !defined(__SANITIZE_ADDRESS__)
    static thread_local bool inside = false;
    if (!traceAllocations || inside)
        return;
    inside = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    static const char kEnd[] = "--\n";
    (void)!write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
    inside = false;
#endif
}

/// What every operator new does: counts where malloc does not, and never asks for zero bytes.
inline void* Allocate(std::size_t size) noexcept {
    if (!kCountsMalloc)
        Counted();
    return std::malloc(size != 0 ? size : 1);
}

}  // namespace counting

#if !defined(__SANITIZE_ADDRESS__)

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    counting::Counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    counting::Counted();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    counting::Counted();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    counting::Counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return 22;  // EINVAL
    void* p = memalign(alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void* valloc(std::size_t size) {
    counting::Counted();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
    counting::Counted();
    return __libc_pvalloc(size);
}

void free(void* p) {
    __libc_free(p);
}
}

#endif

void* operator new(std::size_t size) {
    if (void* p = counting::Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counting::Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counting::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counting::Allocate(size);
}

// g++ sees malloc inside operator new and free inside operator delete once both are inlined, and takes the
// pair for a mismatch; they are matched here by construction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
