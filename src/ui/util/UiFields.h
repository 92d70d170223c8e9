#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/EnumHelper.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"

// Template field readers for the game's UI components, in the manner of the
// engine's: a missing field keeps the default silently; a field of the wrong
// shape keeps it with a warning naming the file and the field.
namespace island::ui_fields {

inline bool Has(const nlohmann::json& j, std::string_view key) {
    return j.is_object() && j.contains(key) && !j.at(std::string(key)).is_null();
}

// A member name ("Scale") or its number.
template <NamedEnum E>
E ReadEnum(const nlohmann::json& j, std::string_view key, E def, const engine::LoadContext& ctx) {
    if (!Has(j, key))
        return def;
    const nlohmann::json& f = j.at(std::string(key));
    if (f.is_string()) {
        if (auto e = EnumHelper<E>::Parse(f.get<std::string>(), false))
            return *e;
    } else if (f.is_number_integer()) {
        const auto e = static_cast<E>(f.get<int>());
        if (EnumHelper<E>::IsDefined(e))
            return e;
    }
    ctx.Warn(fmt::format("field \"{}\": {} is no {}; {} used", key, f.dump(),
                         EnumHelper<E>::TypeName(), EnumHelper<E>::Name(def)));
    return def;
}

// [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
engine::Color ReadColor(const nlohmann::json& j, std::string_view key, engine::Color def,
                        const engine::LoadContext& ctx);

// A float that must not be negative.
float ReadSeconds(const nlohmann::json& j, std::string_view key, float def,
                  const engine::LoadContext& ctx);

// The component T of the object at a slash path from the template's root
// ("" is the root); null, with a warning, when either is missing.
template <class T>
T* ReadComponent(const nlohmann::json& j, std::string_view key, const engine::LoadContext& ctx,
                 std::string_view what) {
    if (!Has(j, key))
        return nullptr;
    const std::string path = engine::json::ReadString(j, key, "", &ctx);
    engine::GameObject* o = ctx.FindObject(path);
    if (!o)
        return nullptr;
    T* c = o->GetComponent<T>();
    if (!c)
        ctx.Warn(fmt::format("field \"{}\": \"{}\" has no {}", key, o->Name(), what));
    return c;
}

}  // namespace island::ui_fields
