#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace island::app {

// A fresh folder under the system's temporary folder, removed at the end.
// $TMPDIR when it names a folder, else /tmp; when neither works `path` stays
// empty and `error` says why (nothing throws: a run given its own data
// folder never needs this one).
class TempFolder {
  public:
    explicit TempFolder(const char* prefix = "island-sim") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            const char* tmpdir = std::getenv("TMPDIR");
            error = std::string("TMPDIR \"") + (tmpdir ? tmpdir : "") +
                    "\" is not a folder; tried /tmp";
            base = "/tmp";
        }
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            path = pattern;
            error.clear();
        } else {
            error = "cannot make a temporary folder under " + base.string() +
                    " (set TMPDIR to a writable folder, or pass --data-dir)";
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
    std::string error;  // why `path` is empty
};

}  // namespace island::app
