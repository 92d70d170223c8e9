/*
 * Loads a table's text by name and passes it to the callback before returning.
 */
#include "tables/TableResource.h"

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace island {

void TableResource::Load_RefData(std::string_view name,
                                 const std::function<void(const engine::TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    std::optional<engine::TextAsset> text;
    if (engine::Engine* engine = engine::Engine::TryCurrent())
        text = engine->GetResources().LoadText(path);
    if (!text)
        engine::Log::Error("Failed Load_RefData from " + path);
    // The asset is a local, so the pointer is good only during the callback; a callback that needs
    // the text later must copy it.
    callback(text ? &*text : nullptr);
}

}  // namespace island
