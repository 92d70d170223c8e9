// The window module's one entry point, looked up by name after dlopen.

#include <cstring>

#include "WindowModule.h"

namespace {

const island::app::WindowApi kApi{&island::app::RunScreenshot, &island::app::PlayInWindow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const island::app::WindowApi*
island_window_module(int abi, const char* build) {
    if (abi != island::app::kWindowModuleAbi || !build || std::strcmp(build, ISLAND_BUILD_ID) != 0)
        return nullptr;
    return &kApi;
}
