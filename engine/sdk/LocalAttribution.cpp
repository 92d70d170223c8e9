/*
 * Records attribution sessions and event tokens in memory as the calls arrive, with no work per
 * frame. Start must accept a configuration before events are tracked or resumes counted. After
 * that, each pause followed by a resume adds one session. Logs filters most messages by the
 * configured level, but a refused or repeated Start is reported at any level.
 */
#include "engine/sdk/LocalAttribution.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace engine::sdk {

namespace {

const char* EnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* LevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "info";
}

}  // namespace

LocalAttribution* LocalAttribution::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<LocalAttribution>() : nullptr;
}

bool LocalAttribution::Logs(AttributionLogLevel level) const {
    AttributionLogLevel threshold = config.logLevel;
    // Without the permission to be silent, the SDK still reports its worst.
    if (threshold == AttributionLogLevel::Suppress && !config.allowSuppressLogLevel)
        threshold = AttributionLogLevel::Assert;
    // Levels compare in enumerator order, from Verbose up to Suppress: with a threshold of Warn,
    // Error passes and Info does not. A threshold still at Suppress here lets nothing through.
    return level >= threshold && threshold != AttributionLogLevel::Suppress;
}

void LocalAttribution::Start(const AttributionConfig& c) {
    if (started) {
        Log::Warning("attribution: already started; the new configuration is ignored");
        return;
    }
    // A refused token leaves config and started as they were, so Start can be called again with a
    // corrected one.
    if (c.appToken.size() != AppTokenLength) {
        Log::ErrorF("attribution: the app token has {} characters instead of {}; not started",
                    c.appToken.size(), AppTokenLength);
        return;
    }
    config = c;
    started = true;
    // Forgets a pause that came before the start; otherwise the next resume would count a second
    // session for the same launch.
    paused = false;
    ++counts.sessions;
    if (Logs(AttributionLogLevel::Info))
        Log::InfoF("attribution: started in {} with log level {} (app token set, {} characters)",
                   EnvironmentName(config.environment), LevelName(config.logLevel),
                   config.appToken.size());
}

void LocalAttribution::TrackEvent(std::string_view eventToken) {
    if (!started || eventToken.empty()) {
        // Before a successful Start the default configuration applies, and its Info level lets
        // this warning through.
        if (Logs(AttributionLogLevel::Warn))
            Log::WarningF("attribution: event \"{}\" ignored: {}", eventToken,
                          started ? "no event token" : "the SDK is not started");
        return;
    }
    tracked.emplace_back(eventToken);
    ++counts.eventsTracked;
    if (Logs(AttributionLogLevel::Info))
        Log::InfoF("attribution: event {} tracked", eventToken);
}

void LocalAttribution::OnPause() {
    paused = true;
}

void LocalAttribution::OnResume() {
    // Only a resume that follows a pause counts: start, pause, resume, resume gives two sessions,
    // not three.
    if (!started || !paused)
        return;
    paused = false;
    ++counts.sessions;
    if (Logs(AttributionLogLevel::Verbose))
        Log::InfoF("attribution: session {}", counts.sessions);
}

}  // namespace engine::sdk
