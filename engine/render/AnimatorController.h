#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool or trigger set
    IfNot,     // bool clear
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

// A move from one state to another: taken when every condition holds and,
// with an exit time, when the source state's normalized time passes it (for
// an exit time below 1 in a looping state: at that point of every loop).
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;              // normalized time of the source state
    float duration = 0.25f;            // seconds, or a fraction of the source's length
    bool fixedDuration = true;         // duration is seconds
    float offset = 0.f;                // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A state plays a pose the renderer knows by name ("walk", "swim", "sleep")
// for `length` seconds per loop.
struct AnimatorState {
    std::string name;
    int nameHash = 0;      // Animator::StringToHash(name)
    int fullPathHash = 0;  // of "<layer name>.<name>"
    std::string pose;
    float length = 1.f;  // seconds of one loop at speed 1
    float speed = 1.f;
    int speedParameter = -1;  // a float parameter multiplying speed, or -1
    bool loop = true;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

// The state machines of an animator, shared by every animator using them.
// JSON (a file under resources/ or inline in a template):
//   {"parameters": [{"name": "Walk", "type": "Bool", "default": false}, ...],
//    "layers": [{"name": "Base Layer", "defaultState": "Sleep",
//                "states": [{"name": "Sleep", "pose": "sleep", "length": 2}, ...],
//                "transitions": [{"from": "Sleep" or "Any", "to": "Walk",
//                                 "conditions": [{"parameter": "Walk", "mode": "If"}],
//                                 "hasExitTime": false, "duration": 0.2}]}]}
// A single layer may be given by "states", "transitions" and "defaultState"
// at the top level instead of "layers".
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(int nameHash) const;
    int FindState(int layer, int nameHash) const;  // short or full path hash

    // Broken parts (unknown states or parameters, wrong types) are left out
    // with a warning in `warnings`; nullopt only when nothing usable is left
    // (no state at all), with the reason in `warnings`.
    static std::optional<AnimatorController> FromJson(const nlohmann::json& j,
                                                      std::vector<std::string>& warnings);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
