#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"

namespace engine {

// What a field loader may ask while a template or scene is read: the file (for
// messages) and the objects of the tree (references by slash path from the
// tree's root, resolved after every object of the tree exists).
class LoadContext {
  public:
    LoadContext(std::string file, GameObject& root) : file(std::move(file)), root(&root) {}
    const std::string& File() const { return file; }
    GameObject& Root() const { return *root; }
    // "" is the root itself; otherwise a path below it. Logs when missing.
    GameObject* FindObject(std::string_view path) const;
    void Warn(std::string_view what) const;

  private:
    std::string file;
    GameObject* root;
};

// Maps original objects of a template to their copies after Instantiate, so a
// component can point its references into the copy.
class CloneMap {
  public:
    void Add(const Object* original, Object* copy) { map[original] = copy; }
    // The copy of `original` when it belongs to the copied tree, else `original`.
    template <class T>
    T* Map(T* original) const {
        if (!original)
            return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const Object*, Object*> map;
};

// One registry for engine and game components: a type name used in the JSON
// files, a factory, a field loader, and a copier for Instantiate.
class ComponentRegistry {
  public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        bool isTransform = false;
        bool ticks = false;
        std::function<std::unique_ptr<Component>()> create;
        std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
        std::function<std::unique_ptr<Component>(const Component&)> clone;  // null: not copyable
    };

    template <class T>
    using Loader = std::function<void(T&, const nlohmann::json&, LoadContext&)>;

    template <class T>
    void Register(std::string typeName, Loader<T> loader = {});

    const Entry* Find(std::string_view typeName) const;
    const Entry* Find(std::type_index type) const;
    const Entry* Find(const Component& c) const { return Find(std::type_index(typeid(c))); }
    std::size_t Size() const { return entries.size(); }

  private:
    void Add(Entry entry);

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::string, const Entry*> byName;
    std::unordered_map<std::type_index, const Entry*> byType;
};

template <class T>
void ComponentRegistry::Register(std::string typeName, Loader<T> loader) {
    static_assert(std::is_base_of_v<Component, T>);
    Entry e;
    e.name = std::move(typeName);
    e.type = std::type_index(typeid(T));
    e.isTransform = std::is_base_of_v<Transform, T>;
    if constexpr (!std::is_base_of_v<Transform, T>)
        e.ticks = detail::OverridesUpdate<T>();
    e.create = [] { return std::make_unique<T>(); };
    if (loader) {
        e.load = [loader](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            loader(static_cast<T&>(c), j, ctx);
        };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
        e.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    }
    Add(std::move(e));
}

// Registers the engine's own components (transform kinds, audio, UI...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
