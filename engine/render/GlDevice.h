#pragma once

// Private to engine/render: the only header that brings in OpenGL (desktop OpenGL 3.3 through libepoxy, or
// WebGL 2 through the browser build's OpenGL ES 3.0 headers).

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

/// Small OpenGL helpers shared by the renderer's passes; they hide where desktop OpenGL and WebGL 2 differ.
class GlDevice {
public:
    /// Compiles and links a program from GLSL 3.30 sources (turned into GLSL ES 3.00 for WebGL 2); 0 with a
    /// message naming `what` on failure.
    static GLuint CompileProgram(const char* what, const char* vertexSource, const char* fragmentSource,
                                 std::string& outError);
    /// True when the current context offers at least OpenGL 3.3 (or WebGL 2); otherwise says what it offers.
    static bool CheckVersion(std::string& outError);
    /// A one-line description of the context ("4.5 (Core Profile) Mesa ... | llvmpipe ...").
    static std::string Describe();
    /// Uploads one byte of coverage per pixel into the bound 2D texture so that it samples as white with
    /// that coverage as alpha.
    static void UploadCoverage(int width, int height, const unsigned char* pixels);
    /// True when draws may start at a vertex other than the bound buffer's first (no such call in WebGL 2).
    static bool HasBaseVertex();
    /// Draws indexed triangles whose indices count from `baseVertex` (0 unless HasBaseVertex()).
    static void DrawIndexed(GLsizei count, GLenum indexType, const void* indexOffset, GLint baseVertex);
};

}  // namespace engine
