/*
 * Plays an animator controller at run time: it holds one value per parameter and one running state
 * per layer and moves them on frame by frame. Reading or setting a value or state goes through
 * Bind, which first plays the pending frames and then rebuilds the arrays if the controller has
 * changed. Advance and Step both end in AdvanceLayer, which adds time, then finishes a running
 * transition or looks for a new one. The values and runs arrays are parallel to the bound
 * controller's parameters and layers, so an index found in one is used directly in the other.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

// Keeps NaN and infinity out of the running times: once added to a time, they would stay there.
float Finite(float v, float fallback = 0.f) {
    return std::isfinite(v) ? v : fallback;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Compares hashes, so both "Run" and "Base Layer.Run" can match. The zero test makes an info
// without a state match no name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
}

// The runtime arrays stay empty and needsRebind stays true, so the first Bind of the copy fills
// them from the controller.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      updateMode(other.updateMode),
      keepStateOnDisable(other.keepStateOnDisable) {}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended, which would change the
    // hash. The multiplication wraps modulo 2^32 by design.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    if (h == 0)
        h = 1;  // 0 stands for "no state"
    return static_cast<int>(h);
}

// The order matters: the pending frames belong to the settings they were stepped with, so they are
// played before a new controller replaces the arrays.
void Animator::Bind() const {
    CatchUp();
    if (needsRebind || bound != controller)
        RebindNow();
}

void Animator::Rebind() {
    // Without this, frames still pending would later be played on top of the fresh defaults.
    CatchUp();
    RebindNow();
}

void Animator::RebindNow() const {
    RebindTo(controller);
}

// Takes the controller as an argument because Step binds the settled one, while RebindNow binds
// the current one. Null leaves both arrays empty, which the layer queries treat as having no
// layers.
void Animator::RebindTo(const AnimatorControllerPtr& c) const {
    needsRebind = false;
    bound = c;
    values.clear();
    runs.clear();
    if (!bound)
        return;
    for (const AnimatorParameter& p : bound->parameters)
        values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorLayer& layer : bound->layers) {
        LayerRun run;
        run.current = layer.defaultState;
        runs.push_back(run);
    }
}

// Turns a name into an index valid for both bound->parameters and values, or logs a warning and
// gives -1 when there is no controller, no such name or another type. As it binds first, a setter
// stores its value after the pending frames have run, so those frames still see the old value.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
    Bind();
    if (!bound) {
        Log::WarningF("Animator on \"{}\" has no controller; {} \"{}\" ignored",
                      gameObject().Name(), what, name);
        return -1;
    }
    const int i = bound->FindParameter(StringToHash(name));
    if (i < 0) {
        Log::WarningF("Animator on \"{}\": parameter \"{}\" does not exist", gameObject().Name(),
                      name);
        return -1;
    }
    if (bound->parameters[i].type != type) {
        Log::WarningF("Animator on \"{}\": parameter \"{}\" is a {}, not a {}", gameObject().Name(),
                      name, TypeName(bound->parameters[i].type), TypeName(type));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values[i].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        values[i].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values[i].i = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Triggers share the bool slot, so setting one twice before a transition uses it counts once.
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values[i].b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    // A failed lookup gives false, the same answer as a parameter that is off; only the log tells
    // them apart. GetFloat and GetInteger give 0 in the same way.
    return i >= 0 && values[i].b;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values[i].f : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values[i].i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks the assigned controller directly: this does not bind, play pending frames, log or look
    // at the type.
    return controller && controller->FindParameter(StringToHash(name)) >= 0;
}

// On entry a negative layer means a search from layer 0 up; on success layer and state hold the
// place found. With layer -1 and a state that only layer 1 has, the loop misses at 0, finds it at
// 1 and sets layer to 1. A layer past the end skips the loop and ends in the warning.
bool Animator::ResolveState(std::string_view stateName, int& layer, int& state,
                            const char* what) const {
    Bind();
    const int hash = StringToHash(stateName);
    if (bound) {
        const int count = static_cast<int>(bound->layers.size());
        for (int l = layer < 0 ? 0 : layer; l < count; ++l) {
            state = bound->FindState(l, hash);
            if (state >= 0) {
                layer = l;
                return true;
            }
            if (layer >= 0)
                break;  // only the layer asked for
        }
    }
    Log::WarningF("Animator on \"{}\": {} state \"{}\" could not be found", gameObject().Name(),
                  what, stateName);
    return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int state = -1;
    if (!ResolveState(stateName, layer, state, "Play"))
        return;
    LayerRun& run = runs[layer];
    run.current = state;
    run.currentTime = Finite(normalizedTime);
    // Drops a transition under way; its elapsed time and duration may stay stale, since Start sets
    // both before they are read again.
    run.next = -1;
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    int state = -1;
    if (!ResolveState(stateName, layer, state, "CrossFade"))
        return;
    const LayerRun& run = runs[layer];
    // Start will first cut a running transition to its end, so the state being left is then the
    // next one, and its length is what the duration scales. A duration of 0.25 from a state of 2
    // seconds gives 0.5 seconds.
    const int from = run.next >= 0 ? run.next : run.current;
    const float length = bound->layers[layer].states[from].length;
    Start(runs[layer], layer, state, Finite(normalizedTimeOffset),
          Finite(normalizedDuration) * length, Finite(normalizedTransitionTime));
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
    int state = -1;
    if (!ResolveState(stateName, layer, state, "CrossFadeInFixedTime"))
        return;
    Start(runs[layer], layer, state, Finite(normalizedTimeOffset), Finite(seconds), 0.f);
}

// Enters a state, at once or through a blend of the given seconds.
void Animator::Start(LayerRun& run, int, int state, float offset, float seconds,
                     float startProgress) const {
    if (run.next >= 0) {  // a transition under way is cut short at its end
        run.current = run.next;
        run.currentTime = run.nextTime;
        run.next = -1;
    }
    // Switching at once here also means that a stored transitionDuration is above 0, which GetPose
    // relies on when it divides by it.
    if (seconds <= 0.f || startProgress >= 1.f) {
        run.current = state;
        run.currentTime = offset;
        return;
    }
    run.next = state;
    run.nextTime = offset;
    run.transitionDuration = seconds;
    // A start progress of 0.25 in a blend of 0.8 seconds begins with 0.2 seconds elapsed; a
    // negative progress counts as 0.
    run.transitionElapsed = std::max(startProgress, 0.f) * seconds;
}

int Animator::LayerCount() const {
    Bind();
    return static_cast<int>(runs.size());
}

// Both indexes must be valid; the callers check the layer and, for the next state, that there is
// one. The speed reported includes the state's speed parameter and the animator's own speed.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    const AnimatorLayer& l = bound->layers[layer];
    const AnimatorState& s = l.states[state];
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = time;
    info.length = s.length;
    info.speed = StateSpeed(s) * speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    Bind();
    // This also covers an animator without a controller, whose runs are empty.
    if (layer < 0 || layer >= static_cast<int>(runs.size()))
        return {};
    return Info(layer, runs[layer].current, runs[layer].currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    Bind();
    if (layer < 0 || layer >= static_cast<int>(runs.size()) || runs[layer].next < 0)
        return {};
    return Info(layer, runs[layer].next, runs[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    Bind();
    return layer >= 0 && layer < static_cast<int>(runs.size()) && runs[layer].next >= 0;
}

// The pose pointers lead into the bound controller's states, so they must not be kept beyond a
// rebind that may release it. They stay null for a layer out of range.
AnimatorPose Animator::GetPose(int layer) const {
    Bind();
    AnimatorPose pose;
    if (layer < 0 || layer >= static_cast<int>(runs.size()))
        return pose;
    const LayerRun& run = runs[layer];
    const auto& states = bound->layers[layer].states;
    pose.current = &states[run.current].pose;
    pose.currentTime = run.currentTime;
    if (run.next >= 0) {
        pose.next = &states[run.next].pose;
        pose.nextTime = run.nextTime;
        // 0.1 seconds elapsed of 0.4 gives a blend of 0.25.
        pose.blend = std::clamp(run.transitionElapsed / run.transitionDuration, 0.f, 1.f);
    }
    return pose;
}

// A state speed of 2 with its parameter at 0.5 gives 1. A product that is not finite becomes 0, so
// the state stands still instead of getting a broken time.
float Animator::StateSpeed(const AnimatorState& s) const {
    float m = 1.f;
    if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(values.size()))
        m = values[s.speedParameter].f;
    return Finite(s.speed * m);
}

// All conditions must hold, and an empty list holds, which is how a transition with just an exit
// time passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& p = bound->parameters[c.parameter];
        const Value& v = values[c.parameter];
        const float number = p.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Called once a transition has been chosen, so a trigger stays set while other conditions hold it
// back. Layers advance in index order: if layers 0 and 1 wait for the same trigger in one frame,
// layer 0 takes it and layer 1 no longer sees it.
void Animator::ConsumeTriggers(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (bound->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            values[c.parameter].b = false;
    }
}

void Animator::AdvanceLayer(int layerIndex, float dt, float animatorSpeed) const {
    LayerRun& run = runs[layerIndex];
    const AnimatorLayer& layer = bound->layers[layerIndex];
    const AnimatorState& state = layer.states[run.current];
    const float before = run.currentTime;
    // Time is counted in loops: 0.1 seconds at animator speed 2, in a state of speed 1 and length
    // 0.5, adds 0.4.
    run.currentTime += dt * StateSpeed(state) * animatorSpeed / state.length;

    if (run.next >= 0) {
        const AnimatorState& next = layer.states[run.next];
        run.nextTime += dt * StateSpeed(next) * animatorSpeed / next.length;
        // Blends run on plain seconds, so neither state speed nor animator speed shortens them.
        run.transitionElapsed += dt;
        if (run.transitionElapsed >= run.transitionDuration) {
            run.current = run.next;
            // nextTime has already had the whole step, so no time is lost at the switch. The new
            // state's own transitions are looked at from the next step on.
            run.currentTime = run.nextTime;
            run.next = -1;
        }
        return;  // no new transition starts while one runs
    }

    const float now = run.currentTime;
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime)
            return true;
        if (state.loop && t.exitTime < 1.f)  // at that point of every loop
            return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
        return now >= t.exitTime;
    };
    // Any-state transitions first, then the current state's, each in order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : layer.transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !any : t.from != run.current)
                continue;
            // Otherwise a bool that stays true would restart the state it leads to again and
            // again.
            if (any && t.to == run.current && !t.canTransitionToSelf)
                continue;
            if (!exitReached(t) || !ConditionsHold(t))
                continue;
            ConsumeTriggers(t);
            const float seconds = t.fixedDuration ? t.duration : t.duration * state.length;
            Start(run, layerIndex, t.to, t.offset, seconds, 0.f);
            // The first match wins, so the order of the list is a priority, and a layer starts at
            // most one transition per step.
            return;
        }
    }
}

void Animator::Advance(float seconds) {
    Bind();
    // Zero seconds is accepted: times stand still, but a transition whose conditions hold can
    // still start.
    if (!bound || !std::isfinite(seconds) || seconds < 0.f)
        return;
    for (int l = 0; l < static_cast<int>(runs.size()); ++l)
        AdvanceLayer(l, seconds, speed);
}

// An animator that is in no world's list has nothing pending.
void Animator::CatchUp() const {
    if (const RenderWorld* world = listed.World(); world && caughtUp < world->AnimatorFrames())
        world->Replay(*this);
}

// Does not use Bind, which would call CatchUp again and take the current controller instead of the
// settled one.
void Animator::Step(float seconds) const {
    // As Advance did on the frame itself: the controller then was the settled one.
    if (needsRebind || bound != settledController)
        RebindTo(settledController);
    if (!bound || !std::isfinite(seconds) || seconds < 0.f)
        return;
    for (int l = 0; l < static_cast<int>(runs.size()); ++l)
        AdvanceLayer(l, seconds, settledSpeed);
}

void Animator::StepFrames(float seconds, std::uint64_t frames) const {
    for (; frames > 0; --frames) {
        Step(seconds);
        // Full steps go on until no transition can start; from there time alone changes, and the
        // shortcut below applies.
        if (!bound || !Resting())
            continue;
        if (!std::isfinite(seconds) || seconds < 0.f)
            return;  // Step ignores such frames
        // The rest of the run adds the same step to each layer's time, frame
        // by frame, as AdvanceLayer does: the sum is the same to the bit.
        for (std::size_t l = 0; l < runs.size(); ++l) {
            LayerRun& run = runs[l];
            const AnimatorState& state = bound->layers[l].states[run.current];
            // The factors stand in the same order as in AdvanceLayer, so that rounding agrees.
            // Multiplying by the frame count instead of adding repeatedly would round differently.
            const float step = seconds * StateSpeed(state) * settledSpeed / state.length;
            // Starts at 1 because Step has already played the current frame: with 5 frames left, 4
            // additions follow.
            for (std::uint64_t k = 1; k < frames; ++k)
                run.currentTime += step;
        }
        return;
    }
}

bool Animator::Resting() const {
    for (std::size_t l = 0; l < runs.size(); ++l) {
        const LayerRun& run = runs[l];
        if (run.next >= 0)
            return false;
        for (const AnimatorTransition& t : bound->layers[l].transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            // Skips the same transitions that AdvanceLayer skips for the current state; the two
            // tests must be kept in step.
            if (any ? t.to == run.current && !t.canTransitionToSelf : t.from != run.current)
                continue;
            // Exit times are left out on purpose of the test: a transition that waits only for its
            // exit time has no conditions, so they hold and the layer does not count as resting.
            if (ConditionsHold(t))
                return false;
        }
    }
    return true;
}

// Call this once the frames stepped under the old settings are played, since Step reads these
// copies.
void Animator::Settle() const {
    settledController = controller;
    settledSpeed = speed;
    settledMode = updateMode;
}

void Animator::OnEnable() {
    listed.Join(this);
    // Must come before Bind, whose CatchUp would otherwise play the frames that passed while
    // disabled.
    if (const RenderWorld* world = listed.World())
        caughtUp = world->AnimatorFrames();  // it did not advance while disabled
    Settle();
    Bind();
}

void Animator::OnDisable() {
    // Pending frames matter only if the state is kept, and they must be played before Leave, as
    // CatchUp finds the world through the list.
    if (keepStateOnDisable)
        CatchUp();
    listed.Leave();
    // The next Bind resets to the defaults and clears this flag. If a setter does that while the
    // object is inactive, OnEnable finds the flag clear and keeps the value set.
    if (!keepStateOnDisable)
        needsRebind = true;
}

}  // namespace engine
