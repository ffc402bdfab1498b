/*
 * Registers the stream host component with the engine under "tests.kit".
 */
#include "tests/kit/randomuser/RandomUserTestSupport.h"

ENGINE_REGISTER(randomuser_test::StreamHost, "tests.kit") {}
