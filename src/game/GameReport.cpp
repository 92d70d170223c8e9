/*
 * Builds the JSON sections from the live managers. The guarded functions test that the manager
 * exists before touching its instance, then that it has been set up, and otherwise return nullptr,
 * which becomes JSON null. Keys appear in the order written, because ordered_json keeps insertion
 * order. Shortest removes the extra digits that widening a float brings, and Number writes whole
 * values without a fraction.
 */
#include "game/GameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "game/DiamondLedger.h"
#include "game/GameMgr.h"
#include "game/GuideMgr.h"
#include "game/RewardMgr.h"
#include "game/TimeMgr.h"

namespace island {

namespace {

// A whole number as an integer, anything else as it is.
nlohmann::ordered_json Number(double value) {
    // The limit lies just under 2^53, about 9.007e15, so whole doubles that pass convert to
    // std::int64_t exactly. Infinity and NaN must not reach the cast, whose result would be
    // undefined. 3.0 becomes 3, while 1.5 stays 1.5.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

// A float as the shortest decimal that reads back to it: 1.02, not
// 1.0199999809265137.
double Shortest(float value) {
    // Infinity and NaN have no shortest decimal, so they skip the trip through text.
    if (!std::isfinite(value))
        return static_cast<double>(value);
    return std::stod(fmt::format("{}", value));
}

}  // namespace

nlohmann::ordered_json EconomyReport() {
    // An existing instance is not enough: its counters are null pointers before Init.
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->IsInit())
        return nullptr;
    const GameMgr& g = *GameMgr::Instance();
    return {{"wood", g.Wood->Value()},          {"stone", g.Stone->Value()},
            {"sand", g.Sand->Value()},          {"diamond", g.Diamond->Value()},
            {"level", g.Level->Value()},        {"exp", g.Exp->Value()},
            {"expNeed", g.ExpNeed()},           {"canLevelUp", g.CanLevelUp()},
            {"fishMode", g.IsFishMode->Value()}};
}

nlohmann::ordered_json UpgradesReport() {
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->IsInit())
        return nullptr;
    // Made an array explicitly, so that no upgrades would give an empty array and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& u : GameMgr::Instance()->Upgrades()) {
        list.push_back({{"id", u->UpgradeId},
                        {"level", u->Level.Value()},
                        {"maxLevel", u->MaxLevel},
                        {"cost", u->GetCost()},
                        {"property", Shortest(u->GetProperty())}});
    }
    return list;
}

nlohmann::ordered_json RewardsReport() {
    if (!RewardMgr::Exists() || !RewardMgr::Instance().IsInit())
        return nullptr;
    const RewardMgr& r = RewardMgr::Instance();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (RewardType type : {RewardType::DoubleSpeed, RewardType::Spin, RewardType::Diamond}) {
        // A reward without data leaves its key out of the object.
        if (const RewardData* data = r.GetRewardData(type))
            j[std::string(EnumHelper<RewardType>::Name(type))] =
                Number(Shortest(data->RewardValue()));
    }
    j["freeSpinState"] = EnumHelper<FreeSpinState>::ToString(r.SpinState());
    // Rounds up, so 0.2 s left reads as 1 and the count shows 0 only when the time is up; max
    // turns a negative remainder into 0.
    const double left = r.SpinState() == FreeSpinState::Counting
                            ? std::max(0.0, std::ceil(r.GetFreeSpinLeftTime()))
                            : 0.0;
    j["freeSpinLeftSeconds"] = Number(left);
    return j;
}

nlohmann::ordered_json GuideReport() {
    if (!GuideMgr::Exists() || GuideMgr::Instance().Guides().empty())
        return nullptr;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& g : GuideMgr::Instance().Guides())
        j[EnumHelper<GuideId>::ToString(g->Id)] =
            EnumHelper<GuideData::State>::ToString(g->GuideState());
    return j;
}

nlohmann::ordered_json TimeReport() {
    if (!TimeMgr::HasInstance() || !TimeMgr::Instance()->IsInit())
        return nullptr;
    const TimeMgr& t = *TimeMgr::Instance();
    return {{"openGameTime", engine::FormatDateTime(t.OpenGameTime())},
            {"leaveGameTime", engine::FormatDateTime(t.LeaveGameTime())},
            {"firstLoginTime", engine::FormatDateTime(t.FirstLoginTime())},
            {"activeDays", t.ActiveDays()},
            {"gameTotalTime", Number(t.GameTotalTime())}};
}

nlohmann::ordered_json DiamondsBySourceReport() {
    // The fish total grows when a leaping copy lands, not at the catch, so it can trail the number
    // of fish caught.
    const DiamondLedger& ledger = DiamondLedger::Instance();
    return {{"unlock", ledger.Total(DiamondSource::Unlock)},
            {"fish", ledger.Total(DiamondSource::Fish)},
            {"popup", ledger.Total(DiamondSource::Popup)}};
}

}  // namespace island
