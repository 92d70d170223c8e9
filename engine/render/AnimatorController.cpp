/*
 * Builds an animator controller from JSON and looks up its parameters and states by name hash.
 * Reading goes in a fixed order, parameters first, then per layer the states, the transitions and
 * the default state, because later entries name earlier ones and are stored as indexes into their
 * lists. A faulty entry adds a warning and is skipped or given a default, so one mistake does not
 * lose the whole controller. Animator uses the stored indexes without checking them, so what is
 * let through here must be valid.
 */
#include "engine/render/AnimatorController.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/Animator.h"

namespace engine {
namespace {

using nlohmann::json;

// A missing key and a value of another type both give the default without a warning, unlike Num
// and Flag; callers that need the text test for empty.
std::string Str(const json& j, const char* key, std::string_view def = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(def);
}

// A missing or null value gives the default silently. Another type, or a number too large for a
// float, gives it with a warning, so the result is finite as long as the default is.
float Num(const json& j, const char* key, float def, std::vector<std::string>& warnings,
          std::string_view where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (it->is_number()) {
        const float v = it->get<float>();
        if (std::isfinite(v))
            return v;
    }
    warnings.push_back(fmt::format("{}: \"{}\" should be a number", where, key));
    return def;
}

// Numbers are not converted: 1 in place of true gives a warning and the default.
bool Flag(const json& j, const char* key, bool def, std::vector<std::string>& warnings,
          std::string_view where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (it->is_boolean())
        return it->get<bool>();
    warnings.push_back(fmt::format("{}: \"{}\" should be true or false", where, key));
    return def;
}

// The match is exact, including case: "float" is unknown. The caller turns an empty result into a
// warning.
std::optional<AnimatorParameterType> ParameterType(std::string_view s) {
    if (s == "Float")
        return AnimatorParameterType::Float;
    if (s == "Int")
        return AnimatorParameterType::Int;
    if (s == "Bool")
        return AnimatorParameterType::Bool;
    if (s == "Trigger")
        return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ConditionMode(std::string_view s) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : kModes) {
        if (name == s)
            return mode;
    }
    return std::nullopt;
}

// Keeps conditions to pairs that ConditionsHold can evaluate sensibly: it reads the bool slot for
// If and IfNot and a number for the rest. Floats get no equality test, since computed floats
// seldom match exactly, and triggers no IfNot, which would hold whenever the trigger is not set.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

// A parameter's place in the list becomes its index in conditions, in speed parameters and in
// Animator's values, so the list must not be reordered afterwards.
void ReadParameters(const json& j, AnimatorController& c, std::vector<std::string>& warnings) {
    auto it = j.find("parameters");
    if (it == j.end())
        return;
    if (!it->is_array()) {
        warnings.push_back("\"parameters\" should be a list");
        return;
    }
    for (const json& p : *it) {
        // An entry that is not an object gets an empty name and so ends in the same warning as one
        // without a name.
        const std::string name = p.is_object() ? Str(p, "name") : "";
        const auto type = p.is_object() ? ParameterType(Str(p, "type")) : std::nullopt;
        if (name.empty() || !type) {
            warnings.push_back(
                "a parameter needs a \"name\" and a \"type\" (Float, Int, Bool or Trigger); "
                "skipped");
            continue;
        }
        const int hash = Animator::StringToHash(name);
        // Compared by hash, as all later lookups are: a second entry with the same hash could not
        // be reached. The first one is kept.
        if (c.FindParameter(hash) >= 0) {
            warnings.push_back(fmt::format("parameter \"{}\" is listed twice; skipped", name));
            continue;
        }
        AnimatorParameter param;
        param.name = name;
        param.nameHash = hash;
        param.type = *type;
        const std::string where = fmt::format("parameter \"{}\"", name);
        // An Int default is read as a float and cut toward zero, so 2.7 becomes 2. A trigger
        // matches no branch, so a "default" given for it is ignored.
        if (*type == AnimatorParameterType::Float)
            param.defaultFloat = Num(p, "default", 0.f, warnings, where);
        else if (*type == AnimatorParameterType::Int)
            param.defaultInt = static_cast<int>(Num(p, "default", 0.f, warnings, where));
        else if (*type == AnimatorParameterType::Bool)
            param.defaultBool = Flag(p, "default", false, warnings, where);
        c.parameters.push_back(std::move(param));
    }
}

// Needs the parameters to be read already, since a state may name one that scales its speed.
void ReadStates(const json& j, AnimatorController& c, AnimatorLayer& layer,
                std::vector<std::string>& warnings) {
    auto it = j.find("states");
    if (it == j.end() || !it->is_array()) {
        warnings.push_back(fmt::format("layer \"{}\": \"states\" should be a list", layer.name));
        return;
    }
    for (const json& s : *it) {
        const std::string name = s.is_object() ? Str(s, "name") : "";
        if (name.empty()) {
            warnings.push_back(
                fmt::format("layer \"{}\": a state without a name; skipped", layer.name));
            continue;
        }
        AnimatorState state;
        state.name = name;
        state.nameHash = Animator::StringToHash(name);
        // The state "Run" in the layer "Base Layer" can also be found as "Base Layer.Run".
        state.fullPathHash = Animator::StringToHash(layer.name + "." + name);
        for (const AnimatorState& other : layer.states) {
            if (other.nameHash == state.nameHash) {
                warnings.push_back(fmt::format("state \"{}\" is listed twice; skipped", name));
                // Zero marks the duplicate for the test after the loop. StringToHash does not
                // return 0, so the mark cannot be mistaken for a real name, nor match another
                // state.
                state.nameHash = 0;
            }
        }
        if (state.nameHash == 0)
            continue;
        const std::string where = fmt::format("state \"{}\"", name);
        // Without a "pose", the state's own name serves as the pose name.
        state.pose = Str(s, "pose", name);
        state.length = Num(s, "length", 1.f, warnings, where);
        // AdvanceLayer divides by the length, so zero would break the running time and a negative
        // length would reverse it. A length of 0.0005 is also replaced by 1.
        if (state.length < 1e-3f) {
            warnings.push_back(fmt::format("{}: \"length\" should be above 0; using 1", where));
            state.length = 1.f;
        }
        // The range is not limited: 0 holds the state still and a negative speed runs its time
        // backward.
        state.speed = Num(s, "speed", 1.f, warnings, where);
        state.loop = Flag(s, "loop", true, warnings, where);
        if (const std::string p = Str(s, "speedParameter"); !p.empty()) {
            const int i = c.FindParameter(Animator::StringToHash(p));
            // A bad speed parameter costs just the link; the state itself is kept. The index is
            // tested first because -1 must not reach the list.
            if (i < 0 || c.parameters[i].type != AnimatorParameterType::Float)
                warnings.push_back(
                    fmt::format("{}: speed parameter \"{}\" is not a float "
                                "parameter; ignored",
                                where, p));
            else
                state.speedParameter = i;
        }
        layer.states.push_back(std::move(state));
    }
}

// Looks for short names within this one layer, so transitions and default states cannot use the
// "Layer.State" form that FindState accepts.
int StateIndex(const AnimatorLayer& layer, std::string_view name) {
    const int h = Animator::StringToHash(name);
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].nameHash == h)
            return static_cast<int>(i);
    }
    return -1;
}

// Needs the layer's states to be complete, since both ends are stored as indexes. The file's order
// is kept, and AdvanceLayer uses it as the priority.
void ReadTransitions(const json& j, const AnimatorController& c, AnimatorLayer& layer,
                     std::vector<std::string>& warnings) {
    auto it = j.find("transitions");
    if (it == j.end())
        return;
    if (!it->is_array()) {
        warnings.push_back(
            fmt::format("layer \"{}\": \"transitions\" should be a list", layer.name));
        return;
    }
    for (const json& t : *it) {
        if (!t.is_object()) {
            warnings.push_back("a transition should be an object; skipped");
            continue;
        }
        // A transition without "from" starts from any state.
        const std::string fromName = Str(t, "from", "Any"), toName = Str(t, "to");
        const std::string where = fmt::format("transition \"{}\" -> \"{}\"", fromName, toName);
        AnimatorTransition tr;
        // "Any" is reserved here: a state of that name cannot be given as a start.
        tr.from = fromName == "Any" ? AnimatorTransition::kAnyState : StateIndex(layer, fromName);
        tr.to = StateIndex(layer, toName);
        // The start is checked by name first, so the test does not depend on which value kAnyState
        // has.
        if ((fromName != "Any" && tr.from < 0) || tr.to < 0) {
            warnings.push_back(fmt::format("{}: unknown state; skipped", where));
            continue;
        }
        tr.hasExitTime = Flag(t, "hasExitTime", false, warnings, where);
        tr.exitTime = Num(t, "exitTime", 1.f, warnings, where);
        // A negative duration becomes 0, which Start treats as a switch at once.
        tr.duration = std::max(0.f, Num(t, "duration", 0.25f, warnings, where));
        // True means the duration is in seconds, false that it is a share of the length of the
        // state being left: 0.25 of 2 seconds is 0.5.
        tr.fixedDuration = Flag(t, "fixedDuration", true, warnings, where);
        tr.offset = Num(t, "offset", 0.f, warnings, where);
        tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", false, warnings, where);
        bool ok = true;
        if (auto conds = t.find("conditions"); conds != t.end()) {
            if (!conds->is_array()) {
                warnings.push_back(fmt::format("{}: \"conditions\" should be a list", where));
                ok = false;
            } else {
                for (const json& cj : *conds) {
                    const std::string param = cj.is_object() ? Str(cj, "parameter") : "";
                    const int pi = c.FindParameter(Animator::StringToHash(param));
                    const auto mode =
                        cj.is_object() ? ConditionMode(Str(cj, "mode", "If")) : std::nullopt;
                    // The index must be tested before it is used for the type. As a missing mode
                    // counts as "If", a condition that just names an Int or Float parameter is
                    // refused.
                    if (pi < 0 || !mode || !ModeFits(*mode, c.parameters[pi].type)) {
                        warnings.push_back(fmt::format(
                            "{}: condition on \"{}\" names no parameter or a mode that does not "
                            "fit its type",
                            where, param));
                        ok = false;
                        // Goes on after a bad condition, so that one load reports them all.
                        continue;
                    }
                    tr.conditions.push_back(
                        {pi, *mode, Num(cj, "threshold", 0.f, warnings, where)});
                }
            }
        }
        // A broken condition would make the transition fire when it should not.
        if (!ok) {
            warnings.push_back(fmt::format("{}: skipped", where));
            continue;
        }
        // Conditions that are absent and an empty list come to the same here, as ConditionsHold
        // accepts both.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            warnings.push_back(
                fmt::format("{}: neither conditions nor an exit time, it would fire at once; "
                            "skipped",
                            where));
            continue;
        }
        layer.transitions.push_back(std::move(tr));
    }
}

// Adds the layer once it is complete. A skipped layer moves later ones down: if the second of
// three has no state, the third gets index 1.
void ReadLayer(const json& j, AnimatorController& c, std::vector<std::string>& warnings) {
    AnimatorLayer layer;
    layer.name = Str(j, "name", "Base Layer");
    ReadStates(j, c, layer, warnings);
    // Animator indexes the current state without a check, so a layer needs at least one state.
    if (layer.states.empty()) {
        warnings.push_back(fmt::format("layer \"{}\" has no state; skipped", layer.name));
        return;
    }
    ReadTransitions(j, c, layer, warnings);
    if (const std::string d = Str(j, "defaultState"); !d.empty()) {
        layer.defaultState = StateIndex(layer, d);
        // Must not stay -1, since RebindTo copies it as the current state's index.
        if (layer.defaultState < 0) {
            warnings.push_back(
                fmt::format("layer \"{}\": default state \"{}\" is unknown; using "
                            "\"{}\"",
                            layer.name, d, layer.states[0].name));
            layer.defaultState = 0;
        }
    }
    c.layers.push_back(std::move(layer));
}

}  // namespace

// Returns the first index with this hash, or -1. The same index serves Animator's values, which
// are built in this order.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

// Accepts the hash of a short name or of a full path and returns the first match. A layer out of
// range gives -1, just like an unknown state.
int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        return -1;
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash || states[i].fullPathHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

// Warnings are appended to what the list already holds, and they do not mean failure. The result
// is empty when the input is not an object or no layer could be used.
std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                               std::vector<std::string>& warnings) {
    if (!j.is_object()) {
        warnings.push_back("an animator controller should be a JSON object");
        return std::nullopt;
    }
    AnimatorController c;
    c.name = Str(j, "name");
    // Comes before the layers, whose states and conditions look parameters up in c.
    ReadParameters(j, c, warnings);
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) {
            warnings.push_back("\"layers\" should be a list");
        } else {
            for (const json& layer : *it) {
                if (layer.is_object())
                    ReadLayer(layer, c, warnings);
                else
                    warnings.push_back("a layer should be an object; skipped");
            }
        }
    } else {
        // Without "layers", the root object itself is read as the single layer. Its "name" then
        // names both: with "Hero", the state "Idle" has the full path "Hero.Idle".
        ReadLayer(j, c, warnings);
    }
    // Parameters alone are not enough, so a controller returned from here has at least one layer
    // with at least one state.
    if (c.layers.empty()) {
        warnings.push_back("no usable state");
        return std::nullopt;
    }
    return c;
}

}  // namespace engine
