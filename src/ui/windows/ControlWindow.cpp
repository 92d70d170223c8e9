/*
 * Connects the touch surface at set-up: it initialises the InputProxy and then hands it the drag
 * marker.
 */
#include "ui/windows/ControlWindow.h"

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/util/Util.h"
#include "view/InputProxy.h"

namespace island {

void ControlWindow::InitCtrl() {
    // 1.
    InputProxy* input = Util::GetChildControl<InputProxy>(this, "Input");
    // The marker is only handed to this proxy, so without one both steps are skipped.
    if (!input) {
        engine::Log::Error(
            "ControlWindow: no touch surface at \"Input\"; the island takes no taps");
        return;
    }
    input->Init();
    // 2.
    input->SetDragObj(Util::GetChildControl<engine::RectTransform>(this, "GoDrag"));
}

}  // namespace island
