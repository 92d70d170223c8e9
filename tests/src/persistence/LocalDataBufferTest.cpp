/*
 * Checks the layer between the game and its saved preferences: reads go through the buffer to the
 * store, while writes stay in the buffer until something flushes them. The tests look at both
 * sides, the buffer through LocalDataBuffer and the store through Store(), to tell where a value
 * is at each moment. Flushes come from SaveAll, from a timer in game time and from focus loss,
 * pause, quit or the ShutDown message. LocalSave is the exception that skips the buffer.
 */
#include <gtest/gtest.h>

#include "core/Send.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "persistence/LocalDataBuffer.h"
#include "persistence/LocalDataBufferDriver.h"
#include "persistence/LocalSave.h"
#include "persistence/ValueEncoding.h"
#include "support/GameFixture.h"

namespace island {
namespace {

class LocalDataBufferTest : public testing_support::GameTest {
  protected:
    // Direct access to the store, so that a test can plant a value or look at one without the
    // buffer in between.
    engine::PrefsStore& Store() { return Eng().Prefs(); }
};

TEST_F(LocalDataBufferTest, DefaultIsNotCachedAndAMissingKeyIsAbsent) {
    EXPECT_EQ(LocalDataBuffer::GetInt("k", 7), 7);
    // If the default 7 were cached, it would hide the 3 that is put into the store next.
    EXPECT_TRUE(LocalDataBuffer::Ints().empty());
    EXPECT_FALSE(LocalDataBuffer::HasKey("k"));
    Store().SetInt("k", 3);  // a later read looks at the store again
    EXPECT_EQ(LocalDataBuffer::GetInt("k", 7), 3);
    EXPECT_EQ(LocalDataBuffer::Ints().at("k"), 3);
}

TEST_F(LocalDataBufferTest, WritesStayInTheBufferUntilSaveAll) {
    LocalDataBuffer::SetInt("k", 3);
    EXPECT_TRUE(LocalDataBuffer::HasKey("k"));
    EXPECT_FALSE(Store().HasKey("k"));
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(Store().GetInt("k", 0), 3);
}

TEST_F(LocalDataBufferTest, EncodingsOfEachTypeInTheStore) {
    LocalDataBuffer::SetBool("b1", true);
    LocalDataBuffer::SetBool("b0", false);
    LocalDataBuffer::SetFloat("f", 0.1f);
    LocalDataBuffer::SetString("s", "木头");
    LocalDataBuffer::SetDouble("d", 1234);
    LocalDataBuffer::SetDouble("pi", 3.141592653589793);
    LocalDataBuffer::SaveAll();
    // A bool is kept as the integer 1 or 0 and a double as text. Changing either form would make
    // existing saves read differently.
    EXPECT_EQ(Store().GetInt("b1", -1), 1);
    EXPECT_EQ(Store().GetInt("b0", -1), 0);
    EXPECT_EQ(Store().GetFloat("f", 0), 0.1f);
    EXPECT_EQ(Store().GetString("s", ""), "木头");
    EXPECT_EQ(Store().GetString("d", ""), "1234");
    EXPECT_EQ(*DecodeDouble(Store().GetString("pi", "")), 3.141592653589793)
        << "reads back exactly";
}

TEST_F(LocalDataBufferTest, BoolReadsTrueOnlyForOne) {
    Store().SetInt("two", 2);
    Store().SetInt("one", 1);
    // The default is true, yet 2 reads as false: the default is for a missing key, not for a value
    // other than 1.
    EXPECT_FALSE(LocalDataBuffer::GetBool("two", true));
    EXPECT_TRUE(LocalDataBuffer::GetBool("one", false));
}

TEST_F(LocalDataBufferTest, UnreadableStoredDoubleLogsAndGivesTheDefaultWithoutLosingIt) {
    Store().SetString("GameTimeKey", "12,5 Stunden");
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameTimeKey", 0.0), 0.0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "\"GameTimeKey\" is not a number: \"12,5 Stunden\""));
    // Had the failed read cached its default, this save would replace the stored text with 0.
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(Store().GetString("GameTimeKey", ""), "12,5 Stunden") << "the player's text is kept";
}

TEST_F(LocalDataBufferTest, DateTimesRoundTripToTheSecondAndGarbageIsAbsent) {
    const auto t = *engine::ParseDateTime("2026-12-22 12:34:56");
    LocalDataBuffer::SetDateTime("OpenGameTimeKey", t);
    EXPECT_EQ(LocalDataBuffer::GetDateTime("OpenGameTimeKey"), t);
    Store().SetString("LeaveGameTimeKey", "yesterday-ish");
    // Unreadable text and a missing key give the same empty result, so a caller cannot tell them
    // apart from it.
    EXPECT_EQ(LocalDataBuffer::GetDateTime("LeaveGameTimeKey"), std::nullopt);
    EXPECT_EQ(LocalDataBuffer::GetDateTime("Missing"), std::nullopt);
}

TEST_F(LocalDataBufferTest, DeleteAllClearsMapsAndStore) {
    LocalDataBuffer::SetInt("Game_Wood", 99);
    // Saved first, so that both the buffer and the store hold the 99. If either kept it, the read
    // below would not give the default 10.
    LocalDataBuffer::SaveAll();
    LocalDataBuffer::DeleteAll();
    EXPECT_EQ(LocalDataBuffer::GetInt("Game_Wood", 10), 10);
    EXPECT_FALSE(Store().HasKey("Game_Wood"));
}

TEST_F(LocalDataBufferTest, SaveAllWithEmptyMapsWritesNothing) {
    LocalDataBuffer::SaveAll();
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(LocalDataBufferTest, DriverAutosavesAfterThirtySecondsOfGameTime) {
    LocalDataBuffer::SetInt("k", 1);
    // 29 s at 60 frames per second is just short of the 30 s interval, and the 2 s further on make
    // 31 s, just past it.
    Step(60 * 29);
    EXPECT_FALSE(Store().HasKey("k"));
    Step(60 * 2);
    EXPECT_EQ(Store().GetInt("k", 0), 1);
    EXPECT_FLOAT_EQ(LocalDataBufferDriver::Instance()->autoSaveTime, 30.f);
}

TEST_F(LocalDataBufferTest, FocusLossPauseQuitAndShutDownEachFlush) {
    const struct {
        const char* what;
        std::function<void(engine::Engine&)> act;
    } cases[] = {
        {"focus loss", [](engine::Engine& e) { e.NotifyFocus(false); }},
        {"pause", [](engine::Engine& e) { e.NotifyPause(true); }},
        {"quit", [](engine::Engine& e) { e.NotifyQuit(); }},
        {"ShutDown", [](engine::Engine&) { Send::SendMsg(SendType::ShutDown); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own key, k0 to k3, so a flush from an earlier case cannot make a
        // later one pass.
        const std::string key = "k" + std::to_string(n++);
        LocalDataBuffer::SetInt(key, 5);
        Step();
        // An ordinary frame does not save, so the value found below comes from the event itself.
        // No frame runs between the event and the check.
        ASSERT_FALSE(Store().HasKey(key));
        c.act(Eng());
        EXPECT_EQ(Store().GetInt(key, 0), 5) << c.what;
    }
    // Regaining focus and resuming do not flush.
    LocalDataBuffer::SetInt("late", 1);
    Eng().NotifyFocus(true);
    Eng().NotifyPause(false);
    EXPECT_FALSE(Store().HasKey("late"));
}

TEST_F(LocalDataBufferTest, FlushesAreCommittedInOneTransactionPerFrame) {
    // CommitCount and IsDirty belong to the in-memory store, so the cast relies on the test engine
    // using that one.
    auto& store = static_cast<engine::MemoryPrefsStore&>(Store());
    LocalDataBuffer::SetInt("a", 1);
    LocalDataBuffer::SetInt("b", 2);
    // Taken just before the flush, so commits made earlier do not count. Two values are waiting,
    // and one commit must cover both.
    const int before = store.CommitCount();
    Eng().NotifyFocus(false);  // flushes and commits at once
    EXPECT_EQ(store.CommitCount(), before + 1);
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(LocalDataBufferTest, LocalSaveGoesStraightToTheStore) {
    LocalSave::SetBool("CHEAT_SHOW_AD", true);
    // Nothing has been flushed, so finding the value here shows that it did not wait in the
    // buffer. It has the same integer form as a buffered bool.
    EXPECT_EQ(Store().GetInt("CHEAT_SHOW_AD", 0), 1);
    EXPECT_TRUE(LocalSave::GetBool("CHEAT_SHOW_AD", false));
    EXPECT_FALSE(LocalSave::GetBool("Missing", false));
    EXPECT_TRUE(LocalSave::GetBool("Missing", true));
}

}  // namespace
}  // namespace island
