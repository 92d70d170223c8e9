/*
 * Runs the SDL audio backend on SDL's dummy driver, so that mixer channels play without a sound
 * device. The fixture opens the backend, hands it to the engine's audio system and writes a short
 * WAV into a temporary directory for the sources to play. The tests then compare the channel
 * number a source holds with what SDL_mixer itself reports for that channel. The last test stands
 * outside the fixture, since it needs the opening of the device to fail.
 */
#include <stdlib.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Numbers are written as they lie in memory, which is the byte order WAV wants on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus two per
    // sample. Two seconds make 44100 samples, 88200 bytes of data and 88236 here.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A ramp of 50 samples from -1000 up to 960, repeated 441 times a second.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>((i % 50) * 40 - 1000)));
}

class SdlAudioTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be set before Open, which is where the driver is chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto device = engine::sdl::SdlAudio::Open();
        if (!device)
            GTEST_SKIP() << "SDL's dummy audio driver did not open";
        // Taken before the move below, which leaves `device` empty.
        audio = device.get();
        Eng().GetSystem<engine::AudioSystem>()->SetBackend(std::move(device));
        WriteWav(tmp.Path() / "splash.wav", 2.f);
    }
    void TearDown() override {
        // The backend is taken out while the engine still exists, and the engine is tested for
        // null before it is asked for the system.
        if (auto* system = engine_ ? Eng().GetSystem<engine::AudioSystem>() : nullptr)
            system->SetBackend(nullptr);
        EngineTest::TearDown();
    }
    // The length is given by hand and not read from the file, so a clip may claim a length even
    // when its file cannot be decoded.
    engine::AudioSource* Source(const std::string& wav, float length) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "splash";
        clip->file = tmp.Path() / wav;
        clip->length = length;
        auto* s = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(clip);
        return s;
    }
    testing_support::TempDir tmp;
    engine::sdl::SdlAudio* audio = nullptr;
};

TEST_F(SdlAudioTest, ASourceThatPlaysHoldsAMixerChannelWithItsVolume) {
    engine::AudioSource* s = Source("splash.wav", 2.f);
    s->SetVolume(0.5f);
    s->Play();
    // Copied, because Stop sets the source's own number back to -1.
    const int channel = s->backendChannel;
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    // A volume of -1 only asks for the current one. Half of the mixer's 128 is 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    s->SetMute(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    s->Stop();
    EXPECT_EQ(s->backendChannel, -1);
    EXPECT_EQ(Mix_Playing(channel), 0);
}

TEST_F(SdlAudioTest, AStoppedSourceNeverSilencesTheChannelAnotherSourceNowUses) {
    engine::AudioSource* a = Source("splash.wav", 2.f);
    engine::AudioSource* b = Source("splash.wav", 2.f);
    a->Play();
    const int channel = a->backendChannel;
    ASSERT_GE(channel, 0);
    // The mixer finished a's clip before the game clock did, and gave the
    // channel to b.
    Mix_HaltChannel(channel);
    b->Play();
    // The case only means something if b was given the very channel a had.
    ASSERT_EQ(b->backendChannel, channel);
    a->Stop();
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(b->backendChannel, channel);
}

TEST_F(SdlAudioTest, AClipThatCannotBeDecodedIsSilentAndSaidOnce) {
    std::ofstream(tmp.Path() / "broken.wav") << "not a wave";
    engine::AudioSource* s = Source("broken.wav", 1.f);
    // Played twice so that a message logged on each attempt would be counted as two below.
    s->Play();
    s->Play();
    EXPECT_EQ(s->backendChannel, -1);
    EXPECT_TRUE(s->IsPlaying());  // the game's state carries on without sound
    std::size_t lines = 0;
    for (const auto& r : engine::Log::Recent())
        lines += r.text.find("broken.wav") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST(SdlAudioDeviceTest, WithoutASoundDeviceTheGameRunsSilentlyAndSaysSo) {
    // Emptied so that the warning found below can only come from this Open.
    engine::Log::ClearMemory();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(engine::sdl::SdlAudio::Open(), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "runs silently"));
}

}  // namespace
