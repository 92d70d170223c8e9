/*
 * Starts the real executable in child processes and judges it by exit code, error text, the PNG it
 * writes and the save it leaves. Shoot adds the offscreen environment and passes the arguments to
 * Exec, which forks, redirects the output and waits. Png then decodes the picture so that tests
 * can sample pixels or average areas. Tests that need a picture skip when the first run that
 * renders returns noDisplay; a later run in the same test must succeed.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "Campaign.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the process was ended by a signal instead of exiting, so a crash cannot
// pass for any expected code.
struct RunResult {
    int exitCode = -1;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the executable with `env` changed (an empty value unsets the
// variable); `stopAfterMs` > 0 sends SIGTERM after that long.
RunResult Exec(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const fs::path& errFile, int stopAfterMs = 0) {
    pid_t pid = fork();
    if (pid == 0) {
        // These changes are made in the child after the fork, so the environment of the test
        // process stays as it was for later runs.
        for (const auto& [k, v] : env) {
            if (v.empty())
                unsetenv(k.c_str());
            else
                setenv(k.c_str(), v.c_str(), 1);
        }
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        // Standard output is discarded and standard error goes to the file, which was truncated on
        // opening and so holds the text of this run only.
        dup2(null, 1);
        dup2(err, 2);
        campaign::Exec(ISLAND_BINARY, args);
    }
    if (stopAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
        kill(pid, SIGTERM);
    }
    int status = 0;
    // Waiting before the error file is read guarantees that the text is complete.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(errFile)};
}

class ScreenshotCliTest : public ::testing::Test {
  protected:
    testing_support::TempDir tmp;
    // Offscreen (EGL) rendering, no X, Mesa's cache kept in the test's folder.
    std::map<std::string, std::string> Offscreen() const {
        // Mesa and fontconfig keep memory until exit; under the sanitizers
        // that is not a leak of the game's.
        return {{"SDL_VIDEODRIVER", "offscreen"},
                {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"},
                {"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"MESA_SHADER_CACHE_DIR", (tmp.Path() / "mesa").string()}};
    }
    // Every call writes to the same err.txt, so a second run replaces the first one's file; the
    // earlier text survives only in its RunResult.
    RunResult Shoot(const std::vector<std::string>& args) {
        return Exec(args, Offscreen(), tmp.Path() / "err.txt");
    }
};

// The exit code taken to mean that no offscreen OpenGL could be had. Tests turn it into a skip,
// not a failure.
constexpr int noDisplay = 3;

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Asks the decoder for three channels whatever the file holds, so rgb has exactly w * h * 3
    // bytes; n receives the file's own channel count and is not used. The pixels are copied out
    // before the decoder's buffer is freed. Returns false if the file is missing or cannot be
    // decoded.
    bool Load(const fs::path& file) {
        int n = 0;
        unsigned char* d = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!d)
            return false;
        rgb.assign(d, d + static_cast<std::size_t>(w * h * 3));
        stbi_image_free(d);
        return true;
    }
    // Rows are stored from the top down without padding. In a picture 270 wide, (135, 470) is
    // pixel 470 * 270 + 135 = 127035 and starts at byte 381105. The caller must keep x below w and
    // y below h, since nothing is checked here.
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<std::size_t>((y * w + x) * 3)];
    }
};

TEST_F(ScreenshotCliTest, WritesThePictureOfTheGameWithTheSeaAtTheBottom) {
    const fs::path out = tmp.Path() / "shot.png";
    const RunResult r =
        Shoot({"screenshot", "--seconds", "2", "--out", out.string(), "--size", "270x480"});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << "no offscreen OpenGL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Png png;
    ASSERT_TRUE(png.Load(out));
    EXPECT_EQ(png.w, 270);
    EXPECT_EQ(png.h, 480);
    // The middle column, ten rows above the bottom edge. Sea is recognised by green and blue each
    // exceeding red by more than 50, which leaves room for shading.
    const unsigned char* sea = png.At(135, 470);
    EXPECT_GT(sea[1] - sea[0], 50) << int(sea[0]) << "," << int(sea[1]) << "," << int(sea[2]);
    EXPECT_GT(sea[2] - sea[0], 50);
    // A finished picture must not leave its partial file behind.
    EXPECT_FALSE(fs::exists(tmp.Path() / "shot.png.partial"));
}

TEST_F(ScreenshotCliTest, TheShowcaseLaysOutEverySpriteOfTheAtlas) {
    const fs::path out = tmp.Path() / "showcase.png";
    const RunResult r = Shoot({"screenshot", "--showcase", "--out", out.string()});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << "no offscreen OpenGL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Png png;
    ASSERT_TRUE(png.Load(out));
    EXPECT_EQ(png.w, 540);
    EXPECT_EQ(png.h, 960);
    // A picture full of art, not a flat fill: many distinct colours in the
    // panel area, the gem's blue and the buttons' green among them.
    std::set<int> colours;
    bool gemBlue = false, leafGreen = false;
    // Every second pixel in both directions is enough: 325 rows of 270 samples. Rows above 300 are
    // left out.
    for (int y = 300; y < 950; y += 2) {
        for (int x = 0; x < 540; x += 2) {
            const unsigned char* c = png.At(x, y);
            // Keeps the top five bits of each channel, so tiny shading differences do not count as
            // new colours. For example (200, 100, 50) becomes 25, 12 and 6, packed as 25990.
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            // The two flags latch: one matching sample anywhere in the area is enough, and later
            // samples cannot clear it.
            gemBlue |= c[2] > 200 && c[0] < 120 && c[1] > 150;
            leafGreen |= c[1] > 150 && c[0] < 150 && c[2] < 100;
        }
    }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_TRUE(gemBlue);
    EXPECT_TRUE(leafGreen);
}

TEST_F(ScreenshotCliTest, BadRequestsSayWhatIsWrong) {
    const std::string out = (tmp.Path() / "x.png").string();
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"screenshot", "--out", out}, 2, "--seconds"},
        {{"screenshot", "--seconds", "1"}, 2, "--out"},
        {{"screenshot", "--seconds", "1", "--out", out, "--size", "100"}, 2, "WxH"},
        {{"screenshot", "--seconds", "1", "--out", out, "--size", "10x10"}, 2, "WxH"},
        {{"screenshot", "--seconds", "-3", "--out", out}, 2, "--seconds"},
        {{"screenshot", "--seconds", "1", "--out", out, "--popup", "Shop"}, 2, "pop-up"},
        {{"screenshot", "--seconds", "1", "--out", out, "--start-time", "soon"}, 2, "--start-time"},
        {{"screenshot", "--seconds", "1", "--out", out, "--gl", "gles"}, 2, "--gl"},
        {{"screenshot", "--seconds", "1", "--out", out, "--net", "2"}, 2, "--net"},
        {{"screenshot", "--seconds", "1", "--out", out, "--net", "-1"}, 2, "--net"},
    };
    // There is no skip for a missing display here: bad arguments must give code 2 on any machine.
    // All cases run before the picture path is checked, so one wrongly accepted request is enough
    // to fail that check.
    for (const auto& c : cases) {
        const RunResult r = Shoot(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ScreenshotCliTest, AnUnwritablePictureFailsAndSaysWhere) {
    // The parent folder is never created, so the picture cannot be written there, and the message
    // has to name the path.
    const fs::path out = tmp.Path() / "no-such-folder" / "shot.png";
    const RunResult r =
        Shoot({"screenshot", "--seconds", "0", "--out", out.string(), "--size", "128x128"});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << "no offscreen OpenGL here: " << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
}

TEST_F(ScreenshotCliTest, AutoplayPlaysOnTheSimulatedDeviceClock) {
    const fs::path out = tmp.Path() / "shot.png";
    const fs::path data = tmp.Path() / "data";
    const RunResult r =
        Shoot({"screenshot", "--seconds", "5", "--out", out.string(), "--size", "128x128",
               "--autoplay", "--start-time", "2026-12-22 23:59:58", "--data-dir", data.string()});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << "no offscreen OpenGL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The fallbacks given below, an empty string and -1, differ from the expected values, so a
    // missing key fails the test instead of passing as a default.
    auto opened = engine::SqlitePrefsStore::Open(engine::DataFolder::PrefsFile(data));
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // Five simulated seconds on the device clock, into the next day.
    EXPECT_EQ(opened.store->GetString("LeaveGameTimeKey", ""), "2026-12-23 00:00:03");
    // The first object on offer (a tree) took the ten wood of a new game.
    EXPECT_EQ(opened.store->GetInt("Game_Wood", -1), 0);
}

TEST_F(ScreenshotCliTest, TheNetSweptOverTheSchoolCatchesFishBeforeThePicture) {
    // The same twenty seconds of a new game, with and without a finger held
    // over the school for the last four; a caught fish pays diamonds.
    auto diamonds = [&](const char* name, std::vector<std::string> extra) {
        // Each run gets a data folder of its own name, so both begin as a new game and the second
        // cannot pick up the first one's diamonds.
        const fs::path data = tmp.Path() / name;
        const std::string out = (tmp.Path() / name).string() + ".png";
        std::vector<std::string> args = {"screenshot", "--seconds", "20", "--size", "270x480"};
        args.insert(args.end(), {"--out", out, "--data-dir", data.string()});
        args.insert(args.end(), {"--start-time", "2026-12-22 12:00:00"});
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Shoot(args);
        if (r.exitCode == noDisplay)
            return -2;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto opened = engine::SqlitePrefsStore::Open(engine::DataFolder::PrefsFile(data));
        EXPECT_NE(opened.store, nullptr) << opened.error;
        // -1 marks a store that did not open and -2 a missing display. Neither can be mistaken for
        // a real count, and the plain run has to give exactly 0.
        return opened.store ? opened.store->GetInt("Game_Diamond", 0) : -1;
    };
    const int without = diamonds("plain", {});
    if (without == -2)
        GTEST_SKIP() << "no offscreen OpenGL here";
    const int with = diamonds("fished", {"--net", "4"});
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, without);
}

// Reads in binary mode so that the save can be compared byte for byte, with no newline translation
// on any platform.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(ScreenshotCliTest, UnlockAllShowsEveryObjectButNeverTouchesTheSaveItIsGiven) {
    // A player's data folder with a save in it.
    const fs::path data = tmp.Path() / "data";
    // This run makes the save that must survive. It calls Exec directly to keep its errors in a
    // separate file.
    const RunResult sim = Exec({"sim", "--seconds", "20", "--data-dir", data.string()}, Offscreen(),
                               tmp.Path() / "sim-err.txt");
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const fs::path save = engine::DataFolder::PrefsFile(data);
    ASSERT_TRUE(fs::exists(save));
    // Taken after the sim process has ended and before the unlocking run starts, so any difference
    // found later comes from the screenshot runs.
    const std::string before = Bytes(save);

    const fs::path plain = tmp.Path() / "plain.png", unlocked = tmp.Path() / "unlocked.png";
    // The comparison picture is taken without a data folder argument, so it does not show the save
    // made above.
    const RunResult a =
        Shoot({"screenshot", "--seconds", "3", "--out", plain.string(), "--size", "180x320"});
    if (a.exitCode == noDisplay)
        GTEST_SKIP() << "no offscreen OpenGL here: " << a.err;
    ASSERT_EQ(a.exitCode, 0) << a.err;
    const RunResult b = Shoot({"screenshot", "--seconds", "3", "--out", unlocked.string(), "--size",
                               "180x320", "--unlock-all", "--data-dir", data.string()});
    ASSERT_EQ(b.exitCode, 0) << b.err;
    int count = 0;
    // This has to be an ASSERT: the next line adds the position found to a pointer, which would be
    // invalid if the text were absent. From "unlocked 12" the scan reads 12.
    ASSERT_NE(b.err.find("unlocked "), std::string::npos) << b.err;
    std::sscanf(b.err.c_str() + b.err.find("unlocked "), "unlocked %d", &count);
    EXPECT_GT(count, 10);
    EXPECT_EQ(Bytes(save), before) << "the given save was changed";

    // The picture differs from a new game's: more of it is land and objects.
    Png p, q;
    ASSERT_TRUE(p.Load(plain));
    ASSERT_TRUE(q.Load(unlocked));
    // Counts the samples whose red exceeds blue by more than 40; the comparison adds 0 or 1. At
    // 180x320, with every second pixel taken each way, the count is out of 14400.
    auto sandy = [](const Png& png) {
        int n = 0;
        for (int y = 0; y < png.h; y += 2) {
            for (int x = 0; x < png.w; x += 2) {
                const unsigned char* c = png.At(x, y);
                n += c[0] > c[2] + 40;  // warmer than the sea: sand, wood, thatch
            }
        }
        return n;
    };
    EXPECT_GT(sandy(q), sandy(p));
}

TEST_F(ScreenshotCliTest, PlayWithoutADisplayFallsBackToHeadlessAndSaysSo) {
    const fs::path data = tmp.Path() / "data";
    // The empty values unset all three variables, so neither a display nor the offscreen driver is
    // offered. SIGTERM follows after 1.5 seconds, and exit code 0 then shows that the game handled
    // the signal and ended by itself; death by the signal would give -1.
    const RunResult r = Exec({"play", "--data-dir", data.string()},
                             {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                             tmp.Path() / "play-err.txt", 1500);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no window"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(engine::DataFolder::PrefsFile(data))) << "the game did not run";
}

TEST_F(ScreenshotCliTest, TheDevOverlayIsDrawnOverThePictureWhenAsked) {
    const fs::path plain = tmp.Path() / "plain.png", dev = tmp.Path() / "dev.png";
    RunResult r = Shoot({"screenshot", "--seconds", "3", "--size", "270x480", "--out", plain});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Shoot({"screenshot", "--seconds", "2", "--size", "270x480", "--out", dev, "--dev-overlay"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Png a, b;
    ASSERT_TRUE(a.Load(plain));
    ASSERT_TRUE(b.Load(dev));
    // The overlay's dark window covers the upper part of the picture (its
    // text and buttons are a small share of it); the bottom corner is clear.
    auto brightness = [](const unsigned char* p) { return p[0] + p[1] + p[2]; };
    // Averages the summed channels, 0 to 765 for each pixel, over a rectangle whose right and
    // bottom edges are excluded. The area (20, 60) to (250, 400) covers 230 * 340 = 78200 pixels.
    // The rectangle must not be empty, because n is the divisor.
    auto meanBrightness = [&](const Png& png, int x0, int y0, int x1, int y1) {
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x, ++n)
                sum += brightness(png.At(x, y));
        }
        return static_cast<double>(sum) / static_cast<double>(n);
    };
    // The limit is relative to the plain picture: if the area averages 400 there, it must average
    // below 280 with the overlay.
    EXPECT_LT(meanBrightness(b, 20, 60, 250, 400), 0.7 * meanBrightness(a, 20, 60, 250, 400))
        << "the overlay's window covers it";
    // One pixel five columns and five rows in from the bottom right corner. The tolerance of 40 on
    // the summed channels allows for small differences between two separate runs.
    EXPECT_NEAR(brightness(a.At(265, 475)), brightness(b.At(265, 475)), 40);
}

TEST_F(ScreenshotCliTest, APopupIsDrawnCentredOverTheDimmedGame) {
    const fs::path plain = tmp.Path() / "plain.png", popup = tmp.Path() / "popup.png";
    RunResult r = Shoot({"screenshot", "--seconds", "2", "--size", "270x480", "--out", plain});
    if (r.exitCode == noDisplay)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Shoot({"screenshot", "--seconds", "2", "--size", "270x480", "--out", popup, "--popup",
               "DiamondBoxWindow"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Png a, b;
    ASSERT_TRUE(a.Load(plain));
    ASSERT_TRUE(b.Load(popup));
    // The same average of summed channels over a half-open rectangle as in the overlay test, and
    // it too needs a rectangle that is not empty.
    auto mean = [](const Png& png, int x0, int y0, int x1, int y1) {
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x, ++n) {
                const unsigned char* p = png.At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        }
        return static_cast<double>(sum) / static_cast<double>(n);
    };
    // The mask dims the sea above the panel; the light panel in the middle
    // stands out of the dimmed game (the island there dimmed would not).
    const double dimmed = mean(b, 0, 0, 270, 40);
    // Compares the top 40 rows across the full width, a strip the panel must leave free for this
    // to measure the mask alone.
    EXPECT_LT(dimmed, 0.7 * mean(a, 0, 0, 270, 40));
    // The sampled rectangle is centred on (135, 240), the middle of the picture. Measuring against
    // the dimmed strip of the same picture ties the panel to its surroundings: with a strip
    // average of 100, the panel has to exceed 300.
    EXPECT_GT(mean(b, 70, 160, 200, 320), 3.0 * dimmed) << dimmed;
}

}  // namespace
