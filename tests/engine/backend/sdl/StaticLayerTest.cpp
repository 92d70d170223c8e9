/*
 * Feeds StaticLayerPolicy a sequence of frame keys and checks the step it answers for each: draw,
 * draw and keep a copy, or reuse the copy. Keys are plain values, so no GL context is opened and
 * nothing is drawn. Expected vectors read as timelines, one step per frame. The policy remembers
 * earlier frames, so each case starts with a fresh one.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/StaticLayer.h"

namespace {

using engine::sdl::StaticLayerKey;
using engine::sdl::StaticLayerPolicy;
using Step = StaticLayerPolicy::Step;

// Only the eye depends on x: the same x twice stands for a still camera, another x for a moved
// one.
StaticLayerKey KeyAt(float x) {
    StaticLayerKey k;
    k.eye = {x, 10.f, -10.f};
    k.viewport = {0, 0, 540, 960};
    k.targetSize = {540, 960};
    return k;
}

// The policy is taken by reference, so what it remembers lasts past the call and a second call
// carries on from the first.
std::vector<Step> Steps(StaticLayerPolicy& policy, const std::vector<StaticLayerKey>& keys) {
    std::vector<Step> steps;
    for (const StaticLayerKey& k : keys)
        steps.push_back(policy.Next(k));
    return steps;
}

TEST(StaticLayerPolicyTest, APictureIsKeptOnceItsKeyHoldsAndReusedAfter) {
    StaticLayerPolicy policy;
    // A key seen once is only drawn. Seen again in the next frame it has held, so the copy is made
    // then, and later frames reuse it.
    EXPECT_EQ(Steps(policy, {KeyAt(0), KeyAt(0), KeyAt(0), KeyAt(0)}),
              (std::vector<Step>{Step::Draw, Step::DrawAndKeep, Step::Reuse, Step::Reuse}));
}

TEST(StaticLayerPolicyTest, AKeyThatChangesEveryFrameNeverCostsACopy) {
    StaticLayerPolicy policy;
    EXPECT_EQ(Steps(policy, {KeyAt(0), KeyAt(1), KeyAt(2), KeyAt(3)}),
              (std::vector<Step>(4, Step::Draw)));
    EXPECT_FALSE(policy.HasKept());
}

// Any part of the key makes the kept picture stale: where the camera is,
// the light, the chunks' contents, the viewport, the sea and its coast.
TEST(StaticLayerPolicyTest, EveryPartOfTheKeyCounts) {
    struct Case {
        const char* what;
        void (*change)(StaticLayerKey&);
    };
    const Case cases[] = {
        {"view", [](StaticLayerKey& k) { k.viewProjection[3][0] += 0.01f; }},
        {"haze", [](StaticLayerKey& k) { k.fog.x += 1.f; }},
        {"viewport", [](StaticLayerKey& k) { k.viewport.z = 270; }},
        {"frame size",
         [](StaticLayerKey& k) {
             k.targetSize = {1080, 1920};
         }},
        {"layers", [](StaticLayerKey& k) { k.cullingMask = 1u; }},
        {"chunks", [](StaticLayerKey& k) { ++k.batchGeneration; }},
        {"sun", [](StaticLayerKey& k) { k.lightColor.r = 0.5f; }},
        {"night ambient", [](StaticLayerKey& k) { k.skyAmbient.b = 0.2f; }},
        {"haze colour", [](StaticLayerKey& k) { k.fogColor.g = 0.3f; }},
        {"sea level", [](StaticLayerKey& k) { k.seaLevel = -1.2f; }},
        {"sea colour", [](StaticLayerKey& k) { k.seaDeep.b = 0.4f; }},
        {"shallow water", [](StaticLayerKey& k) { k.shore.g = 0.7f; }},
        {"sky", [](StaticLayerKey& k) { k.zenith.b = 0.8f; }},
        {"coast", [](StaticLayerKey& k) { ++k.coastGeneration; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticLayerPolicy policy;
        StaticLayerKey changed = KeyAt(0);
        c.change(changed);
        // The first three frames bring the policy to Reuse, then the changed key must go through
        // the whole cycle again. Were a field left out of the comparison, the fourth step would be
        // Reuse instead of Draw.
        EXPECT_EQ(Steps(policy, {KeyAt(0), KeyAt(0), KeyAt(0), changed, changed, changed}),
                  (std::vector<Step>{Step::Draw, Step::DrawAndKeep, Step::Reuse, Step::Draw,
                                     Step::DrawAndKeep, Step::Reuse}));
    }
}

TEST(StaticLayerPolicyTest, ABriefChangeThatComesBackReusesTheKeptPicture) {
    StaticLayerPolicy policy;
    // KeyAt(5) lasts a single frame, so no copy is made for it and the one for KeyAt(0) is not
    // overwritten.
    EXPECT_EQ(Steps(policy, {KeyAt(0), KeyAt(0), KeyAt(5), KeyAt(0)}),
              (std::vector<Step>{Step::Draw, Step::DrawAndKeep, Step::Draw, Step::Reuse}));
}

TEST(StaticLayerPolicyTest, AForgottenPictureIsDrawnAndKeptAgain) {
    StaticLayerPolicy policy;
    // These two frames leave a picture kept; without Forget the next step would be Reuse.
    Steps(policy, {KeyAt(0), KeyAt(0)});
    policy.Forget();
    EXPECT_EQ(Steps(policy, {KeyAt(0), KeyAt(0), KeyAt(0)}),
              (std::vector<Step>{Step::Draw, Step::DrawAndKeep, Step::Reuse}));
}

}  // namespace
