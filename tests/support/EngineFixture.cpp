/*
 * Creates and deletes test folders, named by process id, clock reading and a counter so that
 * simultaneous ones differ.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = std::filesystem::temp_directory_path() /
           ("island-test-" + std::to_string(getpid()) + "-" + std::to_string(stamp) + "-" +
            std::to_string(counter++));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
