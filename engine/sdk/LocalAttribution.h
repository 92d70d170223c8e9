#pragma once

#include <string>
#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/sdk/Attribution.h"

namespace engine::sdk {

// A stand-in for an attribution SDK on the desktop and in headless runs: it
// checks the configuration, logs its start (never the token itself), counts
// sessions and keeps the tokens of the events it was sent. Its log lines
// follow the configured level.
class LocalAttribution : public Attribution, public EngineSystem {
  public:
    // The engine's local SDK; null when the engine has another kind or none.
    static LocalAttribution* Current();

    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started; }
    void TrackEvent(std::string_view eventToken) override;
    void OnPause() override;
    void OnResume() override;

    const AttributionConfig& Config() const { return config; }
    const std::vector<std::string>& TrackedEvents() const { return tracked; }

    // Nothing to do per frame: the SDK reports as it is called.
    Phase GetPhase() const override { return Phase::EndOfFrame; }
    void Advance(const TimeState&) override {}

  private:
    // Whether a line of `level` passes the configured level.
    bool Logs(AttributionLogLevel level) const;

    AttributionConfig config;
    bool started = false;
    bool paused = false;
    std::vector<std::string> tracked;
};

}  // namespace engine::sdk
