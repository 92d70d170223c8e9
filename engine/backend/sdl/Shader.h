#pragma once

#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::sdl {

// A linked GLSL program. Sources are written without a #version line, within
// GLSL ES 3.00: the header ("#version 330 core" on desktop GL, "#version 300
// es" with default precisions on GLES) is prepended at compile time.
class Shader {
  public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False with the compiler's or linker's log in `error`.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
               std::string& error);
    void Use() const;
    unsigned Id() const { return program; }

    // Uniform setters of the program in use; an unknown name is ignored (the
    // driver may drop uniforms a program does not read).
    int Location(const char* name) const;
    void Set(const char* name, int v) const;
    void Set(const char* name, float v) const;
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, const glm::mat3& v) const;
    void Set(const char* name, const glm::mat4& v) const;

    // The version header for the current context.
    static std::string Header();

  private:
    unsigned program = 0;
};

}  // namespace engine::sdl
