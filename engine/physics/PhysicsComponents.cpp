/*
 * Registers a JSON loader under a name for each of the box, sphere and capsule colliders. A loader
 * sets the fields common to all three first, then its own, passing the collider's present value
 * along with each field name as the fallback. Negative sizes and a bad capsule direction are
 * reported through the load context, and loading goes on.
 */
#include "engine/physics/PhysicsComponents.h"

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"

namespace engine {
namespace {

using Json = nlohmann::json;

void LoadCommon(Collider& c, const Json& j, LoadContext& ctx) {
    c.isTrigger = json::ReadBool(j, "isTrigger", c.isTrigger, &ctx);
    c.SetCenter(json::ReadVec3(j, "center", c.Center(), &ctx));
}

// Only warns: the value stays as it is, and zero or NaN passes silently.
void WarnNegative(const LoadContext& ctx, const Collider& c, const char* field, float value) {
    if (value < 0.f)
        ctx.Warn(fmt::format("{} of the collider on \"{}\" is negative ({}); its size is used",
                             field, c.gameObject().Name(), value));
}

void LoadBox(BoxCollider& c, const Json& j, LoadContext& ctx) {
    LoadCommon(c, j, ctx);
    const glm::vec3 size = json::ReadVec3(j, "size", c.Size(), &ctx);
    // The smallest component stands for all three, so (2, -1, -3) warns once, with -3.
    WarnNegative(ctx, c, "size", std::min({size.x, size.y, size.z}));
    c.SetSize(size);
}

void LoadSphere(SphereCollider& c, const Json& j, LoadContext& ctx) {
    LoadCommon(c, j, ctx);
    c.SetRadius(json::ReadFloat(j, "radius", c.Radius(), &ctx));
    WarnNegative(ctx, c, "radius", c.Radius());
}

void LoadCapsule(CapsuleCollider& c, const Json& j, LoadContext& ctx) {
    LoadCommon(c, j, ctx);
    c.SetRadius(json::ReadFloat(j, "radius", c.Radius(), &ctx));
    c.SetHeight(json::ReadFloat(j, "height", c.Height(), &ctx));
    WarnNegative(ctx, c, "radius", c.Radius());
    WarnNegative(ctx, c, "height", c.Height());
    // 0, 1, 2 or "X", "Y", "Z", as the axis the capsule lies along.
    auto it = j.find("direction");
    // A missing or null direction keeps the capsule's present axis, without a warning.
    if (it == j.end() || it->is_null())
        return;
    int axis = -1;
    if (it->is_number_integer())
        axis = it->get<int>();
    else if (it->is_string())
        axis = std::string("XYZ").find(it->get<std::string>());
    // find also matches longer pieces, \"YZ\" at 1 for instance, so only single letters may keep
    // their index. A letter not found, such as \"x\", already gave -1.
    if (it->is_string() && it->get<std::string>().size() != 1)
        axis = -1;
    if (axis < 0 || axis > 2) {
        ctx.Warn("field \"direction\" should be 0, 1, 2 or \"X\", \"Y\", \"Z\"; using Y");
        axis = 1;
    }
    c.SetDirection(static_cast<CapsuleCollider::Direction>(axis));
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider", LoadBox);
    registry.Register<SphereCollider>("SphereCollider", LoadSphere);
    registry.Register<CapsuleCollider>("CapsuleCollider", LoadCapsule);
}

}  // namespace engine
