/*
 * Checks that RegionOfLocale returns the region of a locale name in upper case, or empty text if
 * it has none.
 */
#include <gtest/gtest.h>

#include "engine/runtime/DateTime.h"

namespace {

TEST(Region, TheRegionIsThePartOfTheLocaleNameAfterLanguageAndScript) {
    // A region is two letters or three digits: "419" counts, "USA" does not. Encoding, modifier
    // and script are left out.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"},
        {"de_DE@euro", "DE"},
        {"pt_br", "BR"},
        {"zh-Hans-CN", "CN"},
        {"es_419.UTF-8", "419"},
        {"fr", ""},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"en_USA", ""},
    };
    for (const auto& [locale, region] : cases) {
        EXPECT_EQ(engine::RegionOfLocale(locale), region) << locale;
    }
}

}  // namespace
