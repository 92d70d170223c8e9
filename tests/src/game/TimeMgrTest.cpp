/*
 * Boots the game at chosen wall-clock times and checks what TimeMgr then reports and stores: open,
 * leave and first-login times, active days, play time and time stamps. A test boots, steps frames,
 * then compares TimeMgr's values with LocalDataBuffer or with game->Prefs(). The two stores are
 * checked apart, since the periodic stamp goes to the preferences and skips the buffer. Load
 * leaves a gap before FinishBoot in which stored values can be planted or a message log attached.
 * What one run stores is there for the next until FreshStore clears it.
 */
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <date/date.h>
#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "engine/runtime/Time.h"
#include "game/GameReport.h"
#include "game/TimeMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {

using namespace std::chrono_literals;

class TimeMgrTest : public GameBootTest {
  protected:
    // Looked up again at each call, so a test that restarts the game keeps no reference from the
    // run before.
    TimeMgr& Times() { return *TimeMgr::Instance(); }
    std::string Text(engine::DateTime t) { return engine::FormatDateTime(t); }
};

TEST_F(TimeMgrTest, AFirstStartRecordsTheOpenAndFirstLoginTimesOnly) {
    Boot(At("2026-12-22 12:00:00"));
    EXPECT_EQ(Text(Times().OpenGameTime()), "2026-12-22 12:00:00");
    EXPECT_EQ(Text(Times().FirstLoginTime()), "2026-12-22 12:00:00");
    EXPECT_EQ(LocalDataBuffer::Strings().at("FirstLoginTimeKey"), "2026-12-22 12:00:00");
    EXPECT_EQ(LocalDataBuffer::Strings().at("OpenGameTimeKey"), "2026-12-22 12:00:00");
    // MaxDateTime stands for having no leave time; the missing key below shows that it is a
    // fallback and was not stored.
    EXPECT_EQ(Times().LeaveGameTime(), engine::MaxDateTime());
    EXPECT_FALSE(LocalDataBuffer::Strings().contains("LeaveGameTimeKey"));
    EXPECT_EQ(Times().ActiveDays(), 1);
    // The first day is a default that is not stored. A count reaches the buffer when a later day
    // raises it, as the 2 in EachNewDayIsAnnouncedOnceAndStored.
    EXPECT_FALSE(LocalDataBuffer::Ints().contains("ActiveTimeKey"));
    EXPECT_EQ(Times().GameTotalTime(), 0.0);
    // With no leave time the time away is negative: nothing to welcome back.
    EXPECT_LT(Times().TimeAway(), 0.0);
}

TEST_F(TimeMgrTest, AnActiveDayIsCountedAtTheFirstOpenOnALaterCalendarDate) {
    // `opens` and `days` run in parallel and must have the same length, because the loop reads
    // both with one index.
    struct Case {
        const char* name;
        std::vector<const char*> opens;
        std::vector<int> days;  // after each open
    };
    // Calendar dates decide, not elapsed time: 15 seconds across midnight make a new day, while
    // nearly 24 hours within 2026-05-01 do not. A gap of a week adds one day, not seven, and a
    // date before the last open adds none.
    const Case cases[] = {
        {"past midnight", {"2026-03-10 23:59:50", "2026-03-11 00:00:05"}, {1, 2}},
        {"month end", {"2026-01-31 22:00:00", "2026-02-01 08:00:00"}, {1, 2}},
        {"February end", {"2026-02-28 12:00:00", "2026-03-01 12:00:00"}, {1, 2}},
        {"leap day", {"2028-02-28 12:00:00", "2028-02-29 12:00:00"}, {1, 2}},
        {"year end", {"2026-12-31 23:00:00", "2027-01-01 00:30:00"}, {1, 2}},
        {"same day", {"2026-05-01 00:00:01", "2026-05-01 23:59:00"}, {1, 1}},
        {"a week later", {"2026-05-01 08:00:00", "2026-05-08 08:00:00"}, {1, 2}},
        {"clock set back", {"2026-05-02 08:00:00", "2026-05-01 08:00:00"}, {1, 1}},
        {"again that day",
         {"2026-05-01 08:00:00", "2026-05-02 08:00:00", "2026-05-02 20:00:00",
          "2026-05-03 07:00:00"},
         {1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.opens.size(); ++i) {
            // The store outlives the shutdown, which lets the next boot compare its date with that
            // of the previous open.
            Shutdown();
            Boot(At(c.opens[i]));
            EXPECT_EQ(Times().ActiveDays(), c.days[i]) << c.opens[i];
            EXPECT_EQ(Text(Times().OpenGameTime()), c.opens[i]);
        }
        // Without this the next case would go on from this one's day count and last open instead
        // of starting at 1.
        FreshStore();
    }
}

TEST_F(TimeMgrTest, EachNewDayIsAnnouncedOnceAndStored) {
    Boot(At("2026-06-01 09:00:00"));
    Shutdown();
    Load(At("2026-06-02 09:00:00"));
    // Attached before FinishBoot because the new day is announced while the boot finishes; a log
    // made after it would hear nothing.
    MessageLog days(SendType::ActiveDaysChange);
    FinishBoot();
    EXPECT_EQ(days.Count(), 1u);
    EXPECT_EQ(LocalDataBuffer::Ints().at("ActiveTimeKey"), 2);
}

TEST_F(TimeMgrTest, RegainingFocusGivesTheTimeAwayAndCanStartANewDay) {
    Boot(At("2026-12-22 23:59:00"));
    // A queued focus change takes effect in the next Step, so each one is followed by a frame.
    driver->QueueFocus(false);
    Step();
    const engine::DateTime left = Times().LeaveGameTime();
    EXPECT_EQ(LocalDataBuffer::Strings().at("LeaveGameTimeKey"), Text(left));
    EXPECT_TRUE(game->Prefs().HasKey("LeaveGameTimeKey"));  // flushed at once
    // 23:59 plus five minutes is 00:04 on the next date, so one return gives both a time away and
    // a second active day, without a restart.
    Clock().Advance(5min);
    driver->QueueFocus(true);
    Step();
    // Five minutes are 300 s; the tolerance takes in the frames stepped around the two focus
    // changes.
    EXPECT_NEAR(Times().TimeAway(), 300.0, 0.05);
    EXPECT_EQ(Times().ActiveDays(), 2);
    EXPECT_EQ(Times().OpenGameTime() - left, Times().OpenGameTime() - Times().LeaveGameTime());
}

TEST_F(TimeMgrTest, PlayTimeCountsAWholeSecondForEachSecondPassedDroppingTheExcess) {
    Boot();
    MessageLog counts(SendType::GameTotalTimeChange);
    RunFor(10.0);  // 61 frames of 1/60 s pass one second
    // Ten seconds are 600 frames. Nine counts use 9 * 61 = 549 of them, and the rest fall short of
    // the 61 that a tenth needs.
    EXPECT_EQ(Times().GameTotalTime(), 9.0);
    EXPECT_EQ(counts.Count(), 9u);
    EXPECT_EQ(LocalDataBuffer::Doubles().at("GameTimeKey"), 9.0);
}

TEST_F(TimeMgrTest, APausedGameClockStopsThePlayTimeAndTheTimeStamp) {
    Boot();
    engine::Time::SetTimeScale(0.f);
    // Twice the stamp's thirty seconds, yet neither the count nor the stamp moves, although frames
    // keep running.
    RunFor(60.0);
    EXPECT_EQ(Times().GameTotalTime(), 0.0);
    EXPECT_FALSE(game->Prefs().HasKey("LastUploadTimeKey"));
    engine::Time::SetTimeScale(1.f);
    RunFor(31.0);
    EXPECT_GT(Times().GameTotalTime(), 0.0);
    EXPECT_TRUE(game->Prefs().HasKey("LastUploadTimeKey"));
}

TEST_F(TimeMgrTest, TheTimeStampGoesStraightToTheStoreEveryThirtySeconds) {
    Boot(At("2026-12-22 12:00:00"));
    RunFor(30.0);
    EXPECT_FALSE(game->Prefs().HasKey("LastUploadTimeKey"));
    RunFor(1.0);
    // Exactly thirty seconds were not enough; the stamp is written just after, and its text drops
    // the fraction of a second.
    EXPECT_EQ(game->Prefs().GetString("LastUploadTimeKey", ""), "2026-12-22 12:00:30");
    EXPECT_FALSE(LocalDataBuffer::Strings().contains("LastUploadTimeKey"));
    RunFor(30.0);
    EXPECT_EQ(game->Prefs().GetString("LastUploadTimeKey", ""), "2026-12-22 12:01:00");
}

TEST_F(TimeMgrTest, PlayTimeAndTheFirstLoginSurviveARestart) {
    Boot(At("2026-12-22 12:00:00"));
    RunFor(102.0);
    // 102 s are 6120 frames, and 6120 / 61 gives 100 whole counts with 20 frames over.
    EXPECT_EQ(Times().GameTotalTime(), 100.0);
    Restart(At("2026-12-24 08:00:00"));
    EXPECT_EQ(Times().GameTotalTime(), 100.0);
    EXPECT_EQ(Text(Times().FirstLoginTime()), "2026-12-22 12:00:00");
    // The leave time is that of the shutdown inside Restart, 102 s after the first open.
    EXPECT_EQ(Text(Times().LeaveGameTime()), "2026-12-22 12:01:42");
    // 1.1 s are 66 frames: enough for one count of 61, not for two.
    RunFor(1.1);
    EXPECT_EQ(Times().GameTotalTime(), 101.0);
    // activeDays is 2 although the second open is two dates later, as a gap counts once.
    EXPECT_EQ(TimeReport().dump(),
              R"({"openGameTime":"2026-12-24 08:00:00","leaveGameTime":"2026-12-22 12:01:42",)"
              R"("firstLoginTime":"2026-12-22 12:00:00","activeDays":2,"gameTotalTime":101})");
}

TEST_F(TimeMgrTest, AnUnreadableStoredTimeCountsAsAbsent) {
    Load(At("2026-12-23 12:00:00"));
    game->Prefs().SetString("FirstLoginTimeKey", "yesterday");
    game->Prefs().SetString("LeaveGameTimeKey", "");
    // Shaped like a date-time, but there is no month 13 and no day 40.
    game->Prefs().SetString("OpenGameTimeKey", "2026-13-40 10:00:00");
    FinishBoot();
    EXPECT_EQ(Text(Times().FirstLoginTime()), "2026-12-23 12:00:00");
    EXPECT_EQ(Times().LeaveGameTime(), engine::MaxDateTime());
    EXPECT_EQ(Times().ActiveDays(), 1);  // an unknown last open counts as today
}

TEST_F(TimeMgrTest, StoredCountsOutOfRangeAreLoggedAndTheTopOfTheCountHolds) {
    // `store` plants its values before the boot reads them. `warnings` is the exact number of log
    // entries expected, so a second complaint about the same value fails too.
    struct Case {
        const char* what;
        std::function<void(engine::PrefsStore&)> store;
        int activeDays;
        double playTime;
        std::size_t warnings;
    };
    // In the first case a new day meets a full counter: the count stays at the largest int instead
    // of overflowing, without a warning because the stored number is valid. Each of the others
    // falls back to day 1 or zero play time with one warning.
    const Case cases[] = {
        {"days at the top of int",
         [](auto& p) {
             p.SetInt("ActiveTimeKey", std::numeric_limits<int>::max());
             p.SetString("OpenGameTimeKey", "2026-12-21 12:00:00");
         },
         std::numeric_limits<int>::max(), 0.0, 0},
        {"negative days", [](auto& p) { p.SetInt("ActiveTimeKey", -4); }, 1, 0.0, 1},
        {"play time nan", [](auto& p) { p.SetString("GameTimeKey", "nan"); }, 1, 0.0, 1},
        {"play time inf", [](auto& p) { p.SetString("GameTimeKey", "inf"); }, 1, 0.0, 1},
        {"negative play time", [](auto& p) { p.SetString("GameTimeKey", "-60"); }, 1, 0.0, 1},
        {"days as text", [](auto& p) { p.SetString("ActiveTimeKey", "three"); }, 1, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(At("2026-12-22 12:00:00"));
        // Drops what Load itself may have logged, so that the count below covers the planted
        // values alone.
        engine::Log::ClearMemory();
        c.store(game->Prefs());
        FinishBoot();
        EXPECT_EQ(Times().ActiveDays(), c.activeDays);
        EXPECT_EQ(Times().GameTotalTime(), c.playTime);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), c.warnings);
        // 2.5 s are 150 frames, enough for two counts. A total stuck at nan would make the
        // comparison false.
        RunFor(2.5);
        EXPECT_GT(Times().GameTotalTime(), c.playTime) << "the play time counts again";
        FreshStore();
    }
}

TEST_F(TimeMgrTest, ARunAtTheLastRepresentableMinuteLeavesATimeTheNextStartReads) {
    Boot(At("9999-12-31 23:59:00"));
    // Two minutes from 23:59:00 would run past the end of the year 9999.
    RunFor(120);
    Restart(At("9999-12-31 23:59:30"));
    EXPECT_EQ(Times().LeaveGameTime(), engine::MaxDateTime());
    // Shows that the maximum above did not come from rejecting a leave time that could not be
    // read.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "not a date-time"));
}

// Runs a test body in a given time zone and puts the old one back.
class ZoneScope {
  public:
    explicit ZoneScope(const char* tz) {
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* old = std::getenv("TZ"))
            previous = old;
        setenv("TZ", tz, 1);
        // Has the C library read TZ again; changing the variable alone need not reach its time
        // conversions.
        tzset();
    }
    ~ZoneScope() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            // TZ did not exist before, so it is removed again and the system's default zone
            // applies.
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Holds nothing when TZ was unset, which the destructor has to tell apart from a zone to
    // restore.
    std::optional<std::string> previous;
};

TEST_F(TimeMgrTest, TheConversionsCountFromTheEpoch) {
    // POSIX zone strings count hours west of UTC as positive, hence the minus for a zone to the
    // east.
    ZoneScope zone("JST-9");  // nine hours east of UTC, no daylight saving
    Boot(At("2026-12-22 21:00:00"));
    // 2026-12-22 12:00:00 UTC; the clock is two boot frames on.
    const std::int64_t utcNoon =
        std::chrono::duration_cast<std::chrono::seconds>(
            (date::sys_days{date::year{2026} / 12 / 22} + std::chrono::hours{12})
                .time_since_epoch())
            .count();
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), utcNoon);
    // Two frames of 1/60 s are 33 ms in whole milliseconds, too little to change the rounded
    // seconds above.
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), utcNoon * 1000 + 33);
    EXPECT_NEAR(TimeMgr::GetTimeStamp(), static_cast<double>(utcNoon) + 0.033, 1e-6);
    Clock().Advance(467ms);  // 21:00:00.500: a half rounds to even
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), utcNoon);
    // utcNoon is a multiple of 3600 and so even: 0.5 past it went down to it, and 1.5 past it goes
    // up to the even second 2.
    Clock().Advance(1000ms);  // .500 past an odd second rounds up
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), utcNoon + 2);

    // The local date's midnight is counted as if it were UTC, without the nine-hour shift that
    // turned 21:00 into 12:00 above.
    const std::int64_t localMidnight =
        std::chrono::duration_cast<std::chrono::seconds>(
            date::local_days{date::year{2026} / 12 / 22}.time_since_epoch())
            .count();
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(true), localMidnight);
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(false), localMidnight * 1000);

    // Second 0 is midnight UTC and thus 09:00 here; -32400 s, nine hours earlier, is local
    // midnight.
    EXPECT_EQ(Text(*TimeMgr::GetDateTime(std::int64_t{0})), "1970-01-01 09:00:00");
    EXPECT_EQ(Text(*TimeMgr::GetDateTime(" 3600 ")), "1970-01-01 10:00:00");
    EXPECT_EQ(Text(*TimeMgr::GetDateTime("-32400")), "1970-01-01 00:00:00");
    // One stray letter rejects the whole text; the leading 12 is not used.
    EXPECT_FALSE(TimeMgr::GetDateTime("12a").has_value());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"12a\""));
    EXPECT_FALSE(TimeMgr::GetDateTime("").has_value());
    // Both spans fit in 64 bits as seconds but lie hundreds of thousands of years ahead. The cast
    // on the first factor keeps the product from overflowing int.
    EXPECT_FALSE(TimeMgr::GetDateTime(std::int64_t{400000} * 366 * 86400).has_value());
    EXPECT_FALSE(TimeMgr::GetDateTime(std::int64_t{300000} * 366 * 86400).has_value());

    // 33 ms of boot frames, 467 ms and one second add up to 1.5 s. No frame ran during the last
    // two, so this follows the clock and not the frames.
    EXPECT_NEAR(Times().GetActiveTime(), 1.5, 0.05);
}

}  // namespace
}  // namespace island
