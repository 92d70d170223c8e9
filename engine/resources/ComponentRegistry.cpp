/*
 * Resolves object paths for field loaders and keeps the component entries, found by type name or
 * by C++ type. The vector owns the entries on the heap, so the pointers in both maps stay valid
 * while it grows.
 */
#include "engine/resources/ComponentRegistry.h"

#include "engine/log/Log.h"

namespace engine {

GameObject* LoadContext::FindObject(std::string_view path) const {
    if (path.empty())
        return root;
    Transform* t = root->transform().Find(path);
    if (!t) {
        Warn(fmt::format("no object at \"{}\" below \"{}\"", path, root->Name()));
        return nullptr;
    }
    return &t->gameObject();
}

void LoadContext::Warn(std::string_view what) const {
    Log::WarningF("{}: {}", file, what);
}

void ComponentRegistry::Add(Entry entry) {
    if (byName.contains(entry.name)) {
        Log::WarningF("component type \"{}\" registered twice; the first stays", entry.name);
        return;
    }
    auto owned = std::make_unique<Entry>(std::move(entry));
    // The maps take the pointer first, because the move below leaves owned null.
    byName.emplace(owned->name, owned.get());
    // When one C++ type is registered under two names, emplace keeps the first.
    byType.emplace(owned->type, owned.get());
    entries.push_back(std::move(owned));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = byName.find(std::string(typeName));
    return it == byName.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

}  // namespace engine
