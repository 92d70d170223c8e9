// island_sprites: draws the game's UI sprites into a folder (by default
// resources/Atlas/UI of the source tree), with the folder's sprite sheet
// ("sprites.json": each stretched sprite's nine-slice border). Run it by hand
// after changing the art; the files it writes are committed.
//
//   island_sprites [OUTPUT_FOLDER] [NAME...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Art.h"
#include "Canvas.h"

namespace {

// The sheet always describes every sprite of the set, whichever were drawn.
// Written beside and renamed into place, so a failed write leaves the old one.
bool WriteSheet(const std::filesystem::path& file,
                const std::vector<sprites::SpriteDesign>& designs) {
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << "{\n";
        bool first = true;
        for (const auto& design : designs) {
            if (design.border == glm::vec4(0.f))
                continue;
            out << (first ? "" : ",\n") << "  \"" << design.name << "\": { \"border\": ["
                << design.border.x << ", " << design.border.y << ", " << design.border.z << ", "
                << design.border.w << "] }";
            first = false;
        }
        out << "\n}\n";
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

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
    const std::vector<sprites::SpriteDesign> designs = sprites::UiSprites();
    for (const auto& design : designs) {
        if (!only.empty() && !only.count(design.name))
            continue;
        sprites::Canvas canvas(design.width, design.height);
        design.draw(canvas);
        const fs::path file = out / (design.name + ".png");
        if (!canvas.SavePng(file.string())) {
            std::fprintf(stderr, "island_sprites: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        ++written;
    }
    const std::filesystem::path sheet = out / "sprites.json";
    if (!WriteSheet(sheet, designs)) {
        std::fprintf(stderr, "island_sprites: cannot write %s\n", sheet.string().c_str());
        ++failures;
    }
    std::printf("island_sprites: %d sprites written to %s\n", written, out.string().c_str());
    return failures == 0 ? 0 : 1;
}
