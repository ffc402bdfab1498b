// The software GL driver (Mesa's llvmpipe) keeps a few allocations of its code generator until the process
// ends; they are not ours, and the sanitizer build would otherwise fail every test that opens a window on them.
// The driver is also unloaded when its window closes, which leaves its stacks without a module name, so in the
// sanitizer build the test programs never unload a library (see dlclose below) and the suppressions can name it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n";
}

#if defined(__SANITIZE_ADDRESS__)
// Test programs only: a library stays mapped until exit, so the leak report can still say whose memory it is.
extern "C" int dlclose(void*) {
    return 0;
}
#endif
