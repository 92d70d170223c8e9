#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/Delegate.h"
#include "engine/runtime/Time.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace island {

// What the four reward pop-ups share, whatever they pay for: the base amount
// in a text, an ad button for a larger payment with a grey cover shown while
// no rewarded ad is ready (checked when the pop-up opens and then once a
// second), and a second button that takes the base amount or declines.
namespace reward_popup {

// The player's level, for the amounts (1, with an error, before the economy
// is set up).
int PlayerLevel();
// The ad button's cover shows while no rewarded ad is ready. The button
// itself stays pressable: pressed without an ad it shows and pays nothing.
void RefreshCover(engine::GameObject* goNone);
// The base amount as a plain integer.
void ShowAmount(engine::Text* txtGet, int reward);
// Pays diamonds earned in a pop-up: they fly to the HUD's counter and arrive
// a moment later. Counted as the pop-ups' diamonds.
void Pay(int count);
// times x reward, held within the range of int.
int Times(int times, int reward);
// The button at `path` below `root`, wired to `onClick` (null when missing).
engine::Button* WireButton(engine::GameObject& root, std::string_view path,
                           engine::Delegate<void()> onClick);

}  // namespace reward_popup

// The base of the pop-ups' classes: X derives from RewardPopup<X>, which is
// a BaseWindowWrapper<X>.
template <class T>
class RewardPopup : public BaseWindowWrapper<T> {
  public:
    engine::Button* btnAd = nullptr;       // watch an ad for the larger payment
    engine::Text* txtGet = nullptr;        // the base amount (never the multiplied one)
    int reward = 0;                        // the base amount, kept until it is computed again
    float timer = 0.f;                     // game time towards the next ad check
    engine::GameObject* goNone = nullptr;  // grey cover of the ad button
    std::int64_t paid = 0;                 // diamonds paid by this pop-up this run

    static constexpr float AdCheckPeriod = 1.f;  // seconds between ad checks

    // While open: the ad cover is checked again once a second.
    void Update() override {
        timer += engine::Time::DeltaTime();
        if (timer > AdCheckPeriod) {
            timer = 0.f;
            reward_popup::RefreshCover(goNone);
        }
    }

  protected:
    // Pays `count` diamonds and keeps the pop-up's own total.
    void PayOut(int count) {
        if (count > 0)
            paid += count;
        reward_popup::Pay(count);
    }
};

}  // namespace island
