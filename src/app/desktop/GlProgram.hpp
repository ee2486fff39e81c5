#pragma once
// A linked GLSL program. Sources are written for GLSL 330 core and stay within OpenGL ES 3,
// so on GLES the version line alone is swapped for "300 es" with a default precision.
// Depends on the GL headers through GlHeaders.hpp (desktop backend only).

#include "app/desktop/GlHeaders.hpp"

#include <string>
#include <string_view>

namespace canopy {

class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    /// The source as the running context wants it: "#version 330 core" or "#version 300 es".
    static std::string forContext(std::string_view source, bool gles);
    /// Whether the current context is OpenGL ES.
    static bool contextIsGles();

private:
    GLuint id_ = 0;
};

} // namespace canopy
