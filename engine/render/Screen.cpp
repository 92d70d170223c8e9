/*
 * Forwards the static screen getters and setters to the ScreenState of the current engine, looked
 * up afresh on each call; with no engine, reads come from a constant default state and writes are
 * dropped.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

const ScreenState kHeadless{};

const ScreenState& Read() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetScreen() : kHeadless;
}

}  // namespace

int Screen::Width() {
    return Read().width;
}

int Screen::Height() {
    return Read().height;
}

float Screen::Dpi() {
    return Read().dpi;
}

int Screen::SleepTimeout() {
    return Read().sleepTimeout;
}

void Screen::SetSleepTimeout(int seconds) {
    if (Engine* e = Engine::TryCurrent())
        e->GetScreen().sleepTimeout = seconds;
}

void Screen::SetSize(int width, int height) {
    if (Engine* e = Engine::TryCurrent()) {
        e->GetScreen().width = std::max(1, width);
        e->GetScreen().height = std::max(1, height);
    }
}

void Screen::SetDpi(float dpi) {
    // NaN is neither above nor below zero, so dpi <= 0 alone would let it through.
    if (!std::isfinite(dpi) || dpi <= 0.f)
        return;
    if (Engine* e = Engine::TryCurrent())
        e->GetScreen().dpi = dpi;
}

}  // namespace engine
