#pragma once

#include "tests/support/CountingAllocator.h"

namespace match_test {

/// Number of calls to the global operator new so far in this test program.
using test::AllocationCount;

}  // namespace match_test
