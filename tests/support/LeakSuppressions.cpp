// The software GL driver (Mesa's llvmpipe) keeps a few allocations of its code generator until the process
// ends; they are not ours, and the sanitizer build would otherwise fail every pixel test on them. The
// driver is also unloaded at exit, which leaves its stacks without a module name, so the window helper keeps
// it loaded (see KeepGlDriverLoaded) and the suppressions can name it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n";
}
