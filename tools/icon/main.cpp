// island_icon: makes the desktop icons from a picture of the game. It cuts a
// square out of the picture, scales it to each icon size and rounds its
// corners. Run it by hand after the island's look changes; the files it
// writes (packaging/linux/icons) are committed.
//
//   island_icon --in SHOT.png --out FOLDER --crop X,Y,SIDE [--sizes 48,64,128,256]
//
// X,Y is the top-left corner of the square in the picture's pixels. The
// committed icons come from the late game seen through OpenGL ES:
//
//   island screenshot --unlock-all --seconds 6 --size 1080x1920 --gl es --out shot.png
//   island_icon --in shot.png --out packaging/linux/icons --crop 60,420,980
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string in, out;
    int x = -1, y = -1, side = 0;
    std::vector<int> sizes{48, 64, 128, 256};
};

bool ParseList(const char* text, std::vector<int>& values) {
    values.clear();
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end || v < 0 || v > 100000)
            return false;
        values.push_back(static_cast<int>(v));
    }
    return !values.empty();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        std::vector<int> list;
        if (flag == "--in") {
            o.in = value;
        } else if (flag == "--out") {
            o.out = value;
        } else if (flag == "--crop" && ParseList(value, list) && list.size() == 3) {
            o.x = list[0];
            o.y = list[1];
            o.side = list[2];
        } else if (flag == "--sizes" && ParseList(value, list)) {
            o.sizes = list;
        } else {
            std::fprintf(stderr, "island_icon: bad option %s %s\n", flag.c_str(), value);
            return false;
        }
    }
    if (argc % 2 == 0 || o.in.empty() || o.out.empty() || o.side <= 0) {
        std::fprintf(stderr,
                     "usage: island_icon --in SHOT.png --out FOLDER --crop X,Y,SIDE "
                     "[--sizes 48,64,128,256]\n");
        return false;
    }
    return true;
}

// The alpha of an icon pixel: 1 inside a square with rounded corners (a
// fifth of the side), falling off over one pixel at the edge.
float Coverage(int px, int py, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float radius = static_cast<float>(size) * 0.2f;
    const float x = std::abs(static_cast<float>(px) + 0.5f - half) - (half - radius);
    const float y = std::abs(static_cast<float>(py) + 0.5f - half) - (half - radius);
    const float outside = std::hypot(std::max(x, 0.f), std::max(y, 0.f)) - radius;
    return std::clamp(0.5f - outside, 0.f, 1.f);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o))
        return 2;
    int w = 0, h = 0, n = 0;
    unsigned char* shot = stbi_load(o.in.c_str(), &w, &h, &n, 4);
    if (!shot) {
        std::fprintf(stderr, "island_icon: cannot read %s\n", o.in.c_str());
        return 1;
    }
    if (o.x < 0 || o.y < 0 || o.x + o.side > w || o.y + o.side > h) {
        std::fprintf(stderr, "island_icon: the square %d,%d,%d is not inside the %dx%d picture\n",
                     o.x, o.y, o.side, w, h);
        stbi_image_free(shot);
        return 2;
    }
    std::filesystem::create_directories(o.out);
    const unsigned char* square = shot + (static_cast<std::size_t>(o.y) * w + o.x) * 4;
    int failed = 0;
    for (int size : o.sizes) {
        std::vector<unsigned char> icon(static_cast<std::size_t>(size) * size * 4);
        stbir_resize_uint8(square, o.side, o.side, w * 4, icon.data(), size, size, size * 4, 4);
        for (int py = 0; py < size; ++py) {
            for (int px = 0; px < size; ++px)
                icon[(static_cast<std::size_t>(py) * size + px) * 4 + 3] =
                    static_cast<unsigned char>(std::lround(255.f * Coverage(px, py, size)));
        }
        const std::string file = o.out + "/island-" + std::to_string(size) + ".png";
        if (!stbi_write_png(file.c_str(), size, size, 4, icon.data(), size * 4)) {
            std::fprintf(stderr, "island_icon: cannot write %s\n", file.c_str());
            ++failed;
        } else {
            std::printf("%s\n", file.c_str());
        }
    }
    stbi_image_free(shot);
    return failed ? 1 : 0;
}
