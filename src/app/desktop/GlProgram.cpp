/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program name,
 * where 0 means no program. The constructor reads the current context's version first, because
 * that decides which GLSL header both sources get. A failed compile or link releases the GL
 * objects made so far and throws with the driver's log.
 */
#include "app/desktop/GlProgram.hpp"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace canopy {

namespace {

GLuint compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // With null lengths GL reads the text up to its terminating zero.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

} // namespace

bool GlProgram::contextIsGles() {
    // Without a current context glGetString gives null, which counts as desktop GL here.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strstr(version, "OpenGL ES") != nullptr;
}

std::string GlProgram::forContext(std::string_view source, bool gles) {
    constexpr std::string_view kDesktop = "#version 330 core";
    std::string out(source);
    // The version line must be the very first characters; a source that starts otherwise passes
    // through unchanged.
    if (gles && out.starts_with(kDesktop)) {
        out.replace(0, kDesktop.size(), "#version 300 es\nprecision highp float;");
    }
    return out;
}

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const bool gles = contextIsGles();
    const GLuint vs = compile(GL_VERTEX_SHADER, forContext(vertexSource, gles));
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, forContext(fragmentSource, gles));
    } catch (...) {
        // A throwing constructor runs no destructor, so the vertex shader has to be released here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

// The source is left with 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) {
            glDeleteProgram(id_);
        }
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

} // namespace canopy
