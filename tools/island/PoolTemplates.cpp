#include "PoolTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace layout {

namespace {

using Json = nlohmann::ordered_json;

// Floats are modelled about 2.4 across and shown at this scale, a worker's
// size (the waves grow them to it, the diamond box further with the island).
constexpr double kFloatScale = 0.4;

Json Renderer(const std::string& mesh) {
    return {{"type", "MeshRenderer"}, {"mesh", mesh}};
}

Json Float(const std::string& name, bool tappable) {
    Json j = {{"name", name},
              {"transform", {{"scale", Json::array({kFloatScale, kFloatScale, kFloatScale})}}}};
    // Taps reach the diamond box through a collider on its root, a little
    // larger than the chest so a finger finds it.
    if (tappable)
        j["components"] = Json::array({{{"type", "BoxCollider"},
                                        {"size", Json::array({2.4, 2.6, 2.4})},
                                        {"center", Json::array({0, 0.7, 0})}}});
    // The first child is the model that bobs on the water.
    j["children"] =
        Json::array({{{"name", "model"}, {"components", {Renderer("Art/Float_" + name)}}}});
    return j;
}

// The worker's states: asleep on its tile, walking on land or swimming, as
// the bools "Walk" and "OnLand" say; "MoveSpeed" (the worker's speed in
// units a second) paces the steps and strokes.
Json WorkerController() {
    auto condition = [](const char* parameter, const char* mode) {
        return Json{{"parameter", parameter}, {"mode", mode}};
    };
    auto to = [](const char* state, Json conditions) {
        return Json{{"from", "Any"},
                    {"to", state},
                    {"conditions", std::move(conditions)},
                    {"duration", 0.12}};
    };
    return {
        {"parameters", Json::array({{{"name", "Walk"}, {"type", "Bool"}, {"default", false}},
                                    {{"name", "OnLand"}, {"type", "Bool"}, {"default", true}},
                                    {{"name", "MoveSpeed"}, {"type", "Float"}, {"default", 1}}})},
        {"defaultState", "Sleep"},
        // At the base speed of 1.5 a stride pair takes about half a second
        // and a stroke pair 0.8 s.
        {"states", Json::array({{{"name", "Sleep"}, {"pose", "sleep"}, {"length", 3}},
                                {{"name", "Walk"},
                                 {"pose", "walk"},
                                 {"length", 0.8},
                                 {"speedParameter", "MoveSpeed"}},
                                {{"name", "Swim"},
                                 {"pose", "swim"},
                                 {"length", 1.2},
                                 {"speedParameter", "MoveSpeed"}}})},
        {"transitions",
         Json::array(
             {to("Walk", Json::array({condition("Walk", "If"), condition("OnLand", "If")})),
              to("Swim", Json::array({condition("Walk", "If"), condition("OnLand", "IfNot")})),
              to("Sleep", Json::array({condition("Walk", "IfNot")}))})}};
}

// The speed boost's trail: bright sparks left behind where the worker goes,
// rising a little as they fade. Shown only while the boost runs.
Json Trail() {
    return {{"type", "ParticleSystem"},
            {"playOnAwake", true},
            {"looping", true},
            {"duration", 1},
            {"startLifetime", Json::array({0.5, 0.8})},
            {"startSpeed", Json::array({0.05, 0.25})},
            {"startSize", Json::array({0.5, 0.8})},
            {"startColor", Json::array({0.45, 0.92, 1, 1})},
            {"colorOverLifetime",
             Json::array({Json::array({1, 1, 1, 1}), Json::array({0.6, 0.85, 1, 0.35})})},
            {"sizeOverLifetime", Json::array({1, 0.35})},
            {"gravityModifier", -0.08},
            {"rateOverTime", 36},
            {"shape", "Sphere"},
            {"shapeRadius", 0.18},
            {"simulationSpace", "World"}};
}

Json Worker(int model) {
    const std::string name = fmt::format("Worker{}", model);
    return {
        {"name", name},
        {"children", Json::array({{{"name", "model"},
                                   {"components", Json::array({{{"type", "Animator"},
                                                                {"keepStateOnDisable", true},
                                                                {"controller", WorkerController()}},
                                                               Renderer("Art/" + name)})}},
                                  {{"name", "trailing"},
                                   {"active", false},
                                   {"transform", {{"position", Json::array({0, 0.35, 0})}}},
                                   {"components", Json::array({Trail()})}}})}};
}

// The splash round a swimming worker, placed 0.3 above the worker (just
// over the sea): foam spreading on the water and drops thrown up, left
// behind as a wake while the worker moves. The game plays and stops it.
Json Splash() {
    Json foam = {
        {"type", "ParticleSystem"},
        {"playOnAwake", false},
        {"looping", true},
        {"duration", 1},
        {"startLifetime", Json::array({0.5, 0.9})},
        {"startSpeed", Json::array({0.15, 0.4})},
        {"startSize", Json::array({0.35, 0.55})},
        {"startColor", Json::array({0.95, 0.99, 1, 0.85})},
        {"colorOverLifetime", Json::array({Json::array({1, 1, 1, 1}), Json::array({1, 1, 1, 0})})},
        {"sizeOverLifetime", Json::array({0.6, 1.4})},
        {"gravityModifier", 0.05},
        {"rateOverTime", 16},
        {"shape", "Sphere"},
        {"shapeRadius", 0.22},
        {"simulationSpace", "World"}};
    Json drops = foam;
    drops["startLifetime"] = Json::array({0.3, 0.5});
    drops["startSpeed"] = Json::array({1.2, 2.0});
    drops["startSize"] = Json::array({0.14, 0.22});
    drops["startColor"] = Json::array({0.86, 0.97, 1, 1});
    drops["sizeOverLifetime"] = Json::array({1, 0.5});
    drops["gravityModifier"] = 0.6;
    drops["rateOverTime"] = 18;
    drops["shape"] = "Cone";
    drops["shapeAngle"] = 35;
    drops["shapeRadius"] = 0.15;
    // The cone throws along its +Z, turned upwards.
    return {{"name", "swiming"},
            {"components", Json::array({foam})},
            {"children", Json::array({{{"name", "Drops"},
                                       {"transform", {{"rotation", Json::array({-90, 0, 0})}}},
                                       {"components", Json::array({drops})}}})}};
}

// A fish's bounds at the template's scale (x wide, y tall, z long), about.
struct FishSize {
    float height, length;
};
FishSize SizeOf(const std::string& kind) {
    if (kind == "chaetodon_collare")
        return {0.42f, 0.52f};
    if (kind == "longnose")
        return {0.38f, 0.62f};
    if (kind == "zanclus_cornutus")
        return {0.82f, 0.52f};
    return {0.58f, 0.61f};
}

Json Fish(const char* kind) {
    return {{"name", kind},
            {"components", FishComponents(kind)},
            {"children", Json::array({FishModel(kind)})}};
}

Json Round(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

Json FishComponents(const char* kind) {
    // Picking looks down on a fish from above: the box is wider than the
    // thin body, so a finger over the fish finds it.
    const FishSize s = SizeOf(kind);
    const auto scale = static_cast<float>(kFishModelScale);
    const float height = std::max(0.6f, s.height * scale + 0.2f);
    const float length = s.length * scale + 0.25f;
    return Json::array(
        {{{"type", "BoxCollider"}, {"size", Json::array({0.7, Round(height), Round(length)})}},
         {{"type", "FishAi"}}});
}

Json FishModel(const char* kind) {
    const double s = kFishModelScale;
    return {{"name", "model"},
            {"transform", {{"scale", Json::array({s, s, s})}}},
            {"components", Json::array({Renderer(std::string("Art/Fish_") + kind)})}};
}

std::vector<std::pair<std::filesystem::path, Json>> PoolTemplates() {
    std::vector<std::pair<std::filesystem::path, Json>> out;
    std::vector<std::string> floats = {"Sand0", "Stone0"};
    for (int i = 0; i < 6; ++i)
        floats.push_back(fmt::format("Wood{}", i));
    for (const std::string& f : floats)
        out.emplace_back("Prefab/Float/" + f + ".json", Float(f, false));
    out.emplace_back("Prefab/Float/DiamondBox.json", Float("DiamondBox", true));
    for (int model = 0; model < 2; ++model)
        out.emplace_back(fmt::format("Prefab/Worker/Worker{}.json", model), Worker(model));
    out.emplace_back("Prefab/Worker/swiming.json", Splash());
    for (const char* kind : kFishKinds)
        out.emplace_back(std::string("Prefab/Fish/") + kind + ".json", Fish(kind));
    return out;
}

}  // namespace layout
