/*
 * Tests SoundMgr: its music and effect channels, muting and volume, the clip cache and the fade
 * from one music clip to the next. The fixture takes its clips from the test data folder and calls
 * Init, which makes the channels the other calls work on. Time moves with Step at 60 frames a
 * second, so a fade can be checked at a chosen moment. The last test leaves the fixture aside and
 * boots the game itself to see that the manager is attached and initialised there.
 */
#include <any>
#include <array>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/Send.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "sound/SoundMgr.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using engine::AudioSource;
using engine::LogLevel;

class SoundMgrTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        mgr = SoundMgr::Instance();
        // The channels do not exist before this call; bgSource is still null until then, as the
        // boot test at the end shows.
        mgr->Init();
    }
    SoundMgr* mgr = nullptr;
};

TEST_F(SoundMgrTest, InitMakesTheMusicAndEffectChannels) {
    engine::Transform& t = mgr->transform();
    ASSERT_EQ(t.ChildCount(), 2u);
    EXPECT_EQ(t.GetChild(0)->gameObject().Name(), "musicBg");
    EXPECT_EQ(t.GetChild(1)->gameObject().Name(), "soundGo");
    ASSERT_NE(mgr->bgSource, nullptr);
    EXPECT_EQ(mgr->bgSource, t.GetChild(0)->gameObject().GetComponent<AudioSource>());
    EXPECT_TRUE(mgr->bgSource->Loop());
    // The effect object starts with a single source, soundSource. Channels that GetAudioSource
    // adds later sit on the same object but are tracked in sourcesList, which is therefore still
    // empty.
    std::vector<AudioSource*> effects;
    mgr->soundGo->GetComponents(effects);
    EXPECT_EQ(effects, (std::vector<AudioSource*>{mgr->soundSource}));
    EXPECT_FALSE(mgr->soundSource->Loop());
    EXPECT_TRUE(mgr->sourcesList.empty());
}

TEST_F(SoundMgrTest, MusicStateChangeMutesAndUnmutesWithoutTouchingTheVolume) {
    mgr->SetMusicVol(0.6f, false);
    // The payload says whether music is on, so false mutes. Muting is kept apart from the volume,
    // and the 0.6 is still there when music comes back.
    Send::SendWith(SendType::MusicStateChange, false);
    EXPECT_TRUE(mgr->bgSource->Mute());
    EXPECT_FLOAT_EQ(mgr->bgSource->Volume(), 0.6f);
    Send::SendWith(SendType::MusicStateChange, true);
    EXPECT_FALSE(mgr->bgSource->Mute());
    EXPECT_FLOAT_EQ(mgr->bgSource->Volume(), 0.6f);
}

TEST_F(SoundMgrTest, AMusicStateChangeWithoutABoolIsIgnoredWithAWarning) {
    Send::SendMsg(SendType::MusicStateChange);
    // An int is not taken as a bool, so this 1 is refused like the message without a payload, one
    // warning for each.
    Send::SendWith(SendType::MusicStateChange, 1);
    EXPECT_FALSE(mgr->bgSource->Mute());
    EXPECT_EQ(engine::Log::Count(LogLevel::Warning), 2u);
}

TEST_F(SoundMgrTest, VolumeSettersCloseToZero) {
    struct Case {
        float vol;
        bool close;
        float expected;
    };
    // The close flag beats the volume: 0.7 with close set gives 0, while 0.7 without it stays 0.7.
    // Both setters must follow the same rule.
    for (const Case c : {Case{0.7f, true, 0.f}, Case{0.7f, false, 0.7f}, Case{0.2f, false, 0.2f}}) {
        mgr->SetMusicVol(c.vol, c.close);
        EXPECT_FLOAT_EQ(mgr->bgSource->Volume(), c.expected);
        mgr->SetSoundVo(c.vol, c.close);
        EXPECT_FLOAT_EQ(mgr->soundSource->Volume(), c.expected);
    }
}

TEST_F(SoundMgrTest, ClipsAreCachedAndAMissingOneIsCachedAsNull) {
    engine::AudioClipPtr beep = mgr->GetClip("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(mgr->GetClip("Beep"), beep);
    // The failed load is stored as a null entry under its name, so the second request finds the
    // entry and logs no further error.
    EXPECT_EQ(mgr->GetClip("Nope"), nullptr);
    EXPECT_EQ(mgr->GetClip("Nope"), nullptr);
    EXPECT_TRUE(mgr->clips.contains("Nope"));
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 1u) << "the loader is asked once";
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_Music from Sound/Nope"));
}

TEST_F(SoundMgrTest, GetAudioSourceReusesAChannelOnceItHasStopped) {
    AudioSource* first = mgr->GetAudioSource();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsPlaying()) << "it does not start by itself";
    EXPECT_EQ(&first->gameObject(), mgr->soundGo);
    first->SetClip(mgr->GetClip("Beep"));
    first->Play();
    // The first channel is still playing, so a second one has to be made. Once the beep has ended
    // the first is handed out again and the list stays at two.
    AudioSource* second = mgr->GetAudioSource();
    EXPECT_NE(second, first);
    EXPECT_EQ(mgr->sourcesList.size(), 2u);
    Step(40);  // the 0.5 s beep is over
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(mgr->GetAudioSource(), first);
    EXPECT_EQ(mgr->sourcesList.size(), 2u);
}

TEST_F(SoundMgrTest, PlayBgMusicOfAMissingClipDoesNothing) {
    mgr->PlayBgMusic("Nope");
    mgr->PlayBgMusic("Nope");
    // 200 frames are over three seconds, longer than a full fade out and in, so a fade started for
    // the missing clip would have shown by now.
    Step(200);
    EXPECT_EQ(mgr->bgSource->Clip(), nullptr);
    EXPECT_FALSE(mgr->bgSource->IsPlaying());
    EXPECT_FLOAT_EQ(mgr->bgSource->Volume(), 1.f);
    EXPECT_EQ(mgr->GetMusicLength(), 0.f);
}

TEST_F(SoundMgrTest, PlayBgMusicFadesOutSwitchesAndFadesIn) {
    engine::AudioClipPtr theme = mgr->GetClip("Theme");
    engine::AudioClipPtr wave = mgr->GetClip("Wave");
    // Set directly on the source, so that music is playing at full volume without a fade of its
    // own when the switch begins.
    mgr->bgSource->SetClip(theme);
    mgr->bgSource->Play();

    // Fading out takes 1 s and fading in 2 s, so the volume reads 0.5 after 0.5 s, 0 after 1 s,
    // 0.5 after 2 s and 1 after 3 s.
    mgr->PlayBgMusic("Wave");
    Step(30);  // 0.5 s: halfway out, the old music still on
    EXPECT_NEAR(mgr->bgSource->Volume(), 0.5f, 0.02f);
    EXPECT_EQ(mgr->bgSource->Clip(), theme);
    Step(30);  // 1 s: silent, the new clip starts
    EXPECT_NEAR(mgr->bgSource->Volume(), 0.f, 0.01f);
    EXPECT_EQ(mgr->bgSource->Clip(), wave);
    EXPECT_TRUE(mgr->bgSource->IsPlaying());
    EXPECT_LT(mgr->bgSource->Time(), 0.02f) << "from its start";
    EXPECT_NEAR(mgr->GetMusicLength(), 1.f, 1e-4f);
    Step(60);  // 2 s: a quarter of the way in (linear over 2 s)
    EXPECT_NEAR(mgr->bgSource->Volume(), 0.5f, 0.02f);
    Step(60);  // 3 s: full volume
    EXPECT_EQ(mgr->bgSource->Volume(), 1.f);
    // Five seconds in, the 1 s clip has been on for four, so it can still be playing only by
    // looping.
    Step(120);
    EXPECT_TRUE(mgr->bgSource->IsPlaying()) << "music loops";
    EXPECT_EQ(mgr->bgSource->Volume(), 1.f);
}

TEST_F(SoundMgrTest, ASecondSwitchDuringAFadeRunsBesideTheFirstAndTheLastClipStays) {
    mgr->PlayBgMusic("Wave");
    Step(30);
    // This sequence starts at 0.5 s and keeps its own timing: it switches the clip at 1.5 s and
    // reaches full volume at 3.5 s.
    mgr->PlayBgMusic("Theme");
    Step(30);  // 1 s: the first sequence switches
    EXPECT_EQ(mgr->bgSource->Clip(), mgr->GetClip("Wave"));
    Step(30);  // 1.5 s: the second one does
    EXPECT_EQ(mgr->bgSource->Clip(), mgr->GetClip("Theme"));
    Step(150);  // 4 s: both are over
    EXPECT_EQ(mgr->bgSource->Volume(), 1.f);
    EXPECT_TRUE(mgr->bgSource->IsPlaying());
}

TEST_F(SoundMgrTest, PlayAudioIsSilent) {
    mgr->PlayAudio("Beep");
    EXPECT_FALSE(mgr->soundSource->IsPlaying());
    EXPECT_TRUE(mgr->sourcesList.empty());
}

// The boot object carries the sound manager and initialises it first.
TEST(SoundMgrBootTest, LaunchAddsTheSoundManagerAndTheBootMakesItsChannelsAndThePool) {
    // This test has no fixture to clear static state, so it does so before and after. The inner
    // block makes sure the driver and the game are destroyed before the second reset.
    StaticState::ResetAll();
    {
        GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        auto game = GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        engine::HeadlessDriver driver(*game, 60.f);
        Launch* launch = Launch::Instance();
        SoundMgr* sound = launch->GetComponent<SoundMgr>();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(SoundMgr::Instance(), sound);
        EXPECT_EQ(sound->bgSource, nullptr) << "not before InitLogic";
        driver.Step(2);
        ASSERT_TRUE(launch->isInit);
        EXPECT_NE(sound->bgSource, nullptr);
        EXPECT_EQ(sound->transform().Find("musicBg")->gameObject().GetComponent<AudioSource>(),
                  sound->bgSource);
        ASSERT_NE(ObjectPool::Instance().GetTrans(), nullptr);
        EXPECT_EQ(ObjectPool::Instance().GetTrans()->gameObject().Name(), "Pool");
    }
    StaticState::ResetAll();
}

}  // namespace
}  // namespace island
