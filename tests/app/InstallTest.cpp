/*
 * Installs and packages the built game with the real tools, then runs or inspects the result from
 * outside. Exec starts each program as a child process, sends its output to files and returns the
 * exit status with both texts, and the tests judge by these and by the files on disk. One test
 * moves the installed tree before running it, one runs a copied executable without its window
 * module, and one asks dpkg-deb what the package declares and contains. Each works in a temporary
 * folder of its own.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the program did not end by itself, for example because a signal
// killed it.
struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs `program` in the folder `cwd`, without ISLAND_RESOURCE_DIR, its output
// kept in files there.
Ran Exec(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd) {
    // The child uses these paths after changing its folder and the parent without changing its
    // own, so cwd has to be absolute for both to mean the same files.
    const fs::path out = cwd / "out.txt", err = cwd / "err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // Done after the fork, so only the child loses the variable and the test process keeps its
        // environment.
        unsetenv("ISLAND_RESOURCE_DIR");
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        // Several runs may share one folder, so the files are cut to nothing first; otherwise the
        // tail of a longer earlier output would remain.
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        campaign::Exec(program.string(), args);
    }
    int status = 0;
    // The output files are read only after the child has ended, when nothing more will be written
    // to them by it.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

TEST(InstallTest, TheInstalledGameRunsFromItsPrefixWhereverThePrefixIsMoved) {
    testing_support::TempDir tmp;
    const fs::path staged = tmp.Path() / "staged", prefix = tmp.Path() / "moved";
    const Ran install =
        Exec(ISLAND_CMAKE, {"--install", ISLAND_BUILD_DIR, "--prefix", staged}, tmp.Path());
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    // Both names lie in the same temporary folder, so this is a plain rename, and the old path is
    // gone afterwards: a program that still looked there would find nothing.
    fs::rename(staged, prefix);  // nothing in it may depend on where it was put

    const fs::path share = prefix / "share";
    EXPECT_TRUE(fs::exists(share / "applications" / "island.desktop"));
    EXPECT_TRUE(fs::exists(share / "icons" / "hicolor" / "256x256" / "apps" / "island.png"));
    const fs::path resources = share / "island" / "resources";
    ASSERT_TRUE(fs::exists(resources / "scenes")) << "the resources are installed";

    // The game is started from an unrelated folder, so resources cannot be found by a path
    // relative to the working folder.
    const fs::path work = tmp.Path() / "elsewhere";
    fs::create_directories(work);
    const fs::path island = prefix / "bin" / "island";
    Ran sim = Exec(island, {"sim", "--seconds", "2", "--json"}, work);
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    auto state = nlohmann::json::parse(sim.out)["state"];
    EXPECT_EQ(state["isInit"], true);
    EXPECT_EQ(state["log"]["error"], 0) << sim.err;

    // What it reads is the installed copy, not the source tree it was built from.
    fs::remove(resources / "refdata" / "language.txt");
    sim = Exec(island, {"sim", "--seconds", "1", "--json"}, work);
    // A missing table does not stop the game: it still exits with 0 and reports the failed load on
    // stderr.
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.err.find("Failed Load_RefData from refdata/language"), std::string::npos)
        << sim.err;

    // The window commands come from the installed module. Without a display
    // the picture is drawn through SDL's offscreen driver; a machine with no
    // OpenGL at all gives the no-display status.
    EXPECT_TRUE(fs::exists(prefix / "lib" / "island" / "island-window.so"));
    // Set in this process because the child inherits it through the fork; Exec removes only
    // ISLAND_RESOURCE_DIR. It is unset after the run so that later tests do not inherit it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Ran shot =
        Exec(island, {"screenshot", "--seconds", "0", "--out", (work / "shot.png").string()}, work);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(shot.exitCode == 0 || shot.exitCode == 3) << shot.err;
    // Checked for either status, so that even on a machine without OpenGL the test shows that the
    // module was found.
    EXPECT_EQ(shot.err.find("window module"), std::string::npos) << shot.err;
    if (shot.exitCode == 0) {
        EXPECT_TRUE(fs::exists(work / "shot.png"));
    }
}

// An executable whose window module is gone still simulates, and says what is
// missing when asked for a window.
TEST(InstallTest, WithoutItsWindowModuleTheGameSimulatesAndNamesTheMissingModule) {
    testing_support::TempDir tmp;
    const fs::path island = tmp.Path() / "bin" / "island";
    fs::create_directories(island.parent_path());
    // Only the executable is copied, so the place where it looks for the module, lib/island beside
    // bin, does not exist.
    fs::copy_file(ISLAND_BINARY, island);
    // Its resources are the source tree's, which a build always finds.
    const Ran sim = Exec(island, {"sim", "--seconds", "1"}, tmp.Path());
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    const Ran shot = Exec(island, {"screenshot", "--seconds", "0", "--out", "x.png"}, tmp.Path());
    // Status 1 keeps a missing module apart from status 3, which stands for no display.
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_NE(shot.err.find("island screenshot: the window module is missing"), std::string::npos)
        << shot.err;
    EXPECT_NE(shot.err.find((tmp.Path() / "lib" / "island" / "island-window.so").string()),
              std::string::npos)
        << "it names where it looked: " << shot.err;
}

// Tries the program in each folder of PATH in turn. An unset PATH is treated as empty and gives
// false, and empty entries, as in "/bin::/usr/bin", are passed over.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

TEST(InstallTest, TheDebianPackageDeclaresItsLibrariesAndCarriesTheGameTheEntryAndTheIcons) {
    if (!OnPath("dpkg-deb") || !OnPath("dpkg-shlibdeps"))
        GTEST_SKIP() << "no Debian packaging tools here (scripts/setup.sh installs them)";
    testing_support::TempDir tmp;
    const Ran pack = Exec(ISLAND_CPACK,
                          {"--config", fs::path(ISLAND_BUILD_DIR) / "CPackConfig.cmake", "-G",
                           "DEB", "-B", tmp.Path() / "out"},
                          tmp.Path());
    ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
    // The package's file name is not assumed: the folder is searched by extension, and an empty
    // path afterwards means that none was made.
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(tmp.Path() / "out")) {
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << pack.out;

    const Ran control = Exec("/usr/bin/dpkg-deb", {"--field", deb, "Depends"}, tmp.Path());
    ASSERT_EQ(control.exitCode, 0) << control.err;
    // The libraries the executable links, found by dpkg-shlibdeps, and what
    // it loads at run time without linking.
    for (const char* dependency : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0",
                                   "libfontconfig1", "libgl1", "fonts-dejavu-core"})
        EXPECT_NE(control.out.find(dependency), std::string::npos)
            << dependency << " in: " << control.out;

    // The listing gives paths relative to the package root with a leading "./", which is why the
    // names below are written that way.
    const Ran files = Exec("/usr/bin/dpkg-deb", {"--contents", deb}, tmp.Path());
    ASSERT_EQ(files.exitCode, 0) << files.err;
    for (const char* file : {"./usr/bin/island", "./usr/lib/island/island-window.so",
                             "./usr/share/applications/island.desktop",
                             "./usr/share/icons/hicolor/256x256/apps/island.png",
                             "./usr/share/icons/hicolor/48x48/apps/island.png",
                             "./usr/share/island/resources/scenes/Main.json",
                             "./usr/share/island/resources/refdata/build.txt"})
        EXPECT_NE(files.out.find(file), std::string::npos) << file;
}

}  // namespace
