#pragma once

#include <memory>
#include <random>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/EnumResObjState.h"
#include "game/EnumResType.h"
#include "game/IClickObj.h"

namespace engine {
class RenderWorld;
}

namespace island {

class Timer;
class Worker;

// A float: a pooled object from the "Float" folder carrying wood, stone or
// sand (or, with type Diamond, the diamond box). It drifts towards its shore
// point, waits a few units short of it while its model bobs, rides on the
// worker who fetches it, and when delivered flies onto the shore and pays
// its load a second later. The diamond box is never fetched; a tap takes it.
class ResObj : public engine::Component, public IClickObj {
  public:
    static constexpr float StopDistance = 5.f;     // a float waits this far from its shore point
    static constexpr float BoxStopDistance = 3.f;  // the diamond box comes closer
    static constexpr float GrowSeconds = 1.f;      // from nothing to full size when released
    static constexpr float FloatScale = 0.4f;      // full size of a float
    static constexpr float BobHeight = 0.1f;       // the model bobs this far up and down
    static constexpr float BobRateMin = 0.1f;      // bobbing phase per second, drawn each frame
    static constexpr float BobRateMax = 5.f;       //
    static constexpr float CarryLift = 0.5f;       // rides this far above its worker
    static constexpr float FlySeconds = 1.f;       // the delivery flight, and the wait for pay
    static constexpr float FlyLift = 1.f;          // lands this far above the shore point
    static constexpr float HopLift = 1.2f;         // the model's hop during the flight
    static constexpr float PopUpLift = 2.f;        // where the amount pop-up starts
    static constexpr int DeliveryExp = 5;          // experience per delivered float

    EnumResType ResType = EnumResType::Wood;  // Diamond marks the diamond box
    int ResCount = 0;                         // the load
    EnumResObjState State = EnumResObjState::Move;
    glm::vec3 CollectPos{0.f};                 // the shore point; always at sea level
    float moveSpeed = 0.f;                     // units per second while drifting
    engine::Ref<engine::Transform> tranModel;  // first child: the model that bobs
    glm::vec3 originPos{0.f};                  // the model's local position at Init
    float timer = 0.f;                         // bobbing phase
    bool hasInit = false;
    engine::Ref<Worker> worker;  // who carries it, while Collecting

    ResObj() = default;
    // A copy is a fresh float: it finds its own model and has no timer.
    ResObj(const ResObj& other) : Component(other) {}
    ~ResObj() override;

    bool IsDiamondBox() const { return ResType == EnumResType::Diamond; }

    // Finds the model, on the first call for this pooled instance only.
    void Init();
    // Readies the float for another trip: load, place, size and state.
    void SetData(EnumResType type, const glm::vec3& pos, const glm::vec3& target);
    void Update() override;
    // Delivered by its worker: off the wave's list, the flight to the shore,
    // and the pay-out a second later.
    void CollectOver();

    void ChangeState(EnumResObjState s) { State = s; }
    void SetCollect() { State = EnumResObjState::ToCollect; }
    void StartCollect(Worker* w);
    // Places it at sea level at `pos` in `state`; sends nothing.
    void SetPosAndState(EnumResObjState state, const glm::vec3& pos);
    // Back to the pool, carried by nobody.
    void Clear();

    // A tap takes the diamond box; other floats ignore taps.
    void OnClick() override;

  private:
    void Drift();
    void Bob();
    void PayOut();
    void StopAnimations();

    // The bob's pace is drawn from a source of its own: how often a float
    // bobs depends on the frame rate, and a look must not move the game's
    // random draws (which float comes next, what it carries).
    std::minstd_rand bobRandom;
    // The world that draws the model, found once: the bob rests while
    // nothing draws it.
    const engine::RenderWorld* renderWorld = nullptr;
    int paidCount = 0;                // the load kept at delivery, paid by the timer
    std::shared_ptr<Timer> payTimer;  // made once per instance, reused by every delivery
};

}  // namespace island
