#pragma once

#include "tests/support/CountingAllocator.h"

namespace match_test {

/// Heap allocations so far in this test program (malloc counted; operator new alone under the sanitizers).
using test::AllocationCount;

}  // namespace match_test
