#pragma once

#include <cstddef>

namespace test {

/// Number of calls to the global operator new so far in this test program. Only programs that include
/// tests/support/CountingAllocatorDefinitions.h (in exactly one of their files) count; the others keep the
/// library's allocation functions.
std::size_t AllocationCount();

}  // namespace test
