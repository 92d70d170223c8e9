/*
 * Keeps the open, leave and first-start times, the active days and the play time, each in a member
 * that its setter also writes to LocalDataBuffer. Init loads the stored values and refreshes the
 * open time before it registers for the open and leave messages. From then on Tick adds up game
 * time, while the leave message stores the moment from which the next open message measures the
 * absence. The static conversions near the end keep no state and translate between local
 * date-times and counted seconds.
 */
#include "game/TimeMgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include <date/date.h>
#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "persistence/LocalDataBuffer.h"
#include "persistence/LocalSave.h"
#include "ui/windows/WelcomeBackWindow.h"

namespace island {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A local date-time of this device's zone as milliseconds since the Unix
// epoch, daylight saving included.
milliseconds LocalToUnix(engine::DateTime local) {
    // Floor instead of truncation keeps secs at or before local for dates ahead of 1970 too, so
    // the remainder added back at the end is 0 to 999 ms.
    const auto secs = std::chrono::floor<seconds>(local);
    const auto day = std::chrono::floor<date::days>(secs);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss hms{secs - day};
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: December 2026 becomes 126 and 11.
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value makes mktime work out whether daylight saving applies on that date; 0 would
    // declare standard time and shift summer times by the saving.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime knows whole seconds only, so the milliseconds cut off above are put back here.
    return seconds(t) + (local - secs);
}

// The stored date-time text ("2026-12-22 12:00:30", as EncodeDateTime
// writes it) built in the caller's buffer: the stamp is written every 30 s
// and must not touch the heap.
std::string_view StampText(engine::DateTime t, std::array<char, 32>& out) {
    // The clamp keeps the year to four digits, so the text is 19 characters long and fits the
    // buffer.
    t = std::clamp(t, engine::MinDateTime(), engine::MaxDateTime());
    const auto secs = std::chrono::floor<seconds>(t);
    const auto day = std::chrono::floor<date::days>(secs);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss hms{secs - day};
    const auto end = fmt::format_to_n(
        out.data(), out.size(), "{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
        hms.minutes().count(), hms.seconds().count());
    // format_to_n reports the length the full text would need, hence the min. The view points into
    // out and is good only as long as the caller's array.
    return {out.data(), std::min(end.size, out.size())};
}

std::int64_t SecondsOrMs(milliseconds ms, bool inSeconds) {
    if (!inSeconds)
        return ms.count();
    // In the default rounding mode nearbyint takes halves to the even neighbour: 2500 ms gives 2
    // and 3500 ms gives 4.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(ms.count()) / 1000.0));
}

}  // namespace

engine::DateTime TimeMgr::Now() {
    return engine::Engine::Current().GetClock().Now();
}

void TimeMgr::Init() {
    InitData();
    InitMsg();
    isInit = true;
}

void TimeMgr::InitData() {
    // Without a stored time, now stands in; the refresh at the end then finds a difference of 0
    // days and leaves the count alone.
    openGameTime = LocalDataBuffer::GetDateTime(OpenGameTimeKey).value_or(Now());
    // The latest possible date stands for "never left" and makes the time away come out negative.
    leaveGameTime = LocalDataBuffer::GetDateTime(LeaveGameTimeKey).value_or(engine::MaxDateTime());
    if (auto first = LocalDataBuffer::GetDateTime(FirstLoginTimeKey)) {
        firstLoginTime = *first;
    } else {
        SetFirstLoginTime(Now());
    }
    activeDays = LocalDataBuffer::GetInt(ActiveTimeKey, 1);
    if (activeDays < 1) {
        engine::Log::WarningF("the stored count of active days {} is below 1; it counts as 1",
                              activeDays);
        activeDays = 1;
    }
    gameTotalTime = LocalDataBuffer::GetDouble(GameTimeKey, 0.0);
    if (gameTotalTime < 0.0) {
        engine::Log::WarningF("the stored play time {} s is negative; it counts as 0",
                              gameTotalTime);
        gameTotalTime = 0.0;
    }
    // Needs both openGameTime and activeDays as loaded above. On a new day it sends
    // ActiveDaysChange from within Init, so a listener has to be registered before then to hear
    // it.
    RefreshOpenGameTime();
}

void TimeMgr::InitMsg() {
    Send::RegisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&TimeMgr::OnOpenGame>(this));
    Send::RegisterMsg(SendType::LeaveGame, BroadcastCallBack::Bind<&TimeMgr::OnLeaveGame>(this));
}

// Binds the same methods to the same object as InitMsg; a message added to one has to be added to
// the other.
void TimeMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&TimeMgr::OnOpenGame>(this));
    Send::UnregisterMsg(SendType::LeaveGame, BroadcastCallBack::Bind<&TimeMgr::OnLeaveGame>(this));
}

void TimeMgr::Tick() {
    const float f = engine::Time::DeltaTime();
    timer += f;
    // One frame counts at most one second, and the timer restarts from 0. With frames of 0.3 s the
    // sum passes 1 at 1.2, and play time grows by 1.
    if (timer > 1.f) {
        timer = 0.f;
        SetGameTotalTime(gameTotalTime + 1.0);
        Send::SendMsg(SendType::GameTotalTimeChange);
    }
    uploadTimer += f;
    if (uploadTimer > UploadPeriod) {
        uploadTimer = 0.f;
        SetLastUploadTime(Now());
    }
}

void TimeMgr::OnOpenGame(Payload) {
    // Moves openGameTime to now, so the subtraction below measures up to this opening. Left at
    // 12:00:00 and opened at 12:10:00 gives 600 seconds, which has to be in place before the
    // window is asked to open.
    RefreshOpenGameTime();
    timeAway = std::chrono::duration<double>(openGameTime - leaveGameTime).count();
    if (WelcomeBackWindow* welcome = WelcomeBackWindow::Instance())
        welcome->TryOpen();
}

void TimeMgr::OnLeaveGame(Payload) {
    SetLeaveGameTime(Now());
}

void TimeMgr::RefreshOpenGameTime() {
    const engine::DateTime now = Now();
    // Whole calendar dates are compared, not elapsed hours: from 23:59 to 00:01 is one day. A gap
    // of three days still adds only 1, and a clock set back gives a negative difference and adds
    // nothing.
    const auto days =
        std::chrono::floor<date::days>(now) - std::chrono::floor<date::days>(openGameTime);
    // The count stops at the top of its type rather than wrapping negative.
    if (days.count() > 0 && activeDays < std::numeric_limits<int>::max())
        SetActiveDays(activeDays + 1);
    // Has to follow the comparison, which needs the previous open time that this overwrites.
    SetOpenGameTime(now);
}

void TimeMgr::SetOpenGameTime(engine::DateTime value) {
    openGameTime = value;
    LocalDataBuffer::SetDateTime(OpenGameTimeKey, value);
}

void TimeMgr::SetLeaveGameTime(engine::DateTime value) {
    leaveGameTime = value;
    LocalDataBuffer::SetDateTime(LeaveGameTimeKey, value);
}

void TimeMgr::SetFirstLoginTime(engine::DateTime value) {
    firstLoginTime = value;
    LocalDataBuffer::SetDateTime(FirstLoginTimeKey, value);
}

void TimeMgr::SetActiveDays(int value) {
    activeDays = value;
    LocalDataBuffer::SetInt(ActiveTimeKey, value);
    Send::SendMsg(SendType::ActiveDaysChange);
}

void TimeMgr::SetGameTotalTime(double value) {
    gameTotalTime = value;
    LocalDataBuffer::SetDouble(GameTimeKey, value);
}

void TimeMgr::SetLastUploadTime(engine::DateTime value) {
    lastUploadTime = value;
    // The text lives on the stack, so the view handed to LocalSave is valid only until this
    // function returns.
    std::array<char, 32> text;
    LocalSave::SetString(LastUploadTimeKey, StampText(value, text));
}

double TimeMgr::TimeAway() const {
    return timeAway;
}

std::int64_t TimeMgr::GetTimeStamp(bool inSeconds) {
    return SecondsOrMs(LocalToUnix(Now()), inSeconds);
}

double TimeMgr::GetTimeStamp() {
    return static_cast<double>(LocalToUnix(Now()).count()) / 1000.0;
}

std::int64_t TimeMgr::GetDateTimeStamp(bool inSeconds) {
    // Local midnight is counted as it stands, without LocalToUnix, so in seconds the result is a
    // multiple of 86,400.
    const auto today = std::chrono::floor<date::days>(Now());
    return SecondsOrMs(std::chrono::duration_cast<milliseconds>(today.time_since_epoch()),
                       inSeconds);
}

std::optional<engine::DateTime> TimeMgr::GetDateTime(std::int64_t timeStamp) {
    // Years 1 to 9999 lie within 400,000 years of 1970 either way; checking
    // that first keeps the sum below from overflowing.
    constexpr std::int64_t bound = 400000LL * 366 * 86400;
    // The bound is about 1.26e13 seconds; as milliseconds that is 1.26e16, still far inside 64
    // bits.
    if (timeStamp > bound || timeStamp < -bound)
        return std::nullopt;
    const std::time_t zero = 0;
    std::tm local{};
    // Yields the local wall clock at the Unix epoch. In a zone one hour ahead that is 01:00, so a
    // stamp of 3600 gives 02:00. West of Greenwich it falls on 31 December 1969, which is why the
    // date is read back along with the hours.
    localtime_r(&zero, &local);
    const auto epochLocal =
        date::local_days{date::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} +
        std::chrono::hours{local.tm_hour} + std::chrono::minutes{local.tm_min} +
        seconds{local.tm_sec};
    const engine::DateTime t =
        std::chrono::time_point_cast<milliseconds>(epochLocal + seconds{timeStamp});
    if (t < engine::MinDateTime() || t > engine::MaxDateTime())
        return std::nullopt;
    return t;
}

std::optional<engine::DateTime> TimeMgr::GetDateTime(std::string_view timeStamp) {
    std::string_view text = timeStamp;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so a plus is dropped here. "+-5" keeps its
    // plus and is rejected below instead of passing as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text turns down trailing characters, as in "12x"; ec also
    // reports numbers too large for 64 bits.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::WarningF("the time stamp \"{}\" is not a whole number of seconds",
                              std::string(timeStamp));
        return std::nullopt;
    }
    return GetDateTime(value);
}

double TimeMgr::GetActiveTime() const {
    return std::chrono::duration<double>(Now() - openGameTime).count();
}

}  // namespace island
