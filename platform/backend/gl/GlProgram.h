#pragma once
#include "platform/backend/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::Gl {

// A linked vertex + fragment shader pair. Sources are written in the subset shared by GLSL 3.30
// core and GLSL ES 3.00 and carry no #version line: the program adds the one the context needs,
// so the same shaders run here and on phones.
class GlProgram {
public:
    GlProgram() = default;
    // Throws std::runtime_error with the compiler's log, naming `name`.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    // Starts compiling and linking a program that is made later, and returns without waiting for
    // the driver: a browser compiles in its GPU process meanwhile. The program later made from the
    // same two sources takes it over (its errors are thrown then). Once per pair of sources.
    static void Prepare(std::string_view vertexSource, std::string_view fragmentSource);
    // Whether a program of these sources was prepared and not made yet.
    static bool Prepared(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    void Use() const { glUseProgram(_id); }
    // -1 for a uniform the shader does not use; looked up once per name.
    GLint Uniform(const char* name);

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

// Whether the current context is OpenGL ES (then shaders get "#version 300 es").
bool IsGlEs();

}  // namespace Engine::Gl
