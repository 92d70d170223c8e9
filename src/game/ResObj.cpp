/*
 * Carries a float through its trip: SetData launches it, Update drifts it until it waits near the
 * shore, a worker carries it, and CollectOver flies it ashore while a timer counts down to PayOut,
 * which credits the load and recycles the float. State decides what sets the position: Drift, the
 * worker or the delivery's tweens. Bobbing and hopping act on the child model in local space, so
 * they add to the float's own movement. Init belongs before the first SetData, as it finds the
 * model that the later steps animate.
 */
#include "game/ResObj.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "assets/ObjectPool.h"
#include "core/Send.h"
#include "core/Timer.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "game/GameConst.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"
#include "game/ResAddEffect.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/Worker.h"
#include "game/World.h"
#include "ui/windows/DiamondBoxWindow.h"

namespace island {

namespace {

// Load = 5 n + m x level + 10, n in 0..9; m is 35 for sand, 30 otherwise.
int DrawLoad(EnumResType type) {
    const int n = engine::Random::Range(0, 10);
    const int m = type == EnumResType::Sand ? 35 : 30;
    const int level = GameMgr::HasInstance() && GameMgr::Instance()->IsInit()
                          ? GameMgr::Instance()->Level->Value()
                          : 1;
    // For sand at level 3 with n = 4 this gives 10 + 35 x 3 + 5 x 4 = 135. Both steps clamp, so a
    // huge saved level cannot wrap the load into a negative number.
    return AddClamped(LinearClamped(10, m, level), 5 * n);
}

// The launch position and the shore point both pass through here, so the distance Drift measures
// between them is horizontal.
glm::vec3 AtSeaLevel(const glm::vec3& p) {
    return {p.x, GameConst::SeaHeight, p.z};
}

}  // namespace

// The timer's handler is bound to this instance, so it must not fire once the float is gone.
// TimerUpdate may already have been torn down, hence the check for its instance.
ResObj::~ResObj() {
    // A float torn down with the scene must not leave its pay-out behind.
    if (payTimer && TimerUpdate::HasInstance())
        TimerUpdate::Instance()->RemoveTimer(payTimer.get());
}

void ResObj::Init() {
    if (hasInit)
        return;
    hasInit = true;
    // The slot gives each live float its own bobbing sequence. The + 1 matters because this
    // generator treats seed 0 as 1, so slots 0 and 1 would otherwise bob alike.
    bobRandom.seed(SlotIndex() + 1u);
    renderWorld = engine::RenderWorld::Current();
    // Made with the instance, so a delivery never touches the heap.
    payTimer = Timer::Make(FlySeconds, Timer::Handler::Bind<&ResObj::PayOut>(this));
    if (transform().ChildCount() == 0) {
        engine::Log::ErrorF("ResObj: the float \"{}\" has no model child; it will not bob",
                            gameObject().Name());
        // Without a model the float still drifts, pays and recycles: the later uses of tranModel
        // check it for null, and the pay timer was already made above.
        return;
    }
    tranModel = transform().GetChild(0);
    originPos = tranModel->LocalPosition();
}

void ResObj::SetData(EnumResType type, const glm::vec3& pos, const glm::vec3& target) {
    // Goes first, so that a tween left from the last trip cannot move or scale the float against
    // the values set below.
    StopAnimations();
    // 1.
    ResType = type;
    CollectPos = AtSeaLevel(target);
    // 2.
    ResCount = DrawLoad(type);
    // 3.
    transform().SetPosition(AtSeaLevel(pos));
    const float yaw = static_cast<float>(engine::Random::Range(0, 360));
    transform().SetEulerAngles({0.f, yaw, 0.f});
    // 4.
    State = EnumResObjState::Move;
    moveSpeed = WaveMgr::Instance()->FloatSpeed();
    timer = 0.f;
    // 5. The diamond box grows with the island: 0.4 on a bare one, 2.0 when all is land.
    float size = FloatScale;
    // Relies on ResType having been set in step 1. With half the land unlocked the box gets 0.4 x
    // (1 + 4 x 0.5) = 1.2.
    if (IsDiamondBox()) {
        const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
        size *= 1.f + 4.f * (world ? world->GetLandUnlockProgress() : 0.f);
    }
    transform().SetLocalScale(glm::vec3(0.f));
    engine::tween::Scale(transform(), size, GrowSeconds);
    // 6.
    worker = nullptr;
}

void ResObj::Update() {
    switch (State) {
        case EnumResObjState::Move:
            Drift();
            // The float that arrives this frame bobs already.
            Bob();
            break;
        case EnumResObjState::CanCollect:
            Bob();
            break;
        case EnumResObjState::Collecting:
            // The position is copied from the worker each frame. If the Ref yields no worker, the
            // float stays where it last was.
            if (const Worker* w = worker.Get())
                transform().SetPosition(w->transform().Position() + glm::vec3(0.f, CarryLift, 0.f));
            break;
        case EnumResObjState::ToCollect:  // rests where it was claimed
        case EnumResObjState::Collected:  // the delivery's tweens move it
            break;
    }
}

void ResObj::Drift() {
    const glm::vec3 pos = transform().Position();
    const glm::vec3 toShore = CollectPos - pos;
    const float distance = glm::length(toShore);
    // At distance 0 the division would give NaN and lose the position, so the step is skipped; the
    // arrival test below still runs.
    if (distance > 0.f)
        transform().SetPosition(pos + toShore / distance * moveSpeed * engine::Time::DeltaTime());
    const glm::vec3 left = CollectPos - transform().Position();
    const float stop = IsDiamondBox() ? BoxStopDistance : StopDistance;
    // Measured again after the move, so arrival counts in the same frame. Squares are compared to
    // spare a root: a float 4.9 units away gives 24.01 < 25 and stops, while one at exactly 5
    // drifts on.
    if (glm::dot(left, left) < stop * stop) {
        // Set before the message goes out, so a receiver that looks at the floats finds this one
        // ready to collect.
        State = EnumResObjState::CanCollect;
        Send::SendMsg(SendType::ResStateChange);
    }
}

void ResObj::Bob() {
    // The bob is the picture's alone: it moves the model, never the float
    // (which carries the collider), and draws from the float's own random
    // source. Where nothing draws the world it rests.
    if (renderWorld && !renderWorld->Drawn())
        return;
    std::uniform_real_distribution<float> pace(BobRateMin, BobRateMax);
    // The pace scales the phase, not the height: 0.1 s at pace 3 adds 0.3 to the phase, and the
    // model stays within BobHeight of originPos whatever is drawn.
    timer += engine::Time::DeltaTime() * pace(bobRandom);
    if (engine::Transform* model = tranModel.Get())
        model->SetLocalPosition(originPos + glm::vec3(0.f, std::sin(timer) * BobHeight, 0.f));
}

void ResObj::StartCollect(Worker* w) {
    State = EnumResObjState::Collecting;
    worker = w;
}

void ResObj::SetPosAndState(EnumResObjState state, const glm::vec3& pos) {
    transform().SetPosition(AtSeaLevel(pos));
    State = state;
}

void ResObj::CollectOver() {
    // 1.
    paidCount = ResCount;
    // 2.
    if (WaveMgr::HasInstance())
        WaveMgr::Instance()->CollectFloat(this);
    // From here Update leaves the position alone. Were the state still Collecting, it would put
    // the float back on its worker each frame and fight the flight tween.
    State = EnumResObjState::Collected;
    // 3.
    engine::tween::Move(transform(), CollectPos + glm::vec3(0.f, FlyLift, 0.f), FlySeconds)
        .SetEase(engine::Ease::OutCubic);
    // 4. Up and down again while it flies, both made now so the frames of
    // the flight make nothing.
    if (engine::Transform* model = tranModel.Get()) {
        // The hop takes two halves of 0.5 s, so it ends together with the flight. Its target is
        // the model, the same one StopAnimations passes to KillTweensOf.
        engine::tween::NewSequence()
            .Append(engine::tween::LocalMove(*model, originPos + glm::vec3(0.f, HopLift, 0.f),
                                             FlySeconds / 2)
                        .SetEase(engine::Ease::Linear))
            .Append(engine::tween::LocalMove(*model, originPos, FlySeconds / 2))
            .SetTarget(model);
    }
    // 5.
    if (!payTimer)  // a float that skipped Init
        payTimer = Timer::Make(FlySeconds, Timer::Handler::Bind<&ResObj::PayOut>(this));
    // The timer lasts as long as the flight, so the load is paid as the float lands.
    TimerUpdate::Instance()->AddTimer(payTimer);
}

void ResObj::PayOut() {
    // Type, amount and place are copied out first, because Clear hands the float back to the pool
    // before the pop-up is shown.
    const EnumResType type = ResType;
    const int count = paidCount;
    const glm::vec3 popUpAt = CollectPos + glm::vec3(0.f, PopUpLift, 0.f);
    GameMgr& game = *GameMgr::Instance();
    // A type without a balance of its own pays nothing here, but the experience is still granted.
    // The sum is clamped, so a nearly full balance stops at the top of the int range.
    if (LocalBindIntValue* res = game.GetRes(type))
        res->SetValue(AddClamped(res->Value(), count));
    game.AddExp(DeliveryExp);
    if (WaveMgr::HasInstance())
        WaveMgr::Instance()->OnDelivered(this, type, count);
    // Comes before the pop-up is fetched, so a pop-up that fails to load costs the picture alone:
    // the load is paid and the float is back in the pool.
    Clear();
    engine::GameObject* o = ObjectPool::Instance().Get("UI", "ResAddEffect");
    if (!o) {
        engine::Log::Error("ResObj: the amount pop-up UI/ResAddEffect could not be loaded");
        return;
    }
    auto* effect = o->GetComponent<ResAddEffect>();
    // The component is added the first time a pooled object lacks it; later uses find it again,
    // and Init then returns at once.
    if (!effect)
        effect = o->AddComponent<ResAddEffect>();
    effect->Init();
    effect->Show(type, count, popUpAt);
}

void ResObj::StopAnimations() {
    engine::tween::KillTweensOf(&transform());
    if (engine::Transform* model = tranModel.Get()) {
        engine::tween::KillTweensOf(model);
        // A hop cut short would leave the model in mid-air, and the next trip would start from
        // there.
        model->SetLocalPosition(originPos);
    }
}

void ResObj::Clear() {
    StopAnimations();
    worker = nullptr;
    ObjectPool::Instance().Recycle(&gameObject());
}

void ResObj::OnClick() {
    // The Collected test makes a second tap on the same box do nothing. A box can be taken while
    // it still drifts as well as when it waits.
    if (!IsDiamondBox() || State == EnumResObjState::Collected)
        return;
    State = EnumResObjState::Collected;
    if (WaveMgr::HasInstance())
        WaveMgr::Instance()->CollectBox(this);
    Clear();
    // The box is already off the wave's list and recycled here, so it counts as taken even when
    // there is no window to open.
    if (DiamondBoxWindow* box = DiamondBoxWindow::Instance())
        box->TryOpen();
}

}  // namespace island
