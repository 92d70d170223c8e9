/*
 * Turns the camera rig's current pose into JSON, rounding each float to its short decimal form on
 * the way.
 */
#include "view/CameraReport.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "view/CameraMgr.h"

namespace island {

namespace {

// The shortest decimal that reads back to the float (-20.88, not
// -20.8799991607666), whole numbers as integers.
nlohmann::ordered_json Figure(float value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value))
        return nullptr;
    const double d = std::stod(fmt::format("{}", value));
    // The bound keeps the cast within range: 50.0 becomes 50, while 14.13 and whole numbers from
    // 1e9 up stay doubles.
    if (d == std::trunc(d) && std::fabs(d) < 1e9)
        return static_cast<long long>(d);
    return d;
}

nlohmann::ordered_json Triple(const glm::vec3& v) {
    return nlohmann::ordered_json::array({Figure(v.x), Figure(v.y), Figure(v.z)});
}

}  // namespace

nlohmann::ordered_json CameraReport() {
    if (!CameraMgr::HasInstance() || !CameraMgr::Instance()->IsInit())
        return nullptr;
    const CameraMgr& c = *CameraMgr::Instance();
    return {{"position", Triple(c.transform().Position())}, {"euler", Triple(c.CurEuler())}};
}

}  // namespace island
