#pragma once

#include "ui/BaseWindowWrapper.h"

namespace island {

// The screen shown while the game boots: opened by the boot component at
// start and closed once every manager is set up. It shows its template as it
// is; it has no behaviour of its own.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {};

}  // namespace island
