#pragma once

// Private to engine/render: the only header that brings in OpenGL.

#include <string>

#include <epoxy/gl.h>

namespace engine {

/// Small OpenGL helpers shared by the renderer's passes.
class GlDevice {
public:
    /// Compiles and links a program from GLSL 3.30 sources; 0 with a message naming `what` on failure.
    static GLuint CompileProgram(const char* what, const char* vertexSource, const char* fragmentSource,
                                 std::string& outError);
    /// True when the current context offers at least OpenGL 3.3; otherwise says what it offers.
    static bool CheckVersion(std::string& outError);
    /// A one-line description of the context ("4.5 (Core Profile) Mesa ... | llvmpipe ...").
    static std::string Describe();
};

}  // namespace engine
