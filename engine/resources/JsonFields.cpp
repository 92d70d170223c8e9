/*
 * Reads typed values out of JSON objects for the loaders. Each reader looks its key up through
 * Field, returns the default when nothing is there, and otherwise checks the type before
 * converting. A value that fails the check is reported through Wrong, which stays silent when the
 * caller passed no context. The vector readers share ReadFloats, so one bad element rejects the
 * whole vector.
 */
#include "engine/resources/JsonFields.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/resources/ComponentRegistry.h"

namespace engine::json {
namespace {

// An explicit null counts as missing, so it gives the default without a warning, and so does
// looking in something that is not an object.
const nlohmann::json* Field(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

void Wrong(const LoadContext* ctx, std::string_view key, std::string_view wanted) {
    if (ctx)
        ctx->Warn(fmt::format("field \"{}\" should be {}; using the default", key, wanted));
}

// N comes from the caller's array, so [1, 2, 3] read into two floats fails. On failure some
// elements may already be written; callers use the array only when this returns true.
template <int N>
bool ReadFloats(const nlohmann::json& f, float (&out)[N]) {
    if (!f.is_array() || f.size() != N)
        return false;
    for (int i = 0; i < N; ++i) {
        if (!f[i].is_number())
            return false;
        out[i] = f[i].get<float>();
        // 1e300 is a valid JSON number but becomes infinity as a float.
        if (!std::isfinite(out[i]))
            return false;
    }
    return true;
}

}  // namespace

bool ReadBool(const nlohmann::json& j, std::string_view key, bool def, const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    if (f->is_boolean())
        return f->get<bool>();
    Wrong(ctx, key, "true or false");
    return def;
}

int ReadInt(const nlohmann::json& j, std::string_view key, int def, const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    // A number written as 3.0 is a float to the parser and is refused here.
    if (f->is_number_integer()) {
        const auto v = f->get<long long>();
        // Reading 64 bits first lets 3000000000 be refused instead of wrapping to a negative int.
        if (v >= INT32_MIN && v <= INT32_MAX)
            return static_cast<int>(v);
    }
    Wrong(ctx, key, "a 32-bit integer");
    return def;
}

float ReadFloat(const nlohmann::json& j, std::string_view key, float def, const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    if (f->is_number()) {
        const float v = f->get<float>();
        if (std::isfinite(v))
            return v;
        Wrong(ctx, key, "a number within the float range");
        return def;
    }
    Wrong(ctx, key, "a number");
    return def;
}

std::string ReadString(const nlohmann::json& j, std::string_view key, std::string_view def,
                       const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return std::string(def);
    if (f->is_string())
        return f->get<std::string>();
    Wrong(ctx, key, "a string");
    return std::string(def);
}

glm::vec2 ReadVec2(const nlohmann::json& j, std::string_view key, glm::vec2 def,
                   const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    float v[2];
    if (ReadFloats(*f, v))
        return {v[0], v[1]};
    Wrong(ctx, key, "[x, y]");
    return def;
}

glm::vec3 ReadVec3(const nlohmann::json& j, std::string_view key, glm::vec3 def,
                   const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    float v[3];
    if (ReadFloats(*f, v))
        return {v[0], v[1], v[2]};
    Wrong(ctx, key, "[x, y, z]");
    return def;
}

glm::vec4 ReadVec4(const nlohmann::json& j, std::string_view key, glm::vec4 def,
                   const LoadContext* ctx) {
    const auto* f = Field(j, key);
    if (!f)
        return def;
    float v[4];
    if (ReadFloats(*f, v))
        return {v[0], v[1], v[2], v[3]};
    Wrong(ctx, key, "[x, y, z, w]");
    return def;
}

}  // namespace engine::json
