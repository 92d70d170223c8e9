/*
 * Checks how audio sources play, stop and fade under a headless audio system, with no sound device
 * needed. Tests build a source through the fixture, start it, then move the clock with Step, whose
 * frames last 1/60 s, and read back the source's state or the system's count of playing sources.
 * One test swaps in a backend that writes its callbacks to a shared log, which the fixture empties
 * before each test. Destroyed objects need at least one more Step before their effects can be
 * checked.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTweens.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Kept outside the backend because SetBackend takes ownership of that object, while the test still
// has to read the log afterwards.
std::vector<std::string> calls;

class RecordingBackend : public AudioBackend {
  public:
    void OnPlay(AudioSource& s) override { calls.push_back("play " + s.gameObject().Name()); }
    void OnStop(AudioSource& s) override { calls.push_back("stop " + s.gameObject().Name()); }
    void OnChange(AudioSource& s) override { calls.push_back("change " + s.gameObject().Name()); }
    void OnRelease(AudioSource&) override { calls.push_back("release"); }
};

class AudioSourceTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    // A clip that is only a length: the headless system needs nothing more.
    static AudioClipPtr ClipOf(float seconds) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "test";
        clip->length = seconds;
        return clip;
    }
    // Plays nothing by itself: the backend test expects its log to begin with the one play entry
    // from its own Play call.
    AudioSource* MakeSource(const char* name, float clipSeconds, bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(ClipOf(clipSeconds));
        s->SetLoop(loop);
        return s;
    }
    AudioSystem& System() { return *Eng().GetSystem<AudioSystem>(); }
};

TEST_F(AudioSourceTest, ANonLoopingClipPlaysForItsLengthOfGameTime) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    Step(29);  // 0.483 s
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 29.f / 60.f, 1e-4f);
    // The clip lasts 30 frames. Checking at 29 and 31 keeps rounding in the summed frame times
    // from deciding the result.
    Step(2);  // 0.517 s
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
    EXPECT_EQ(System().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayingTimeFollowsTheScaledClock) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    Time::SetTimeScale(0.5f);
    s->Play();
    Step(59);  // 0.983 s of real time, 0.49 s of game time
    EXPECT_TRUE(s->IsPlaying());
    // Now 61 frames at half speed, about 0.508 s of game time, just past the clip's 0.5 s.
    Step(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundUntilStopped) {
    AudioSource* s = MakeSource("Music", 0.5f, true);
    s->Play();
    Step(75);  // 1.25 s
    EXPECT_TRUE(s->IsPlaying());
    // 1.25 s less two full passes of 0.5 s leaves 0.25 s.
    EXPECT_NEAR(s->Time(), 0.25f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->Play();
    Step(20);
    s->Play();
    EXPECT_EQ(s->Time(), 0.f);
    // Counted from the first Play this would be frame 49, well past the clip's 30.
    Step(29);
    EXPECT_TRUE(s->IsPlaying()) << "counts from the second Play";
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    auto* bare = GameObject::Create("Bare")->AddComponent<AudioSource>();
    bare->Play();
    EXPECT_FALSE(bare->IsPlaying());

    AudioSource* s = MakeSource("Fx", 0.5f);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakeStartsAgainOnEnable) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "play on awake is the default";

    // Turned off only after the first reactivation has shown the default, so the same off and on
    // cycle now gives the opposite result.
    s->SetPlayOnAwake(false);
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOnePlaying) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->Play();
    // The new clip does not start by itself either; it would take another Play.
    s->SetClip(ClipOf(1.f));
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteKeepsItPlaying) {
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->SetVolume(1.5f);
    EXPECT_EQ(s->Volume(), 1.f);
    s->SetVolume(-1.f);
    EXPECT_EQ(s->Volume(), 0.f);
    s->SetVolume(0.3f);
    s->Play();
    // Mute is held apart from the volume: the source plays on and Volume still reports 0.3, so
    // unmuting has a level to return to.
    s->SetMute(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
}

TEST_F(AudioSourceTest, TheBackendMirrorsPlayChangeStopAndRelease) {
    // Installed before the source exists, so the log covers its whole life.
    System().SetBackend(std::make_unique<RecordingBackend>());
    AudioSource* s = MakeSource("Fx", 0.5f);
    s->SetVolume(0.5f);  // not playing: nothing to tell
    s->Play();
    s->SetVolume(0.8f);
    s->SetVolume(0.8f);  // no change
    s->SetMute(true);
    // 31 frames are about 0.517 s, so the stop entry comes from the clip running out, with no call
    // to Stop.
    Step(31);  // the clip ends
    s->Play();
    GetScene().Destroy(&s->gameObject());
    Step(1);
    // The order matters. The two changes are the 0.8 volume and the mute; destroying a playing
    // source gives a stop before the release.
    EXPECT_EQ(calls, (std::vector<std::string>{"play Fx", "change Fx", "change Fx", "stop Fx",
                                               "play Fx", "stop Fx", "release"}));
}

TEST_F(AudioSourceTest, ASourceDestroyedWhilePlayingLeavesTheSystem) {
    AudioSource* a = MakeSource("A", 0.5f);
    AudioSource* b = MakeSource("B", 0.5f);
    a->Play();
    b->Play();
    GetScene().Destroy(&a->gameObject());
    Step(1);
    EXPECT_EQ(System().PlayingCount(), 1u);
    // B has now had 41 frames, about 0.683 s, so it ended on its own even though A left the system
    // while both were playing.
    Step(40);
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(AudioSourceTest, AVolumeTweenFadesFromTheCurrentVolumeAndDiesWithTheSource) {
    AudioSource* s = MakeSource("Music", 0.5f, true);
    s->SetVolume(0.8f);
    // Linear easing makes the halfway value predictable: 30 of 60 frames take 0.8 down to 0.4.
    Tween fade = tween::Volume(*s, 0.f, 1.f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(s->Volume(), 0.4f, 0.01f);
    Step(30);
    EXPECT_EQ(s->Volume(), 0.f);
    EXPECT_FALSE(fade.IsActive());

    Tween up = tween::Volume(*s, 1.f, 1.f);
    // Only 10 of the tween's 60 frames, so when it is found inactive below, the cause is the lost
    // source and not its normal end.
    Step(10);
    GetScene().Destroy(&s->gameObject());
    Step(2);  // freed at the end of the first frame; the tween notices in the next
    EXPECT_FALSE(up.IsActive());
}

}  // namespace
}  // namespace engine
