#pragma once

#include "ui/BaseWindowWrapper.h"

namespace island {

// A window with nothing in it yet; nothing opens it.
class BattleWindow : public BaseWindowWrapper<BattleWindow> {};

}  // namespace island
