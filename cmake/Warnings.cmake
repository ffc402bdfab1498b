# Warning and sanitizer flags shared by every target of the project.
add_library(dodgeball_flags INTERFACE)
target_compile_features(dodgeball_flags INTERFACE cxx_std_20)
target_compile_options(dodgeball_flags INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(DODGEBALL_SANITIZE)
    target_compile_options(dodgeball_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
    target_link_options(dodgeball_flags INTERFACE -fsanitize=address,undefined)
endif()
if(DODGEBALL_FUZZ)
    # Everything the fuzz harnesses run is instrumented for libFuzzer's coverage and checked by both sanitizers;
    # the harness programs alone link libFuzzer's driver (fuzz/CMakeLists.txt).
    # clang 14 cannot assemble coroutines with the function-type check (-fsanitize=function) on: it is left out.
    target_compile_options(dodgeball_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fno-sanitize=function -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
    target_link_options(dodgeball_flags INTERFACE -fsanitize=address,undefined)
endif()
