/*
 * Turns the hex text of the two shared colours into engine colours, falling back to white.
 */
#include "game/GameConst.h"

#include "ui/util/ToolMgr.h"

namespace island {

const engine::Color GameConst::ColorBlue =
    ToolMgr::HtmlToColor("0DDDFF").value_or(engine::colors::white);
const engine::Color GameConst::ColorGrey =
    ToolMgr::HtmlToColor("D9D9D9").value_or(engine::colors::white);

}  // namespace island
