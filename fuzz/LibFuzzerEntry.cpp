// The libFuzzer entry of one harness (FUZZ_HARNESS names it; the fuzz preset builds one program per harness).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Harness* harness = [] {
        const fuzz::Harness* h = fuzz::FindHarness(FUZZ_HARNESS);
        if (h == nullptr) {
            std::fprintf(stderr, "fuzz: no harness named %s\n", FUZZ_HARNESS);
            std::abort();
        }
        return h;
    }();
    harness->run(fuzz::Input(data, size));
    return 0;
}
