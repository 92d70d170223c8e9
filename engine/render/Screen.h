#pragma once

namespace engine {

// What the display looks like: its size in pixels, its density, and how long
// it may stay lit without input. The backend sets the size and density; the
// game sets the sleep timeout. Each engine keeps one of these.
struct ScreenState {
    static constexpr int kDefaultWidth = 750;  // the headless portrait phone
    static constexpr int kDefaultHeight = 1334;
    static constexpr float kDefaultDpi = 326.f;

    int width = kDefaultWidth;    // pixels, >= 1
    int height = kDefaultHeight;  // pixels, >= 1
    float dpi = kDefaultDpi;      // pixels per inch
    int sleepTimeout = -2;        // seconds, or Screen::kNeverSleep / kSystemSetting
};

// The current engine's screen, read by the game and the UI as one static
// facade. Without a running engine it reports the headless defaults.
class Screen {
  public:
    static constexpr int kNeverSleep = -1;     // keep the screen awake
    static constexpr int kSystemSetting = -2;  // the device's own timeout

    static int Width();
    static int Height();
    static float Dpi();
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Backend side. Sizes below one pixel are raised to one, so aspect ratios
    // and screen conversions never divide by zero; a non-positive or
    // non-finite density keeps the previous one.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
