#include <SDL.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "PrefsTestFolder.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct EnvironmentCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;  // null: no default folder
};

TEST(DataFolder, FollowsTheXdgRulesForTheDefaultFolder) {
    const EnvironmentCase cases[] = {
        {"/data", "/home/p", "/data/island-idle"},
        {"/data/", "/home/p", "/data/island-idle"},
        {nullptr, "/home/p", "/home/p/.local/share/island-idle"},
        {"", "/home/p", "/home/p/.local/share/island-idle"},
        {"relative/data", "/home/p", "/home/p/.local/share/island-idle"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {nullptr, "relative-home", nullptr},
    };
    for (const auto& c : cases) {
        auto folder = DataFolder::FromEnvironment(c.xdgDataHome, c.home);
        SCOPED_TRACE(fmt::format("XDG_DATA_HOME={} HOME={}", c.xdgDataHome ? c.xdgDataHome : "-",
                                 c.home ? c.home : "-"));
        if (c.expected) {
            ASSERT_TRUE(folder.has_value());
            EXPECT_EQ(folder->lexically_normal(), fs::path(c.expected));
        } else {
            EXPECT_FALSE(folder.has_value());
        }
    }
}

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            before = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    const char* name;
    std::optional<std::string> before;
};

TEST(DataFolder, TheDefaultIsThePlatformsPreferencePathAndNeedsNoVideo) {
    test::PrefsTestFolder tmp;
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        ScopedEnv data("XDG_DATA_HOME", (tmp / "data").c_str());
        auto folder = DataFolder::Default();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, tmp / "data" / "island-idle");
        EXPECT_TRUE(fs::is_directory(*folder)) << "made, private to the user";
        EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    for (const char* unsound : {"relative/data", ""}) {
        // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules ask.
        ScopedEnv data("XDG_DATA_HOME", unsound);
        ScopedEnv home("HOME", (tmp / "home").c_str());
        auto folder = DataFolder::Default();
        ASSERT_TRUE(folder.has_value()) << unsound;
        EXPECT_EQ(*folder, tmp / "home" / ".local" / "share" / "island-idle") << unsound;
    }
    {
        // Without a usable home there is no default, and nothing is made.
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "");
        EXPECT_FALSE(DataFolder::Default().has_value());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "finding the folder started SDL's video";
}

TEST(DataFolder, PrefsFileSitsInTheFolder) {
    EXPECT_EQ(DataFolder::PrefsFile("/d"), fs::path("/d/prefs.sqlite"));
}

TEST(DataFolder, EnsureCreatesMissingParentsPrivateToTheUser) {
    test::PrefsTestFolder tmp;
    fs::path folder = tmp / "a" / "b" / "island-idle";
    ASSERT_TRUE(DataFolder::Ensure(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(tmp / "a").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(DataFolder::Ensure(folder));  // existing is fine
}

TEST(DataFolder, EnsureLeavesExistingFoldersPermissionsAlone) {
    test::PrefsTestFolder tmp;
    fs::create_directory(tmp / "shared");
    fs::permissions(tmp / "shared",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(DataFolder::Ensure(tmp / "shared" / "island-idle"));
    EXPECT_EQ(fs::status(tmp / "shared").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(DataFolder, EnsureReportsAFileInTheWay) {
    test::PrefsTestFolder tmp;
    test::WriteBytes(tmp / "blocker", "x");
    Log::ClearMemory();
    fs::path folder = tmp / "blocker" / "island-idle";
    EXPECT_FALSE(DataFolder::Ensure(folder));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, folder.string()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not a folder"));
    EXPECT_EQ(test::ReadBytes(tmp / "blocker"), "x");
}

}  // namespace
}  // namespace engine
