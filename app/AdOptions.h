#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace engine {
class Engine;
}

namespace island::app {

// How the local ad network behaves in a run: `--ad-fill on|off` and
// `--ad-delay S` (seconds an ad takes to load). Unset keeps the network's own.
struct AdOptions {
    std::optional<bool> fill;
    std::optional<double> delaySeconds;
};

// The longest load time --ad-delay takes: an hour.
inline constexpr double maxAdDelaySeconds = 3600.0;

// Adds both flags to a command. A bad value makes the parse fail with a
// message that names the flag.
void AddAdOptions(CLI::App& command, AdOptions& options);

// Configures the engine's local ad network, before the first frame.
void ApplyAdOptions(engine::Engine& game, const AdOptions& options);

}  // namespace island::app
