#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace island {

class Timer;

// One fish under the sea. A single fish wanders around where it started; a
// school fish rides on the school's "group" object and only turns towards
// the school's goal. A caught fish hides for 10 to 19 s while a copy of it
// leaps onto the nearest unlocked land tile and pays one diamond there.
class FishAi : public engine::Component {
  public:
    static constexpr float MaxHeight = -3.f;  // the band fish swim in
    static constexpr float MinHeight = -5.f;
    static constexpr int MinHideSeconds = 10;  // a caught fish is away this long...
    static constexpr int MaxHideSeconds = 19;  // ...up to this, in whole seconds
    static constexpr float LeapTime = 0.8f;    // the copy's flight to the shore
    static constexpr float LeapRise = 3.f;     // how high the arc's inner points lie above the line
    static constexpr float LandAbove = 1.5f;   // the arc ends this far above the tile
    static constexpr int LeapPoints = 10;      // points of the arc the copy flies through
    static constexpr float ArriveDistanceSq = 0.3f;  // a goal this close is reached
    static constexpr const char* PoolPath = "Fish";  // the fish templates' folder in the pool

    glm::vec3 startPos{0.f};  // where it was set up; a single fish wanders around it
    float moveSpeed = 0.f;    // units per second
    float radius = 0.f;       // how far a single fish wanders from startPos
    glm::vec3 target{0.f};    // where it swims (school fish: only faces it)
    bool isGroup = false;     // rides on the school
    glm::vec3 offset{0.f};    // its place in the school (local position)
    std::string fishName;     // its kind: the pool template a leaping copy comes from

    void Init(bool group);  // named after its scene object
    void Init(bool group, std::string name);
    // A single fish swims towards its goal and picks the next one there;
    // school fish do nothing. Runs while the fish is hidden too.
    void Tick();
    void RefreshTarget();
    // The school heads for `pos`: the fish faces where its place will be.
    void SetGroupTarget(const glm::vec3& pos);
    // Caught by the player's net: hides, leaps ashore as a copy, pays a diamond.
    void OnCatch();

    // A point drawn uniformly inside the unit sphere, and a direction drawn
    // uniformly on it.
    static glm::vec3 InsideUnitSphere(engine::Random& random);
    static glm::vec3 OnUnitSphere(engine::Random& random);
    // Moves `t` towards `goal` by `step` units, never past it, however long
    // the frame was.
    static void StepTowards(engine::Transform& t, const glm::vec3& goal, float step);

    void OnDestroy() override;

  private:
    void Show();
    static float RandomHeight();

    std::shared_ptr<Timer> showTimer;  // brings a caught fish back; null while it is out
};

}  // namespace island
