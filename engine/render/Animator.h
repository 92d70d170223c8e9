#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderListed.h"

namespace engine {

// What one layer shows now or goes to next. A zero shortNameHash means no
// state (GetNextAnimatorStateInfo outside a transition).
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.f;  // loops counted: 2.5 is half-way through the third
    float length = 0.f;          // seconds of one loop
    float speed = 0.f;
    bool loop = false;
    bool IsName(std::string_view name) const;  // short name or "Layer.State"
};

// What the renderer poses a model with on one layer: the current state's pose
// and, during a transition, the next one's with the blend weight (0: all
// current, 1: all next).
struct AnimatorPose {
    const std::string* current = nullptr;
    float currentTime = 0.f;  // normalized
    const std::string* next = nullptr;
    float nextTime = 0.f;
    float blend = 0.f;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController: parameters, and per layer a current state, an
// optional next state during a transition, and their normalized times.
//
// Play and CrossFade take effect at once: the state info asked right after
// reports the new state. Parameters set in an Update are seen by the
// transitions in the same frame, when the animators advance (after the
// update pass, RenderWorld). A trigger stays set until a transition uses it
// or it is reset. Names that the controller does not know log a warning and
// change nothing.
//
// While nothing draws the world an animator rests: the world keeps the
// frames' steps, and the animator plays them, one frame at a time, the
// moment anything asks it something or sets it (CatchUp), or its settings
// change. What it answers is the same as if it had advanced every frame;
// an animator that nothing asks costs nothing.
class Animator : public Component {
  public:
    AnimatorControllerPtr controller;
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Keep parameters and states while the object is inactive; otherwise
    // becoming enabled again starts from the defaults (parameters set while
    // inactive then apply on top of them).
    bool keepStateOnDisable = false;

    Animator() = default;
    Animator(const Animator& other);  // settings only; a copy starts from the defaults

    // A 32-bit hash of a name, never 0 (FNV-1a).
    static int StringToHash(std::string_view name);

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // layer -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
    // Blends from the current state over normalizedDuration x its length.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.f, float normalizedTransitionTime = 0.f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.f);

    int LayerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorPose GetPose(int layer) const;

    // Back to the controller's defaults: parameters, default states at time 0.
    void Rebind();
    // One step of `seconds`, after the frames pending (CatchUp).
    void Advance(float seconds);
    // Plays the frames the world has stepped since this animator last
    // advanced, with the settings they were stepped with.
    void CatchUp() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerRun {
        int current = 0;
        float currentTime = 0.f;
        int next = -1;
        float nextTime = 0.f;
        float transitionElapsed = 0.f;
        float transitionDuration = 0.f;
    };
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };

    void Bind() const;  // runtime arrays in line with the controller
    int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    // Runtime state is mutable: catching up (which getters do) steps it.
    void Start(LayerRun& run, int layerIndex, int state, float offset, float seconds,
               float startProgress) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t) const;
    float StateSpeed(const AnimatorState& s) const;
    void AdvanceLayer(int layerIndex, float seconds, float animatorSpeed) const;
    bool ResolveState(std::string_view stateName, int& layer, int& state, const char* what) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;

    void RebindNow() const;
    void RebindTo(const AnimatorControllerPtr& c) const;
    void Step(float seconds) const;  // one frame, with the settled settings
    // `frames` frames of `seconds` each, as many Steps would play them.
    void StepFrames(float seconds, std::uint64_t frames) const;
    // No layer is in a transition or has one whose conditions hold: until a
    // parameter changes, frames only move the states' times on.
    bool Resting() const;

    friend class RenderWorld;
    // The world's frames stepped so far (RenderWorld::AnimatorFrames) that
    // this animator has been through; set when it joins the world's list.
    mutable std::uint64_t caughtUp = 0;
    // The settings of the frames not yet played: the world looks at each
    // frame's step whether they changed, and if so plays those frames first.
    mutable AnimatorControllerPtr settledController;
    mutable float settledSpeed = 1.f;
    mutable AnimatorUpdateMode settledMode = AnimatorUpdateMode::Normal;
    bool SettingsChanged() const {
        return controller != settledController || speed != settledSpeed ||
               updateMode != settledMode;
    }
    void Settle() const;

    // Runtime state follows the controller lazily, so getters may bind too.
    mutable AnimatorControllerPtr bound;  // held, so its address is never reused under us
    mutable std::vector<Value> values;
    mutable std::vector<LayerRun> runs;
    mutable bool needsRebind = true;
    detail::RenderListed<Animator> listed;
};

}  // namespace engine
