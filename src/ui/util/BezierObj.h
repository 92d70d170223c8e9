#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace island {

// One flying icon: from a start point it flies on a cubic curve to its end
// point over maxTime seconds, after an optional delay during which its
// visible part (its first child) stays hidden, then it goes back to the pool.
// Each flight bends sideways (along world x) by its own random offset, up to
// a tenth of the width of the canvas it flies on, so a burst fans out.
class BezierObj : public engine::Component {
  public:
    glm::vec3 startPos{0.f};   // world
    glm::vec3 finalPos{0.f};   // world
    float curTime = 0.f;       // flight time so far; negative while the start waits
    float maxTime = 1.0f;      // seconds of the flight
    float progress = 0.f;      // curTime / maxTime
    float randomOffset = 0.f;  // sideways bend, drawn per flight in -1..1
    glm::vec3 dir{0.f};        // finalPos - startPos
    // World units of bend per unit of randomOffset: a tenth of the width of
    // the canvas the icon flies on (1 off a canvas), taken at SetTarget.
    float bendWidth = 1.f;

    static constexpr float BendShare = 0.1f;  // of the canvas width, at randomOffset 1

    // Starts a flight `delayTime` seconds from now (the icon is shown at once,
    // its visible part once the delay is over).
    void SetTarget(const glm::vec3& _start, const glm::vec3& _final, float delayTime);
    // Back at the start, time 0.
    void Reset();

    void Update() override;

  private:
    void ShowVisiblePart(bool show);
    float CanvasBendWidth() const;
};

}  // namespace island
