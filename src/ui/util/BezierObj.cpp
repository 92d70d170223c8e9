/*
 * Moves one pooled icon along a cubic curve and returns it to the pool at the end. SetTarget sets
 * up a flight and its bend, then Update alone carries it on from curTime. Because the icon is
 * reused, SetTarget renews the end points, time and bend for each flight.
 */
#include "ui/util/BezierObj.h"

#include "assets/ObjectPool.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/util/ToolMgr.h"

namespace island {

void BezierObj::SetTarget(const glm::vec3& _start, const glm::vec3& _final, float delayTime) {
    startPos = _start;
    finalPos = _final;
    Reset();
    gameObject().SetActive(true);
    // Must follow Reset, which sets the time to 0. A delay of 0.3 starts the clock at -0.3, and
    // the visible part stays hidden until it passes 0.
    curTime -= delayTime;
    ShowVisiblePart(curTime > 0.f);
    randomOffset = engine::Random::Range(-1.f, 1.f);
    // Searches the icon's parents, so the icon must already be under its canvas.
    bendWidth = CanvasBendWidth();
}

// On an overlay canvas world units are screen pixels, so a bend of one unit
// would not show: the bend is measured against the canvas instead.
float BezierObj::CanvasBendWidth() const {
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!rect)
        return 1.f;
    // Local width times world scale: 720 at scale 1.5 is 1080 world units, giving a bend width of
    // 108.
    const float width = rect->GetRect().width * rect->LossyScale().x;
    return width > 0.f ? width * BendShare : 1.f;
}

void BezierObj::Reset() {
    transform().SetPosition(startPos);
    curTime = 0.f;
}

void BezierObj::Update() {
    curTime += engine::Time::DeltaTime();
    ShowVisiblePart(curTime > 0.f);
    dir = finalPos - startPos;
    progress = maxTime > 0.f ? curTime / maxTime : 1.f;
    // Only the two inner control points are shifted, so the flight still begins at startPos and
    // ends at finalPos.
    const glm::vec3 bend(randomOffset * bendWidth, 0.f, 0.f);
    transform().SetPosition(ToolMgr::BezierPoint(progress, startPos, startPos + 0.2f * dir + bend,
                                                 startPos + 0.8f * dir + bend, finalPos));
    if (progress >= 1.f)
        ObjectPool::Instance().Recycle(&gameObject(), true);
}

void BezierObj::ShowVisiblePart(bool show) {
    engine::Transform& t = transform();
    if (t.ChildCount() > 0)
        t.GetChild(0)->gameObject().SetActive(show);
}

}  // namespace island
