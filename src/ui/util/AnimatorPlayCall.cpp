/*
 * Turns "this animation is over" into a callback by polling animator states. The AnimatorExtension
 * calls first change the animator, then queue a watch on the one persistent AnimatorPlayCall. Its
 * Update runs Check on the queued watches each frame; Check first learns which state to watch,
 * then waits until that state is neither current nor next.
 */
#include "ui/util/AnimatorPlayCall.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace island {

AnimatorPlayCall* AnimatorPlayCall::I() {
    // An instance already being destroyed counts as gone, so a watch is not queued on an object
    // that will stop updating.
    if (AnimatorPlayCall* existing = instance.Get(); existing && !existing->IsBeingDestroyed())
        return existing;
    engine::GameObject* go = engine::GameObject::Create("AnimatorPlayCall");
    AnimatorPlayCall* made = go->AddComponent<AnimatorPlayCall>();
    instance = made;
    go->GetScene().DontDestroyOnLoad(go);
    return made;
}

void AnimatorPlayCall::OnIsPlayOver(engine::Animator* animator, bool isCurrent,
                                    std::function<void()> action) {
    if (!action)
        return;
    AnimatorPlayCallParam watch;
    watch.Action = std::move(action);
    watch.Animator = animator;
    watch.IsCurrent = isCurrent;
    Pools.push_back(std::move(watch));
}

void AnimatorPlayCall::Update() {
    // After a removal the index still advances: the watch that moved into the
    // freed place is checked on the next frame.
    for (std::size_t i = 0; i < Pools.size(); ++i) {
        // The action called inside Check may append watches and reallocate the list. An index
        // survives that, and since new watches go to the end, i still names the finished one.
        if (Check(Pools[i]))
            Pools.erase(Pools.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool AnimatorPlayCall::Check(AnimatorPlayCallParam& watch) {
    if (!watch.Action)
        return true;
    const engine::Animator* animator = watch.Animator.Get();
    if (!animator)
        return true;  // its object is gone: nothing will leave the state any more
    if (watch.shortNameHash == 0) {
        // The state is learned here, not when the watch is queued. While the hash reads 0, as when
        // no next state is reported yet, it is asked for again on the next frame.
        const engine::AnimatorStateInfo info =
            watch.IsCurrent ? animator->GetCurrentAnimatorStateInfo(watch.Layer)
                            : animator->GetNextAnimatorStateInfo(watch.Layer);
        if (info.shortNameHash != 0)
            watch.shortNameHash = info.shortNameHash;
    }
    // Example with watched state 7: current 3, next 7 is still coming in; current 7 is playing;
    // current 9, next 0 means it has been left, and the action runs.
    if (animator->GetCurrentAnimatorStateInfo(watch.Layer).shortNameHash == watch.shortNameHash)
        return false;
    if (animator->GetNextAnimatorStateInfo(watch.Layer).shortNameHash != watch.shortNameHash) {
        // The action may add watches (and move the list): take it out first.
        const std::function<void()> action = std::move(watch.Action);
        action();
        // The call may have moved the list, so watch must not be touched any more.
        return true;
    }
    return false;
}

void AnimatorExtension::SetTrigger(engine::Animator* animater, std::string_view name,
                                   Action action) {
    if (animater)
        animater->SetTrigger(name);
    AnimatorPlayCall::I()->OnIsPlayOver(animater, false, std::move(action));
}

void AnimatorExtension::SetBool(engine::Animator* animater, std::string_view name, bool value,
                                Action action) {
    if (animater)
        animater->SetBool(name, value);
    AnimatorPlayCall::I()->OnIsPlayOver(animater, false, std::move(action));
}

void AnimatorExtension::Play(engine::Animator* animater, std::string_view name, Action action) {
    if (animater)
        animater->Play(name);
    // Watches the current state, as Play switches at once; the trigger and bool calls watch the
    // next state, the one their transition leads to.
    AnimatorPlayCall::I()->OnIsPlayOver(animater, true, std::move(action));
}

void AnimatorExtension::OnOver(engine::Animator* animater, bool isCurrent, Action action) {
    AnimatorPlayCall::I()->OnIsPlayOver(animater, isCurrent, std::move(action));
}

}  // namespace island
