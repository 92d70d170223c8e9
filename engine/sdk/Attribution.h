#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Component.h"

namespace engine::sdk {

enum class AttributionEnvironment { Sandbox, Production };

// How much the SDK writes to the log, most first. Suppress silences it, and
// only when the configuration allows it.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

// What the SDK is started with.
struct AttributionConfig {
    std::string appToken;  // the app's token at the attribution network; never logged
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

// What the SDK has done since the game started.
struct AttributionCounts {
    std::uint64_t sessions = 0;       // the start, then each return from a pause
    std::uint64_t eventsTracked = 0;  // events sent by token
};

// An attribution SDK: started once with the app's token, then it reports
// sessions and events identified by token.
class Attribution {
  public:
    static constexpr std::size_t AppTokenLength = 12;

    virtual ~Attribution() = default;

    // The current engine's SDK; null without an engine or without one.
    static Attribution* Current();

    // A token of the wrong length is refused (logged); the SDK stays stopped.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    // Sends one event. Ignored, with a warning, before the start or for an empty token.
    virtual void TrackEvent(std::string_view eventToken) = 0;
    // The app went to the background / came back (from AttributionLifecycle).
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    const AttributionCounts& Counts() const { return counts; }

  protected:
    AttributionCounts counts;
};

// The SDK's scene component: tells the current SDK when the app is paused
// and resumed, so it can count sessions. Its object is kept across scene loads.
class AttributionLifecycle : public Component {
  public:
    void OnApplicationPause(bool paused) override;
};

}  // namespace engine::sdk
