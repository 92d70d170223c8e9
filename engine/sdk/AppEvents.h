#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/ordered_map.hpp>

#include "engine/object/Delegate.h"

namespace engine::sdk {

// One parameter of an app event: a whole number or a text.
using AppEventValue = std::variant<std::int64_t, std::string>;
// An event's parameters by name, in the order they were set (the order the
// journal writes them in).
using AppEventParams = nlohmann::ordered_map<std::string, AppEventValue>;

// What the SDK has done since the game started (the state report's
// `analyticsEvents`).
struct AppEventCounts {
    std::uint64_t logged = 0;   // events accepted and written
    std::uint64_t dropped = 0;  // events logged before the SDK was initialised
    std::uint64_t activations = 0;
};

// A social SDK's app events: initialised once, asynchronously, then it takes
// named events with parameters. Every callback arrives on the main thread,
// from inside a frame, never from inside the call that caused it.
class AppEvents {
  public:
    // Called once initialisation has ended, well or not: IsInitialized() says which.
    using InitHandler = Delegate<void()>;
    // Called when the SDK covers the game with its own screens (false) and
    // when it gives the screen back (true).
    using VisibilityHandler = Delegate<void(bool isGameShown)>;

    virtual ~AppEvents() = default;

    // The current engine's SDK; null without an engine or without one.
    static AppEvents* Current();

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitHandler onInitComplete, VisibilityHandler onVisibilityChange) = 0;
    // The app came to the foreground (counts a session for the network's reports).
    virtual void ActivateApp() = 0;
    // Logs one event; `valueToSum` is a figure the network adds up (none here).
    // Ignored, with a warning, before the SDK is initialised.
    virtual void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                             const AppEventParams& params) = 0;

    const AppEventCounts& Counts() const { return counts; }

  protected:
    AppEventCounts counts;
};

}  // namespace engine::sdk
