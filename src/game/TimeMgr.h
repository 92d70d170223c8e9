#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Send.h"
#include "core/SingletonMonoBehavior.h"
#include "engine/runtime/DateTime.h"

namespace island {

// The game's record of time: when it was last opened and left, on how many
// calendar days it has been opened, the total play time in whole seconds, the
// first start, and a time stamp written every 30 s of play. Date-times are
// the device's local time (engine::Clock, which simulation moves).
class TimeMgr : public SingletonMonoBehavior<TimeMgr> {
  public:
    static constexpr std::string_view OpenGameTimeKey = "OpenGameTimeKey";
    static constexpr std::string_view LeaveGameTimeKey = "LeaveGameTimeKey";
    static constexpr std::string_view FirstLoginTimeKey = "FirstLoginTimeKey";
    static constexpr std::string_view ActiveTimeKey = "ActiveTimeKey";
    static constexpr std::string_view GameTimeKey = "GameTimeKey";
    static constexpr std::string_view LastUploadTimeKey = "LastUploadTimeKey";  // written directly
    static constexpr float UploadPeriod = 30.f;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    bool IsInit() const { return isInit; }
    void Tick();

    void OnOpenGame(Payload payload);
    void OnLeaveGame(Payload payload);
    // Counts one more active day when the last open was on an earlier
    // calendar date, then stores now as the open time.
    void RefreshOpenGameTime();

    engine::DateTime OpenGameTime() const { return openGameTime; }
    engine::DateTime LeaveGameTime() const { return leaveGameTime; }
    engine::DateTime FirstLoginTime() const { return firstLoginTime; }
    int ActiveDays() const { return activeDays; }
    double GameTotalTime() const { return gameTotalTime; }
    void SetOpenGameTime(engine::DateTime value);
    void SetLeaveGameTime(engine::DateTime value);
    void SetFirstLoginTime(engine::DateTime value);
    // Sends ActiveDaysChange after the write, on every set.
    void SetActiveDays(int value);
    void SetGameTotalTime(double value);
    void SetLastUploadTime(engine::DateTime value);

    // Seconds between the last leave and the last open, as of the latest
    // OpenGame: what the welcome-back reward pays for. Negative when there
    // is no leave time yet (the first start).
    double TimeAway() const;

    // The device's local date and time now.
    static engine::DateTime Now();

    // ---- conversions (for tools and diagnostics) ----
    // Now in UTC since 1970-01-01 00:00: whole seconds (rounded half to even)
    // when `inSeconds`, else milliseconds.
    static std::int64_t GetTimeStamp(bool inSeconds);
    static double GetTimeStamp();
    // Today's local midnight counted from 1970-01-01 00:00 without any zone.
    static std::int64_t GetDateTimeStamp(bool inSeconds);
    // The Unix epoch in local time (the zone's offset of that date) plus the
    // seconds; nothing when the result is outside the years 1 to 9999.
    static std::optional<engine::DateTime> GetDateTime(std::int64_t timeStamp);
    // As above from decimal digits; text that is not a whole number logs a
    // warning and gives nothing.
    static std::optional<engine::DateTime> GetDateTime(std::string_view timeStamp);
    // Seconds since the open time.
    double GetActiveTime() const;

  private:
    void InitData();

    engine::DateTime leaveGameTime{};
    engine::DateTime firstLoginTime{};
    engine::DateTime openGameTime{};
    int activeDays = 1;
    double gameTotalTime = 0.0;  // counted seconds of play
    float timer = 0.f;           // game time towards the next counted second
    engine::DateTime lastUploadTime{};
    float uploadTimer = 0.f;  // game time towards the next time stamp
    double timeAway = 0.0;    // see TimeAway()
    bool isInit = false;
};

}  // namespace island
