#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Animator.h"

namespace island {

// One watch: call Action once the animator has left the state it is in now
// (IsCurrent) or the one it is going to (otherwise).
struct AnimatorPlayCallParam {
    int Layer = 0;
    std::function<void()> Action;
    engine::Ref<engine::Animator> Animator;
    bool IsCurrent = false;
    int shortNameHash = 0;  // the watched state, once known
};

// Calls back when animations are over: every frame it checks the pending
// watches and drops each whose state has been left, after calling it. A
// persistent scene object made on first use.
class AnimatorPlayCall : public engine::Component {
  public:
    std::vector<AnimatorPlayCallParam> Pools;

    static AnimatorPlayCall* I();

    // Watches `animator` for `action`; nothing without an action.
    void OnIsPlayOver(engine::Animator* animator, bool isCurrent, std::function<void()> action);

    void Update() override;

  private:
    // True when the watch is done (called, or nothing left to watch).
    static bool Check(AnimatorPlayCallParam& watch);

    static inline engine::Ref<AnimatorPlayCall> instance;
};

// Animator calls with a callback when the animation they start is over.
class AnimatorExtension {
  public:
    using Action = std::function<void()>;

    static void SetTrigger(engine::Animator* animater, std::string_view name, Action action);
    static void SetBool(engine::Animator* animater, std::string_view name, bool value,
                        Action action);
    // Plays the state at once; the callback comes when it has been left.
    static void Play(engine::Animator* animater, std::string_view name, Action action);
    static void OnOver(engine::Animator* animater, bool isCurrent, Action action);
};

}  // namespace island
