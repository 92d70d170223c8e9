/*
 * Feeds two command-line flags to the engine's LocalAdKit in two stages. AddAdOptions registers
 * them, and the parse then writes accepted values into the caller's AdOptions, which is captured
 * by reference and so must outlive the parse. ApplyAdOptions later passes on just the values that
 * were set.
 */
#include "AdOptions.h"

#include <cmath>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/sdk/LocalAdKit.h"

namespace island::app {

namespace {

// A whole text that reads as a finite number from 0 to the longest delay.
std::optional<double> ParseDelay(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "5s" leaves end short of the text's end
    // and is refused. It also reads "inf" and "nan"; NaN would slip past both range comparisons,
    // hence isfinite.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 ||
        value > maxAdDelaySeconds)
        return std::nullopt;
    return value;
}

}  // namespace

void AddAdOptions(CLI::App& command, AdOptions& options) {
    command
        .add_option_function<std::string>(
            "--ad-fill", [&options](const std::string& v) { options.fill = v == "on"; },
            "Whether the local ad network has ads to show: on or off")
        ->check(CLI::IsMember({"on", "off"}));
    command
        .add_option_function<std::string>(
            "--ad-delay",
            [&options](const std::string& v) { options.delaySeconds = ParseDelay(v); },
            "Seconds the local ad network takes to load an ad (0 to 3600)")
        ->check(
            [](const std::string& v) {
                return ParseDelay(v) ? std::string() : "must be a number of seconds from 0 to 3600";
            },
            "SECONDS");
}

void ApplyAdOptions(engine::Engine& game, const AdOptions& options) {
    auto* kit = game.GetSystem<engine::sdk::LocalAdKit>();
    if (!kit) {
        // Warns only when a flag was given, so ordinary runs without the ad network stay silent.
        if (options.fill || options.delaySeconds)
            engine::Log::Warning("--ad-fill and --ad-delay: this game has no local ad network");
        return;
    }
    if (options.fill)
        kit->SetFill(*options.fill);
    if (options.delaySeconds)
        kit->SetLoadSeconds(static_cast<float>(*options.delaySeconds));
}

}  // namespace island::app
