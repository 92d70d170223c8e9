/*
 * Turns JSON template fields into a colour or a duration, handing back the caller's default with a
 * warning when the value cannot be used.
 */
#include "ui/util/UiFields.h"

#include "ui/util/ToolMgr.h"

namespace island::ui_fields {

engine::Color ReadColor(const nlohmann::json& j, std::string_view key, engine::Color def,
                        const engine::LoadContext& ctx) {
    if (!Has(j, key))
        return def;
    const nlohmann::json& f = j.at(std::string(key));
    if (f.is_string()) {
        const std::string s = f.get<std::string>();
        // Seven or nine characters are "#" plus six or eight digits. The test keeps out the short
        // forms "#RGB" and "#RGBA", which HtmlToColor would accept.
        if (s.size() == 7 || s.size() == 9) {
            if (auto c = s[0] == '#' ? ToolMgr::HtmlToColor(std::string_view(s).substr(1))
                                     : std::nullopt)
                return *c;
        }
        ctx.Warn(fmt::format("field \"{}\" should be \"#RRGGBB[AA]\"; the default is used", key));
        return def;
    }
    return engine::json::ReadVec4(j, key, def, &ctx);
}

float ReadSeconds(const nlohmann::json& j, std::string_view key, float def,
                  const engine::LoadContext& ctx) {
    const float value = engine::json::ReadFloat(j, key, def, &ctx);
    // Zero passes. The default itself is not checked, so a negative one is still returned.
    if (value >= 0.f)
        return value;
    ctx.Warn(fmt::format("field \"{}\": {} is below 0; {} used", key, value, def));
    return def;
}

}  // namespace island::ui_fields
