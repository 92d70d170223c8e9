// The text-mesh helpers of ToolMgr, apart from the UI's: the UI text's and
// the text mesh's headers cannot share a source file.
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "ui/util/ToolMgr.h"

namespace island {

engine::Sequence ToolMgr::TextColorFade(engine::TextMesh* text, engine::Color originColor,
                                        engine::Color fadeColor) {
    if (!text)
        return {};
    auto colorTo = [text](engine::Color c) {
        return engine::tween::To<glm::vec4>(
            *text, [text] { return text->color; }, [text](glm::vec4 v) { text->color = v; }, c,
            0.15f);
    };
    engine::Sequence seq = engine::tween::NewSequence();
    seq.Append(colorTo(fadeColor)).Append(colorTo(originColor)).SetLoops(5).SetTarget(text);
    return seq;
}

}  // namespace island
