#pragma once

// Private to engine/physics: the allocator Bullet gets for everything it allocates.

#include <cstddef>

namespace engine {

/// Recycles Bullet's memory by block size instead of handing it back to the C library.
///
/// A body whose filtering changes (a ball picked up, a pair of colliders ignored) leaves the Bullet world and
/// comes back as a fresh btRigidBody with a fresh broadphase proxy and tree node; with the C library's heap that
/// is an allocation in the middle of a match. The pool keeps freed blocks on a free list per size class and hands
/// them out again, so a match in its steady state allocates nothing once every size has been seen. It is
/// installed before main runs (before Bullet allocates anything) and stays for the life of the process; blocks
/// above the largest class go to the C library as before. Under the address sanitizer it is not installed, so
/// the sanitizer keeps watching Bullet's memory.
class BulletPool {
public:
    /// True when Bullet allocates through the pool in this process.
    static bool Installed();
    /// Blocks the pool has taken from the C library so far (for tests and benchmarks).
    static std::size_t BlocksMade();
};

}  // namespace engine
