/*
 * Carries out small UI operations on labels, transforms, graphics, event triggers and animators,
 * and converts between device-local time and Unix seconds. The setters leave a null target alone,
 * so the result of a control lookup can be passed straight in; only the keyed label text and the
 * animator call can log an error. Failed lookups go to the innermost live recorder, found through
 * a static pointer that the recorders save and restore among themselves.
 */
#include "ui/util/Util.h"

#include <ctime>

#include <date/date.h>
#include <fmt/format.h>

#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/LocalBindValue.h"
#include "tables/RefLanguage.h"
#include "ui/util/ToolMgr.h"

namespace island {

// ---- lookups ---------------------------------------------------------------

ChildLookupRecorder::ChildLookupRecorder() : previous(current) {
    // The initializer has already saved the outer recorder, so nested recorders form a linked
    // stack with this one on top.
    current = this;
}

ChildLookupRecorder::~ChildLookupRecorder() {
    // Correct only when recorders end in reverse order of creation, as scoped locals do; otherwise
    // the pointer could name one that is gone.
    current = previous;
}

void ChildLookupRecorder::Note(const engine::GameObject* obj, std::string_view path,
                               std::string_view type) {
    if (!current)
        return;
    // The names are copied into strings, so a miss stays readable after the object searched has
    // been destroyed.
    current->misses.push_back(
        {obj ? obj->Name() : std::string("null"), std::string(path), std::string(type)});
}

// ---- texts -----------------------------------------------------------------

void Util::SetText(engine::Text* text, std::string_view str) {
    if (text && !str.empty()) {
        text->SetText(RefLanguage::GetValue(str));
        return;
    }
    // Either argument can bring us here, so the label's name is read only if there is a label.
    const std::string label = text ? text->gameObject().Name() : std::string("null");
    engine::Log::Error(Utility::Text::Format("Can not set text: {0} string: {1}", label, str));
}

void Util::SetText(engine::Text* text, float str) {
    // Unlike the keyed form, a null label is passed over without a log, and the number skips the
    // language table.
    if (text)
        text->SetText(fmt::format("{}", str));
}

void Util::SetText(engine::Text* text, engine::DateTime str) {
    if (!text)
        return;
    // Rounding down keeps dates before 1970 right: 1969-12-31 18:00 is six hours below zero, and
    // truncating would make it 1970-01-01.
    const date::year_month_day ymd{date::floor<date::days>(str)};
    text->SetText(fmt::format("{}-{}-{}", static_cast<int>(ymd.year()),
                              static_cast<unsigned>(ymd.month()),
                              static_cast<unsigned>(ymd.day())));
}

// ---- transforms and colours ------------------------------------------------

void Util::SetPosX(engine::Transform* trans, float x) {
    if (!trans)
        return;
    glm::vec3 p = trans->LocalPosition();
    p.x = x;
    trans->SetLocalPosition(p);
}

void Util::SetPosY(engine::Transform* trans, float y) {
    if (!trans)
        return;
    glm::vec3 p = trans->LocalPosition();
    p.y = y;
    trans->SetLocalPosition(p);
}

void Util::SetRotZ(engine::GameObject* go, float angle) {
    if (!go)
        return;
    engine::Transform& t = go->transform();
    glm::vec3 e = t.LocalEulerAngles();
    e.z = angle;
    t.SetLocalEulerAngles(e);
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (!graphic)
        return;
    engine::Color c = graphic->GetColor();
    c.a = a;
    graphic->SetColor(c);
}

void Util::SetRGB(engine::Graphic* graphic, engine::Color color) {
    if (!graphic)
        return;
    // The colour came by value, so replacing its alpha leaves the caller's copy alone.
    color.a = graphic->GetColor().a;
    graphic->SetColor(color);
}

void Util::SetRGB(engine::Outline* outline, engine::Color color) {
    if (!outline)
        return;
    color.a = outline->EffectColor().a;
    outline->SetEffectColor(color);
}

void Util::SetScale(engine::Transform* trans, float scale) {
    if (trans)
        trans->SetLocalScale(glm::vec3(scale));
}

void Util::Reset(engine::Transform* trans) {
    if (!trans)
        return;
    trans->SetLocalPosition(glm::vec3(0.f));
    trans->SetLocalEulerAngles(glm::vec3(0.f));
    trans->SetLocalScale(glm::vec3(1.f));
}

// ---- event triggers --------------------------------------------------------

void Util::AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                       const TriggerAction& action) {
    if (!eventTrigger)
        return;
    // Held by reference, so that the entry appended below lands in the trigger's own list.
    auto& entries = eventTrigger->Triggers();
    for (auto& entry : entries) {
        if (entry.eventID == eventType) {
            entry.callback.AddListener(action);
            return;
        }
    }
    engine::EventTrigger::Entry entry;
    entry.eventID = eventType;
    entry.callback.AddListener(action);
    entries.push_back(std::move(entry));
}

void Util::RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                          const TriggerAction& action) {
    if (!eventTrigger)
        return;
    // No early return here, unlike in AddListener: several entries may share a type and each is
    // searched. An entry left without listeners stays in the list.
    for (auto& entry : eventTrigger->Triggers()) {
        if (entry.eventID == eventType)
            entry.callback.RemoveListener(action);
    }
}

// ---- sprites ---------------------------------------------------------------

void Util::SetSpriteByFill(engine::Image* img, const engine::SpritePtr& sprite) {
    // Asking again for the sprite already shown also leaves a wipe in progress running instead of
    // restarting it.
    if (!img || img->GetOverrideSprite() == sprite)
        return;
    img->SetFillAmount(0.f);
    img->SetOverrideSprite(sprite);
    engine::tween::FillAmount(*img, 1.f, 0.4f);
}

// ---- Unix time -------------------------------------------------------------

namespace {

using Ms = std::chrono::milliseconds;

std::int64_t SecondsTowardZero(std::int64_t ms) {
    // For example, -1500 ms gives -1, where rounding down would give -2.
    return ms / 1000;  // integer division truncates toward zero
}

}  // namespace

std::int64_t Util::ToUnixTimestamp(engine::DateTime target) {
    // The device's zone (and its daylight saving) decides the offset, as the
    // C library's mktime reads it.
    const auto day = date::floor<date::days>(target);
    const date::year_month_day ymd{day};
    // The day was rounded down, so this difference is never negative and stays below 24 hours,
    // even before 1970.
    const date::hh_mm_ss<Ms> hms{target - day};
    std::tm tm{};
    // The C structure counts years from 1900 and months from 0: 2026-1-5 becomes 126, 0, 5.
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // declare standard time and shift summer times.
    tm.tm_isdst = -1;
    const std::time_t whole = std::mktime(&tm);
    // The milliseconds are added before truncating, which matters below zero: -2 s plus 500 ms is
    // -1500 ms and gives -1, while dropping them first would give -2.
    return SecondsTowardZero(static_cast<std::int64_t>(whole) * 1000 + hms.subseconds().count());
}

std::int64_t Util::ToUnixTimestamp(
    std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds> utc) {
    return SecondsTowardZero(utc.time_since_epoch().count());
}

engine::DateTime Util::ToLocalDateTime(std::int64_t target) {
    const auto seconds = static_cast<std::time_t>(target);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const date::year_month_day ymd{date::year{tm.tm_year + 1900},
                                   date::month{static_cast<unsigned>(tm.tm_mon + 1)},
                                   date::day{static_cast<unsigned>(tm.tm_mday)}};
    // The fields are already local, so no offset is applied again. When clocks go back, two
    // timestamps an hour apart give the same result here, so converting back cannot always restore
    // the original.
    return date::local_days{ymd} + std::chrono::hours{tm.tm_hour} +
           std::chrono::minutes{tm.tm_min} + std::chrono::seconds{tm.tm_sec};
}

// ---- animators and numbers --------------------------------------------------

void Util::PlayAnimator(engine::Animator* animator, std::string_view animationName,
                        bool logErrorWhenInactive) {
    // A null animator is treated like an inactive one, down to the same error message.
    if (animator && animator->gameObject().ActiveInHierarchy()) {
        animator->CrossFade(animationName, 0.3f, -1, 0.f, 0.3f);
        return;
    }
    if (logErrorWhenInactive)
        engine::Log::Error("Animator is not active!");
}

std::string Util::ToShortNum(const LocalBindIntValue& num) {
    // GetCoinString divides by thousands and keeps one decimal, so 1234 becomes 1.234 and shows as
    // "1.2K".
    return ToolMgr::GetCoinString(static_cast<double>(num.Value()));
}

}  // namespace island
