#pragma once

#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class LoadContext;

// Typed field readers for template loaders: a missing field gives the
// default silently; a field of the wrong shape gives the default and a
// warning naming the file and the field.
namespace json {

bool ReadBool(const nlohmann::json& j, std::string_view key, bool def,
              const LoadContext* ctx = nullptr);
int ReadInt(const nlohmann::json& j, std::string_view key, int def,
            const LoadContext* ctx = nullptr);
float ReadFloat(const nlohmann::json& j, std::string_view key, float def,
                const LoadContext* ctx = nullptr);
std::string ReadString(const nlohmann::json& j, std::string_view key, std::string_view def,
                       const LoadContext* ctx = nullptr);
glm::vec2 ReadVec2(const nlohmann::json& j, std::string_view key, glm::vec2 def,
                   const LoadContext* ctx = nullptr);
glm::vec3 ReadVec3(const nlohmann::json& j, std::string_view key, glm::vec3 def,
                   const LoadContext* ctx = nullptr);
glm::vec4 ReadVec4(const nlohmann::json& j, std::string_view key, glm::vec4 def,
                   const LoadContext* ctx = nullptr);

}  // namespace json
}  // namespace engine
