#pragma once

#include <cstddef>

namespace test {

/// Heap allocations so far in this test program: calls of malloc and its kin (which operator new uses), or of
/// operator new alone under the sanitizers. Only programs that include
/// tests/support/CountingAllocatorDefinitions.h (in exactly one of their files) count; the others keep the
/// library's allocation functions.
std::size_t AllocationCount();

}  // namespace test
