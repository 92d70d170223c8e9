/*
 * Keeps app events in memory and, when a path is set, in a journal file. LogAppEvent stamps a
 * record with the engine's clock, hands it to Append for writing and then stores it, but only once
 * initialisation has succeeded. Init and SetGameShown just note what is due; Advance counts real
 * time down and calls the handlers. A journal failure ends the writing for good without stopping
 * the logging.
 */
#include "engine/sdk/LocalAppEvents.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace engine::sdk {

namespace {

DateTime LocalNow() {
    // The engine's clock comes first, so records follow whatever clock the engine was given; the
    // system clock serves only when no engine is current.
    if (Engine* engine = Engine::TryCurrent())
        return engine->GetClock().Now();
    return SystemClock().Now();
}

// True when the file exists, is not empty and its last byte is not a line
// end: a run that ended in the middle of a line left it so.
bool EndsInsideALine(const std::filesystem::path& path) {
    // Opening at the end makes tellg the file size, so a missing or empty file returns false
    // before the seek to the last byte.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char last = 0;
    in.get(last);
    return last != '\n';
}

}  // namespace

LocalAppEvents::LocalAppEvents(LocalAppEventSettings s) : settings(std::move(s)) {}

LocalAppEvents* LocalAppEvents::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<LocalAppEvents>() : nullptr;
}

void LocalAppEvents::Init(InitHandler onInitComplete, VisibilityHandler onVisibilityChange) {
    onInit = std::move(onInitComplete);
    onVisibility = std::move(onVisibilityChange);
    // A second Init while one is pending replaces the handlers but keeps the running countdown.
    // After success the countdown is 0, so the callback comes on the next Advance; after a failed
    // attempt the full wait runs again.
    if (initPending)
        return;  // the callback already due goes to the new handler
    initPending = true;
    initLeft = initialized ? 0.f : std::max(0.f, settings.initSeconds);
}

void LocalAppEvents::ActivateApp() {
    if (!initialized) {
        Log::Warning("app events: activation before the SDK is initialised; ignored");
        return;
    }
    ++counts.activations;
}

void LocalAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                 const AppEventParams& params) {
    if (!initialized) {
        ++counts.dropped;
        Log::WarningF("app events: \"{}\" logged before the SDK is initialised; dropped", name);
        return;
    }
    AppEventRecord record{std::string(name), valueToSum, params, LocalNow()};
    // Append has to read the record before it is moved into logged. The event counts as logged
    // even if the journal write fails.
    Append(record);
    logged.push_back(std::move(record));
    ++counts.logged;
}

void LocalAppEvents::SetGameShown(bool shown) {
    visibilityChanges.push_back(shown);
}

std::string LocalAppEvents::JournalLine(const AppEventRecord& record) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit keeps each value's own type, so a whole number is written as 2 and a text as "2".
    for (const auto& [key, value] : record.params)
        std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
    nlohmann::ordered_json line;
    line["name"] = record.name;
    line["params"] = std::move(params);
    if (record.valueToSum)
        line["valueToSum"] = *record.valueToSum;
    line["time"] = FormatDateTime(record.time);
    // Text that is not UTF-8 is written with replacement characters rather
    // than breaking the line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAppEvents::Append(const AppEventRecord& record) {
    if (settings.journal.empty() || journalFailed)
        return;
    if (!journal.is_open()) {
        // Looked at once, before the first write of this run; later lines each end in their own
        // line end.
        const bool mend = EndsInsideALine(settings.journal);
        journal.open(settings.journal, std::ios::out | std::ios::app | std::ios::binary);
        if (journal && mend)
            journal << '\n';  // the broken line keeps to itself
    }
    if (journal)
        journal << JournalLine(record) << '\n' << std::flush;
    // One test covers both a failed open and a failed write, since the flush makes a write error
    // show up here.
    if (!journal) {
        journalFailed = true;
        const std::string why =
            errno != 0 ? std::error_code(errno, std::generic_category()).message() : "write failed";
        Log::ErrorF("app events: cannot write {}: {}; events are kept in memory only",
                    settings.journal.string(), why);
        journal.close();
    }
}

void LocalAppEvents::Advance(const TimeState& time) {
    if (initPending) {
        // With initSeconds 0.5 and frames of 0.2 seconds, initLeft goes 0.3, 0.1, -0.1 and the
        // third Advance completes.
        initLeft -= std::max(0.f, time.unscaledDeltaTime);
        if (initLeft <= 0.f) {
            initPending = false;
            if (!initialized) {
                initialized = settings.initSucceeds;
                if (initialized)
                    Log::Info("app events: SDK initialised");
            }
            // A copy: the handler may call Init again.
            const InitHandler handler = onInit;
            if (handler)
                handler();
        }
    }
    if (!visibilityChanges.empty()) {
        std::vector<bool> batch;
        // Changes made by a handler go into the emptied list and wait for the next Advance; those
        // made by the init handler above are still in this batch.
        batch.swap(visibilityChanges);
        const VisibilityHandler handler = onVisibility;
        for (bool shown : batch) {
            if (handler)
                handler(shown);
        }
    }
}

}  // namespace engine::sdk
