/*
 * Holds the exact texts FBMgr hands to the app-events SDK as event names and parameter keys; there
 * is no state or logic. Event names sit directly in the struct, parameter names in Param, and
 * currency suffixes one level deeper. The text is what reports group by, so changing a value
 * starts a new series, while renaming a constant changes nothing that is sent.
 */
#pragma once

namespace island {

// The names of app events and their parameters, as the publisher's analytics
// reports expect them. The game sends a few of them.
struct Key {
    static constexpr const char* play_session = "play_session";
    static constexpr const char* game_started = "game_started";
    static constexpr const char* level_attempt = "level_attempt";
    static constexpr const char* level_started = "level_started";
    // Constant and text differ here and in the next two: code says level_restart, the SDK gets
    // "level_restarted".
    static constexpr const char* level_restart = "level_restarted";
    static constexpr const char* level_skip = "level_skipped";
    // FBMgr::LevelFailed sends this one.
    static constexpr const char* level_fail = "level_failed";
    static constexpr const char* level_complete = "level_complete";
    // The word order is turned round in the text, so searching reports for the constant's name
    // finds nothing.
    static constexpr const char* all_levels_complete = "completed_all_levels";
    static constexpr const char* round_started = "round_started";
    static constexpr const char* round_complete = "round_complete";
    static constexpr const char* tutorial_attempt = "tutorial_attempt";
    static constexpr const char* tutorial_complete = "tutorial_complete";
    static constexpr const char* high_score = "high_score";
    static constexpr const char* item_upgrade = "item_upgrade";
    static constexpr const char* character_upgrade = "character_upgrade";
    // Covers land, buildings and survivors alike; the "upgrade" parameter tells them apart.
    static constexpr const char* upgrade_purchase = "upgrade_purchase";
    // Unlocking a building from the HUD does not use this name: BuildPurchaseEvents reports it as
    // upgrade_purchase with "upgrade" = "Building".
    static constexpr const char* building_upgrade = "building_upgrade";
    static constexpr const char* hint_usage = "hint_usage";
    static constexpr const char* spent_credits = "spent_credits";
    static constexpr const char* purchase = "purchase";
    static constexpr const char* content_unlocked = "content_unlocked";

    // Parameter names.
    struct Param {
        static constexpr const char* session_count = "session_count";
        // LevelPayload puts this in each payload it builds.
        static constexpr const char* level = "level";
        static constexpr const char* rank = "rank";
        // The meaning follows "upgrade": for "Land" and "Building" it is how many are unlocked, so
        // the third land tile sends 3; for "Survivors" it is the new level.
        static constexpr const char* upgrade_level = "upgrade_level";
        static constexpr const char* tutorial = "tutorial";
        static constexpr const char* item = "item";
        static constexpr const char* upgrade = "upgrade";
        static constexpr const char* character = "character";
        static constexpr const char* building = "building";
        // Left out altogether when no score is given, not sent as 0.
        static constexpr const char* score = "score";
        static constexpr const char* success = "success";
        static constexpr const char* virtual_currency_name = "virtual_currency_name";
        static constexpr const char* num_attempts = "num_attempts";
        static constexpr const char* test_group = "test_group";
        static constexpr const char* product_identifier = "product_identifier";
        static constexpr const char* currency = "currency";
        static constexpr const char* price = "price";
        static constexpr const char* quantity = "quantity";
        static constexpr const char* order_id = "order_id";
        static constexpr const char* content = "content";
        static constexpr const char* content_id = "content_id";
        static constexpr const char* result = "result";
        static constexpr const char* placement = "placement";
        // Sand for "Land" and "Building", diamonds for "Survivors", so amounts compare only within
        // one "upgrade" value.
        static constexpr const char* cost = "cost";

        // Suffixes of parameter names for amounts of a currency.
        struct PostFix {
            static constexpr const char* transaction_amount = "transaction_amount";
            static constexpr const char* remaining = "remaining";
            static constexpr const char* total_earned = "total_earned";
            static constexpr const char* total_spent = "total_spent";
        };
    };
};

}  // namespace island
