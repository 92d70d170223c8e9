#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace island::app {

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    explicit TempFolder(const char* prefix = "island-sim") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace island::app
