#include "tests/support/CountingAllocatorDefinitions.h"
