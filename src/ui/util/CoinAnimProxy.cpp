/*
 * Plays a coin burst as one tween sequence per coin. Init must run before Play, since it collects
 * the coins and sizes seq to match, so that seq[i] belongs to coins[i]. Play can be repeated: it
 * stops a coin's earlier sequence before starting the next.
 */
#include "ui/util/CoinAnimProxy.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/object/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace island {

namespace {

// A uniformly random point of the unit disc.
glm::vec2 InsideUnitCircle() {
    // The square root spreads points evenly over the area: a quarter of them fall within r = 0.5,
    // which holds a quarter of the disc.
    const float r = std::sqrt(engine::Random::Value());
    const float a = engine::Random::Range(0.f, glm::two_pi<float>());
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace

void CoinAnimProxy::Init() {
    coins.clear();
    const engine::Transform& t = transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (auto* rect = t.GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
            coins.emplace_back(rect);
    }
    seq.assign(coins.size(), engine::Sequence{});
}

void CoinAnimProxy::Play(const glm::vec3& target, std::function<void()> onComplete) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        engine::RectTransform* coin = coins[i].Get();
        if (!coin)
            continue;
        // Must come before the reset, or the old tween would go on moving the coin.
        seq[i].Kill();
        coin->SetLocalPosition(glm::vec3(0.f));
        const glm::vec2 scatter = coin->AnchoredPosition() + InsideUnitCircle() * radius;
        engine::Sequence s = engine::tween::NewSequence();
        s.Append(engine::tween::AnchorMove(*coin, scatter, exploreTime))
            .Append(engine::tween::Move(*coin, target, flyTime));
        // The first coin times the whole burst: 0.5 + 1.0 + 0.1 = 1.6 s with the default times, as
        // in AnimTime.
        if (i == 0) {
            s.AppendInterval(0.1f);
            if (onComplete)
                s.OnComplete(std::move(onComplete));
        }
        seq[i] = s;
    }
}

}  // namespace island
