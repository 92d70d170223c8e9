/*
 * Checks the Util helpers that UI code uses on single objects: finding and adding components,
 * writing texts, changing one part of a transform or colour, trigger listeners, the sprite wipe,
 * Unix times, short numbers and animators. The tests build small objects on the fixture's canvas
 * or as bare game objects and read them back after each call. Several also look at the log,
 * because some helpers report a failure there and others stay silent. The time test also changes
 * the process's time zone, which a guard puts back.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <date/date.h>
#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/LocalBindValue.h"
#include "src/game/GameBootFixture.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"

namespace island::widget_test {
namespace {

using engine::Log;
using engine::LogLevel;

class UtilTest : public WidgetTest {};

TEST_F(UtilTest, ChildControlsAreFoundByPathBelowTheObject) {
    engine::RectTransform* res = MakeUi("Res", Canvas(), {0, 0}, {10, 10});
    engine::RectTransform* wood = MakeUi("txtWood", *res, {0, 0}, {10, 10});
    auto* text = wood->gameObject().AddComponent<engine::Text>();
    engine::GameObject& window = Canvas().gameObject();
    EXPECT_EQ(Util::GetChildControl<engine::Text>(&window, "Res/txtWood"), text);
    EXPECT_EQ(Util::GetChildControl<engine::RectTransform>(&window, "Res/txtWood"), wood);
    // The object exists but has no such component, which gives the same null as a path that leads
    // nowhere.
    EXPECT_EQ(Util::GetChildControl<engine::Image>(&window, "Res/txtWood"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(&window, "Res/txtStone"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(static_cast<engine::GameObject*>(nullptr), "Res"),
              nullptr);
    // Counts entries of every level, so nothing earlier in the test may have logged either.
    EXPECT_EQ(Log::Recent().size(), 0u) << "a wrong path is silent";
}

TEST_F(UtilTest, AMissingComponentIsAddedOnce) {
    auto* go = engine::GameObject::Create("go");
    engine::Image* first = Util::AddMissingComponent<engine::Image>(go);
    ASSERT_NE(first, nullptr);
    // Given a component, the helper looks on the object that holds it, finds the image itself and
    // returns it. The count of one confirms that no second image was added.
    EXPECT_EQ(Util::AddMissingComponent<engine::Image>(first), first);
    EXPECT_EQ(go->ComponentCount(), 1u);
    EXPECT_EQ(Util::AddMissingComponent<engine::Image>(static_cast<engine::Component*>(nullptr)),
              nullptr);
}

TEST_F(UtilTest, TextsAreSetThroughTheLanguageTableOrLoggedWhenTheyCannotBe) {
    auto* label =
        MakeUi("txt", Canvas(), {0, 0}, {10, 10})->gameObject().AddComponent<engine::Text>();
    Util::SetText(label, "Upgrade");
    EXPECT_EQ(label->GetText(), "Upgrade");
    // An empty text is refused: the label keeps what it showed, and the error names the label's
    // object. With no label the message says "null" and still carries the text.
    Util::SetText(label, "");
    EXPECT_EQ(label->GetText(), "Upgrade");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Can not set text: txt string: "));
    Util::SetText(nullptr, "Upgrade");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Can not set text: null string: Upgrade"));

    Util::SetText(label, 1.5f);
    EXPECT_EQ(label->GetText(), "1.5");
    // A whole number is written without a decimal part.
    Util::SetText(label, 3.f);
    EXPECT_EQ(label->GetText(), "3");
    // Only the date is shown, with no leading zeros; the time of day is dropped.
    Util::SetText(label, At("2026-01-05 09:30:00"));
    EXPECT_EQ(label->GetText(), "2026-1-5");
}

TEST_F(UtilTest, SettersChangeOnePartAndKeepTheRest) {
    engine::RectTransform* rt = MakeUi("box", Canvas(), {0, 0}, {10, 10});
    // Three different values, so that a setter touching the wrong axis shows up. The z of 3 must
    // survive both calls.
    rt->SetLocalPosition({1, 2, 3});
    Util::SetPosX(rt, 10);
    Util::SetPosY(rt, 20);
    EXPECT_EQ(rt->LocalPosition(), glm::vec3(10, 20, 3));
    rt->SetLocalEulerAngles({10, 20, 0});
    // Angles are compared with a tolerance, unlike positions and scales, which must match exactly.
    Util::SetRotZ(&rt->gameObject(), 45);
    EXPECT_NEAR(rt->LocalEulerAngles().x, 10, 1e-3);
    EXPECT_NEAR(rt->LocalEulerAngles().y, 20, 1e-3);
    EXPECT_NEAR(rt->LocalEulerAngles().z, 45, 1e-3);
    Util::SetScale(rt, 2);
    EXPECT_EQ(rt->LocalScale(), glm::vec3(2));
    // Puts back position, rotation and scale together.
    Util::Reset(rt);
    EXPECT_EQ(rt->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(rt->LocalScale(), glm::vec3(1));
    EXPECT_NEAR(glm::length(rt->LocalEulerAngles()), 0, 1e-3);

    auto* img = rt->gameObject().AddComponent<engine::Image>();
    img->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    Util::SetAlpha(img, 0.9f);
    EXPECT_EQ(img->GetColor(), engine::Color(0.1f, 0.2f, 0.3f, 0.9f));
    // The alpha of the given colour is ignored: it is 0 here, and the image keeps 0.9.
    Util::SetRGB(img, {1, 1, 1, 0});
    EXPECT_EQ(img->GetColor(), engine::Color(1, 1, 1, 0.9f));
    auto* outline = rt->gameObject().AddComponent<engine::Outline>();
    outline->SetEffectColor({0, 0, 0, 0.5f});
    // For an outline the effect colour is the one changed, and its own alpha of 0.5 stays.
    Util::SetRGB(outline, {1, 0, 0, 1});
    EXPECT_EQ(outline->EffectColor(), engine::Color(1, 0, 0, 0.5f));
}

TEST_F(UtilTest, TriggerListenersJoinTheFirstEntryOfTheirTypeAndLeaveEveryOne) {
    auto* go =
        MakeUi("hit", Canvas(), {0, 0}, {100, 100})->gameObject().AddComponent<engine::Image>();
    auto* trigger = go->gameObject().AddComponent<engine::EventTrigger>();
    int downs = 0;
    // Kept in a named object because the removal below is given the same action that was added.
    const Util::TriggerAction onDown([&downs](engine::PointerEventData&) { ++downs; });
    Util::AddListener(trigger, engine::EventTriggerType::PointerDown, onDown);
    ASSERT_EQ(trigger->Triggers().size(), 1u) << "an entry is made when there is none";
    // The second call joins the existing entry and does not replace the first listener, so one tap
    // counts twice.
    Util::AddListener(trigger, engine::EventTriggerType::PointerDown, onDown);
    EXPECT_EQ(trigger->Triggers().size(), 1u);
    EXPECT_EQ(trigger->Triggers()[0].callback.ListenerCount(), 2u);
    Driver().Tap(Screen({0, 0}));
    EXPECT_EQ(downs, 2);
    // One call takes out both registrations of the action. The next call names a type that has no
    // entry and must change nothing.
    Util::RemoveListener(trigger, engine::EventTriggerType::PointerDown, onDown);
    Util::RemoveListener(trigger, engine::EventTriggerType::PointerClick, onDown);
    EXPECT_EQ(trigger->Triggers()[0].callback.ListenerCount(), 0u);
    Driver().Tap(Screen({0, 0}));
    EXPECT_EQ(downs, 2);
}

TEST_F(UtilTest, ASpriteWipeStartsOncePerSprite) {
    auto* img =
        MakeUi("icon", Canvas(), {0, 0}, {10, 10})->gameObject().AddComponent<engine::Image>();
    engine::SpritePtr sprite = Eng().GetResources().LoadSprite("Atlas/UI/Diamond");
    ASSERT_NE(sprite, nullptr);
    // The sprite goes in as the override sprite and the fill starts from 0, then grows to 1 as
    // time runs.
    Util::SetSpriteByFill(img, sprite);
    EXPECT_EQ(img->GetOverrideSprite(), sprite);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.f);
    Seconds(0.2);
    const float half = img->FillAmount();
    EXPECT_GT(half, 0.f);
    EXPECT_LT(half, 1.f);
    // Repeating the call midway must not set the fill back to 0, so code may ask for the same
    // sprite again while a wipe runs.
    Util::SetSpriteByFill(img, sprite);
    EXPECT_FLOAT_EQ(img->FillAmount(), half) << "the same sprite starts no second wipe";
    // 0.45 s after the first call the wipe is complete.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.f);
}

// The device's time zone for one test: a POSIX TZ rule.
class ZoneScope {
  public:
    // The old rule is copied before it is overwritten, and tzset makes the C library read the new
    // one.
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            previous = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A variable that was not set is removed again, not left empty. Without the second tzset the C
    // library could go on using the test's zone.
    ~ZoneScope() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> previous;
};

TEST_F(UtilTest, UnixTimesDropTheFractionAndFollowTheDevicesZone) {
    using namespace std::chrono;
    // 1.9 seconds after the epoch gives 1. Half a second before it gives 0, where rounding down
    // would give -1.
    const auto utc = date::sys_days{date::year{1970} / 1 / 1} + milliseconds(1900);
    EXPECT_EQ(Util::ToUnixTimestamp(utc), 1);
    EXPECT_EQ(Util::ToUnixTimestamp(date::sys_days{date::year{1969} / 12 / 31} + hours(23) +
                                    minutes(59) + milliseconds(59500)),
              0)
        << "toward zero";

    // POSIX rules count the offset westward, so the minus sign means ahead of UTC. From here to
    // the end of the test local times are three hours later: timestamp 0 reads as 03:00.
    ZoneScope zone("UTC-3");  // three hours east of UTC, no daylight saving
    EXPECT_EQ(Util::ToLocalDateTime(0), At("1970-01-01 03:00:00"));
    EXPECT_EQ(Util::ToUnixTimestamp(At("1970-01-01 03:00:01")), 1);
    // Noon local is 09:00 UTC, and the next line checks the way back with the same pair.
    EXPECT_EQ(Util::ToUnixTimestamp(At("2026-12-22 12:00:00")), 1797930000);
    EXPECT_EQ(Util::ToLocalDateTime(1797930000), At("2026-12-22 12:00:00"));
}

TEST_F(UtilTest, ShortNumbersAreTheMoneyText) {
    // The bound value is passed itself; the expected text comes from GetCoinString, so this test
    // fixes that the two agree and not what the text looks like.
    LocalBindIntValue value(12345);
    EXPECT_EQ(Util::ToShortNum(value), ToolMgr::GetCoinString(12345));
}

TEST_F(UtilTest, AnAnimatorPlaysOnlyWhileActive) {
    std::vector<std::string> warnings;
    // Two states are needed: the animator starts in Idle, so playing Cheer is a real change of
    // state.
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "defaultState": "Idle",
      "states": [{"name": "Idle", "length": 1}, {"name": "Cheer", "length": 1}]
    })"),
                                                           warnings);
    // Stops the test here if the text did not parse, since the controller is dereferenced below.
    ASSERT_TRUE(controller);
    auto* go = engine::GameObject::Create("worker");
    auto* anim = go->AddComponent<engine::Animator>();
    anim->controller = std::make_shared<const engine::AnimatorController>(std::move(*controller));

    Util::PlayAnimator(anim, "Cheer", true);
    // During a cross-fade the target is the next state, not yet the current one, so that is where
    // the name must appear.
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).shortNameHash,
              engine::Animator::StringToHash("Cheer"))
        << "a cross-fade towards it";
    go->SetActive(false);
    // On an inactive object nothing is played, and the last argument decides whether that is
    // logged: false stays silent, true writes the error.
    Util::PlayAnimator(anim, "Idle", false);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    Util::PlayAnimator(anim, "Idle", true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Animator is not active!"));
}

}  // namespace
}  // namespace island::widget_test
