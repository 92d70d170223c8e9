// island_sprites: draws the game's UI sprites into a folder (by default
// resources/Atlas/UI of the source tree). Run it by hand after changing the
// art; the PNGs it writes are committed.
//
//   island_sprites [OUTPUT_FOLDER] [NAME...]
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "Art.h"
#include "Canvas.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path("resources/Atlas/UI");
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i)
        only.insert(argv[i]);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "island_sprites: cannot make %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0, written = 0;
    for (const auto& spec : sprites::UiSprites()) {
        if (!only.empty() && !only.count(spec.name))
            continue;
        sprites::Canvas canvas(spec.width, spec.height);
        spec.draw(canvas);
        const fs::path file = out / (spec.name + ".png");
        if (!canvas.SavePng(file.string())) {
            std::fprintf(stderr, "island_sprites: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        ++written;
    }
    std::printf("island_sprites: %d sprites written to %s\n", written, out.string().c_str());
    return failures == 0 ? 0 : 1;
}
