#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/object/Color.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SystemLanguage.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sequence;
class Text;
class TextMesh;
}  // namespace engine

namespace island {

// The framework's bag of helpers: the short money text every resource and
// diamond figure uses, time texts, interpolation and clamping, Bezier curves,
// colour text and the device's region. A plain singleton; the helpers that
// need no instance are static. The texts are built in shared builders, so
// they are for the main thread only.
class ToolMgr : public Singleton<ToolMgr> {
  public:
    // Hours, minutes and seconds of a duration are read from whole
    // milliseconds; a duration given in seconds is rounded to the nearest one.
    using TimeSpan = std::chrono::milliseconds;

    // Nothing to set up or tear down.
    void Init() {}
    void Clear() {}

    // ---- number and time text ----

    // Short money text: below 1000 the rounded whole number ("999"); from
    // 1000 the value divided by 1000 as often as it stays >= 1000, with one
    // decimal and the unit of that power from the units table ("1.2M").
    // Negative amounts are never scaled. `prefix` and `suffix` frame it.
    static std::string GetCoinString(double coin);
    static std::string GetCoinString(std::string_view prefix, double coin, std::string_view suffix);

    // "mm:ss" while the hour part is 0, else "hh:mm:ss"; negative times are 0.
    // Whole days are not shown: the hour part is 0 to 23.
    static std::string FormatTimeTwo(float time);
    static std::string FormatTimeTwo(double time);
    static std::string FormatTwo(TimeSpan tempTS);
    // Always "hh:mm:ss" (hour part 0 to 23).
    static std::string FormatTimeThree(float time);
    static std::string FormatTimeThree(double time);

    // The enabled parts above zero, in order: days as a plain number, then
    // hours, minutes and seconds padded to `bit` digits, each followed by its
    // unit text ("d", "h", "m", "s" through the language table). A time under
    // 0.01 s gives "0" and the seconds unit; a span whose enabled parts are
    // all zero gives "".
    static std::string FormatTime(float time, bool d, bool h, bool min, bool sec, int bit);
    static std::string FormatTime(double time, bool d, bool h, bool min, bool sec, int bit);
    static std::string FormatTime(TimeSpan tempTS, bool d, bool h, bool min, bool sec, int bit);

    // One number and one unit word for a duration in whole seconds: seconds
    // below a minute, minutes below an hour, hours below a day, then days.
    static void TimeFormat(int sec, int& timeNum, std::string& timeUnits, bool shorten);
    // 1 minutes, 2 hours, 3 days, anything else seconds; short or long word.
    static std::string_view TimeUnits(int index, bool shorten);

    // English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st ...
    static std::string GetSequenceNumber(int id);

    // ---- math ----

    static double Abs(double value);
    // d multiplied by itself p times; 1 for p <= 0.
    static double Pow(double d, int p);
    // a when t <= 0, b when t >= 1, else a + (b - a) x t. The integer forms
    // compute (b - a) x t in single precision and truncate it toward zero.
    static double Lerp(double a, double b, double t);
    static std::int64_t Lerp(std::int64_t a, std::int64_t b, float t);
    static int Lerp(int a, int b, float t);
    // min when value < min, max when value > max, else value.
    static double Clamp(double value, double min, double max);
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    // Uniform integer from min to max, both included (bounds given the wrong
    // way round are swapped); the game's seeded random unless one is given.
    static int RangeWithMax(int min, int max);
    static int RangeWithMax(int min, int max, engine::Random& random);
    // firstNum <= num <= secondNum.
    static bool InRange(double num, double firstNum, double secondNum);
    static bool InRange(int num, int firstNum, int secondNum);

    // A shuffled copy: each element in turn goes to a uniformly random place
    // among the ones already placed, so every order is equally likely.
    template <class T>
    static std::vector<T> RandomSort(const std::vector<T>& list, engine::Random& random) {
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& item : list) {
            int index = random.NextInclusive(0, static_cast<int>(result.size()));
            result.insert(result.begin() + index, item);
        }
        return result;
    }
    template <class T>
    static std::vector<T> RandomSort(const std::vector<T>& list) {
        return RandomSort(list, engine::Random::Current());
    }

    // `count` points on the circle of radius r around center in its x/y
    // plane: the k-th is center + (r sin a, r cos a, 0) with a = k x 360 / count
    // degrees, so they start at the top and go clockwise. None for count <= 0.
    static std::vector<glm::vec3> GetCirclePoint(const glm::vec3& center, float r, int count);
    // Cubic Bezier point at t.
    static glm::vec3 BezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                 const glm::vec3& p2, const glm::vec3& p3);
    // path[i] = BezierPoint(i / n) for the n entries of path: starts at p0,
    // ends one step short of p3.
    static void GetBezierPointList(std::span<glm::vec3> path, const glm::vec3& p0,
                                   const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);

    // ---- colours ----

    // Eight hex digits RRGGBBAA without "#". Any other text logs an error
    // and gives opaque white.
    static engine::Color HexToColor(std::string_view hex);
    // Eight upper-case hex digits RRGGBBAA; channels are clamped to 0..1 first.
    static std::string ColorToHex(const engine::Color& color);
    // An HTML hex colour without its "#": RGB, RGBA, RRGGBB or RRGGBBAA
    // (alpha opaque when not given). Nothing for any other text.
    static std::optional<engine::Color> HtmlToColor(std::string_view str);

    // ---- UI ----

    // A screen point (pixels) as a position relative to the centre of a
    // canvas of canvasSize covering a screen of screenSize. (0, 0) when the
    // screen has no size.
    static glm::vec2 WorldPositionToUiPosition(glm::vec2 canvasSize, glm::vec2 screenSize,
                                               glm::vec2 screenPos);
    // The same for the current screen and the canvas's own rectangle.
    static glm::vec2 WorldPositionToUiPosition(const engine::RectTransform& canvas,
                                               glm::vec2 screenPos);
    // A world point seen by `camera`, as a position relative to the canvas
    // centre: what places HUD effects over objects of the island.
    static glm::vec2 WorldPositionToUiPosition(const engine::RectTransform& canvas,
                                               const engine::Camera& camera,
                                               const glm::vec3& worldPosition);
    // The world point of the centre of a UI rectangle, whatever its pivot.
    glm::vec3 GetWidgetWorldPoint(const engine::RectTransform& target) const;
    // A world point in the rectangle's own space.
    glm::vec3 GetWorldPointInWidget(const engine::RectTransform& target,
                                    const glm::vec3& worldPoint) const;
    // Scrolls so that the target's centre comes to the viewport's centre, as
    // far as the content allows, over 0.35 s (circular ease in and out). An
    // axis along which the content is no larger than the viewport stays.
    void CenterOnItem(const engine::RectTransform& target, engine::ScrollRect& scrollRect,
                      const engine::RectTransform& viewPointTransform,
                      const engine::RectTransform& contentTransform);
    // Loads Atlas/<atlasName>/<spriteName> and puts it on the image (a
    // missing one is logged and clears the image); `setNative` sizes the
    // image to the sprite. A null image does nothing.
    static void SetSprite(engine::Image* image, std::string_view spriteName,
                          std::string_view atlasName, bool setNative);
    // Flashes a label: its colour to `fadeColor` in 0.15 s and back to
    // `originColor` in 0.15 s, five times. Null for a null label.
    static engine::Sequence TextColorFade(engine::Text* text, engine::Color originColor,
                                          engine::Color fadeColor);
    static engine::Sequence TextColorFade(engine::TextMesh* text, engine::Color originColor,
                                          engine::Color fadeColor);

    // ---- scene ----

    // Sets the rendering layer of `root` and every object below it.
    static void ChangeLayer(engine::GameObject* root, int layer);
    // Gives `go` back to the pool (re-parented under the pool) after `time`
    // seconds of game time, through a routine on the routine host. An object
    // destroyed in the meantime is left alone.
    static void RecycleObj(engine::GameObject* go, float time);

    // ---- device ----

    // The current region's code ("US") as the engine's clock reports it;
    // "" when the device names none.
    static std::string GetCountry();
    // The name a language menu shows for a system language, in that
    // language; "English" for every language the game has no name for.
    static std::string_view GetLangDesc(engine::SystemLanguage lang);
};

}  // namespace island
