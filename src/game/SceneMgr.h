#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonMonoBehavior.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Light;
class ParticleSystem;
}  // namespace engine

namespace island {

class RewardData;
class Timer;
class World;

// Binds the simulation to the scene: the worlds under its own object (the
// first is the one played), the sea level of "water", the night look with
// burning fires while the worker speed boost runs, and the fishing pick.
class SceneMgr : public SingletonMonoBehavior<SceneMgr> {
  public:
    static constexpr float DarkLight = 0.4f;        // the light's colour scale at night
    static constexpr float FireInterval = 0.2f;     // fires light up this far apart
    static constexpr float CatchRadius = 0.2f;      // of the fishing pick's sphere cast
    static constexpr std::size_t CatchHits = 16;    // hits the pick looks through, nearest first
    static constexpr const char* LandTag = "Land";  // land tiles: the net stops there

    std::vector<World*> worldList;                  // one per child, child order
    engine::Light* envLight = nullptr;              // of "Directional Light"
    std::vector<engine::ParticleSystem*> fireList;  // one per child of "Fires"
    RewardData* speedRewardData = nullptr;          // the DoubleSpeed boost
    bool isPlayDark = false;

    void Init();
    bool IsInit() const { return isInit; }
    void Tick();

    // The world the game plays in: the first one; null before Init or
    // without any world (logged at Init).
    World* CurWorld() const { return worldList.empty() ? nullptr : worldList.front(); }

    // Casts the fishing net: a thin sphere along the main camera's ray
    // through the screen point catches the nearest fish it meets. Things
    // afloat (floats, markers) do not stop it; land does, so no fish is
    // caught through the island. Null-safe before Init.
    void CatchFish(const glm::vec3& screenPos);
    void OnSpeedRewardChange(float value);

    void OnDestroy() override;

  private:
    void LightFire(std::size_t index);
    void CancelFireTimers();

    std::vector<std::shared_ptr<Timer>> fireTimers;       // fires still to light
    std::array<engine::RaycastHit, CatchHits> catchHits;  // the net's hits, reused every cast
    bool isInit = false;
    bool warnedNoCamera = false;  // the net said once that it has no camera
};

}  // namespace island
