#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace island {

// A coin burst: the children of its object scatter from its centre, then fly
// to a point; the first coin calls back when it has arrived.
class CoinAnimProxy : public engine::Component {
  public:
    static constexpr float AnimTime = 1.6f;  // the whole burst, roughly

    std::vector<engine::Ref<engine::RectTransform>> coins;  // the children, by Init
    float exploreTime = 0.5f;                               // seconds of the scatter
    float flyTime = 1.0f;                                   // seconds of the flight
    float radius = 200.f;                                   // canvas units of the scatter at most
    std::vector<engine::Sequence> seq;                      // one per coin

    // Takes the children's rectangles, in child order.
    void Init();
    // Scatters and flies every coin to the world point `target`; `onComplete`
    // (optional) runs 0.1 s after the first coin has arrived.
    void Play(const glm::vec3& target, std::function<void()> onComplete);
};

}  // namespace island
