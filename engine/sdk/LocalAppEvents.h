#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/EngineSystem.h"
#include "engine/sdk/AppEvents.h"

namespace engine::sdk {

// How the local app-events SDK behaves. Times are real (unscaled) seconds:
// the game may stop its own clock while the SDK covers it.
struct LocalAppEventSettings {
    float initSeconds = 0.5f;  // from Init to the completion callback
    bool initSucceeds = true;  // false: the callback comes, the SDK stays uninitialised
    // Where every logged event is appended, one JSON object a line; empty
    // keeps them in memory only.
    std::filesystem::path journal;
};

// One logged event as the journal keeps it.
struct AppEventRecord {
    std::string name;
    std::optional<double> valueToSum;
    AppEventParams params;
    DateTime time;  // the device's local time when it was logged
};

// A stand-in for a social SDK's app events on the desktop and in headless
// runs. Init completes `initSeconds` later, from Advance (after the frame's
// updates). Each event logged once it is initialised is kept in memory and
// appended to the journal as
//   {"name":"level_complete","params":{"level":2},"time":"2026-12-22 12:00:05"}
// A journal that cannot be written is reported once; the events stay in memory.
class LocalAppEvents : public AppEvents, public EngineSystem {
  public:
    static constexpr const char* JournalFileName = "analytics.jsonl";

    explicit LocalAppEvents(LocalAppEventSettings settings = {});

    // The engine's local SDK; null when the engine has another kind or none.
    static LocalAppEvents* Current();

    bool IsInitialized() const override { return initialized; }
    void Init(InitHandler onInitComplete, VisibilityHandler onVisibilityChange) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     const AppEventParams& params) override;

    // The SDK covers the game (false) or gives it back (true); the visibility
    // handler hears of it on the next Advance. Nothing without a handler.
    void SetGameShown(bool shown);

    const std::vector<AppEventRecord>& Logged() const { return logged; }
    const std::filesystem::path& JournalPath() const { return settings.journal; }
    LocalAppEventSettings& Settings() { return settings; }

    // The journal line of one event.
    static std::string JournalLine(const AppEventRecord& record);

    Phase GetPhase() const override { return Phase::AfterUpdate; }
    void Advance(const TimeState& time) override;

  private:
    void Append(const AppEventRecord& record);

    LocalAppEventSettings settings;
    bool initialized = false;
    bool initPending = false;  // Init was called; the callback is due
    float initLeft = 0.f;      // seconds until it is
    InitHandler onInit;
    VisibilityHandler onVisibility;
    std::vector<bool> visibilityChanges;  // to report on the next Advance
    std::vector<AppEventRecord> logged;
    std::ofstream journal;
    bool journalFailed = false;  // reported once; the journal is not tried again
};

}  // namespace engine::sdk
