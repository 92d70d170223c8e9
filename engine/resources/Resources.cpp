/*
 * Turns resource paths into text, JSON, sprites, materials, sounds and object trees, and copies
 * existing trees. JSON is checked for nesting before it is parsed, and object trees for depth and
 * count before an object is made. Templates, sprites, sheets, materials and clips are cached by
 * path, while text, JSON and scenes are read again on each call. TreeBuilder creates a whole tree
 * first and loads component fields second; instantiation likewise copies the whole tree and then
 * remaps its references. In both, the root of a live tree stays suspended until that second step
 * is done.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/audio/WavLoader.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ImageCodec.h"
#include "engine/resources/JsonFields.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// A missing or unopenable file gives nothing without a message, so callers decide whether that
// matters; only an oversized one is logged here. An empty file gives an empty string, not nothing.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > Resources::kLargestFile) {
        Log::ErrorF("{} is {} bytes, more than the {} a resource may have; not loaded",
                    file.string(), size, Resources::kLargestFile);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are, which pictures read through here depend on.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return std::move(ss).str();
}

// Where the text's nesting of lists and objects first goes deeper than
// `limit`, as a byte offset; nothing when it never does. Strings are skipped,
// so brackets inside them do not count.
std::optional<std::size_t> TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" stops at the third bracket.
            if (++depth > limit)
                return i + 1;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero; the parser reports those
            // later.
            --depth;
        }
    }
    return std::nullopt;
}

std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Checks an object tree against the loader's limits before anything is
// built, without recursion: how deep it nests and how many objects it has
// (added to `objects`, so a scene counts all its roots). The error says
// where the limit was passed.
std::optional<std::string> CheckTree(const nlohmann::json& root, std::size_t& objects) {
    struct Visit {
        const nlohmann::json* node;
        int depth;
    };
    // The root is at depth 1, so a tree of exactly kDeepestTree levels passes.
    std::vector<Visit> stack{{&root, 1}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        // Entries that are not objects are not counted: CreateObject skips them with a warning,
        // and Build refuses such a root.
        if (!v.node->is_object())
            continue;
        if (++objects > Resources::kMostObjects)
            return fmt::format("more than {} objects", Resources::kMostObjects);
        const std::string name = json::ReadString(*v.node, "name", "GameObject", nullptr);
        if (v.depth > Resources::kDeepestTree) {
            return fmt::format("objects nested more than {} deep (at \"{}\")",
                               Resources::kDeepestTree, name);
        }
        auto it = v.node->find("children");
        if (it == v.node->end() || !it->is_array())
            continue;
        for (const auto& child : *it)
            stack.push_back({&child, v.depth + 1});
    }
    return std::nullopt;
}

// A field load put off until its tree is complete. The pointers are borrowed: the entry belongs to
// the registry and the node to the parsed document, so both must outlive the second pass in Build.
struct PendingFields {
    const ComponentRegistry::Entry* entry;
    Component* component;
    const nlohmann::json* node;
    GameObject* root;
};

// Builds one tree in two passes: CreateObject makes the objects and fills `pending`, then Build
// runs the waiting loaders. Use a new builder for each tree, because `pending` is not cleared and
// would be loaded again. The file name is held by reference and must outlive the builder.
class TreeBuilder {
  public:
    TreeBuilder(Scene& scene, ComponentRegistry& registry, const std::string& file)
        : scene(scene), registry(registry), file(file) {}

    // Returns null only from the checks at the top, before an object has been created. Bad fields
    // further down are logged and the tree is still returned. Asset trees are neither suspended
    // nor resumed.
    GameObject* Build(const nlohmann::json& node, Transform* parent, bool asset) {
        if (!node.is_object()) {
            Log::ErrorF("{}: an object must be a JSON object", file);
            return nullptr;
        }
        std::size_t objects = 0;
        if (auto error = CheckTree(node, objects)) {
            Log::ErrorF("{}: {}; not loaded", file, *error);
            return nullptr;
        }
        GameObject* root = CreateObject(node, parent, asset, true);
        // Fields are read once every object of the tree exists, so a field may
        // name another object of the tree by path.
        for (const auto& p : pending) {
            LoadContext ctx(file, *p.root);
            try {
                p.entry->load(*p.component, *p.node, ctx);
            } catch (const std::exception& e) {
                // A loader that throws loses the rest of its own component's fields; what it had
                // already set stays, and the other components still load.
                Log::ErrorF("{}: fields of {} on \"{}\" unreadable: {}", file, p.entry->name,
                            p.component->gameObject().Name(), e.what());
            }
        }
        if (!asset)
            scene.Resume(*root);
        return root;
    }

  private:
    // Creates the object, its components and then its children, depth first. The recursion is
    // bounded because CheckTree has already refused trees deeper than kDeepestTree.
    GameObject* CreateObject(const nlohmann::json& node, Transform* parent, bool asset,
                             bool isRoot) {
        // No context is passed, since for the root none can exist before treeRoot is set. A name
        // of the wrong type therefore becomes "GameObject" without a warning.
        const std::string name = json::ReadString(node, "name", "GameObject", nullptr);
        GameObject* o = asset ? scene.CreateAssetObject(name) : scene.CreateObject(name);
        // Suspended before anything is attached; Build resumes the root after the fields are
        // loaded.
        if (isRoot && !asset)
            scene.Suspend(*o);
        // Must come before the LoadContext below, which dereferences treeRoot.
        if (isRoot)
            treeRoot = o;
        if (parent)
            o->transform().SetParent(parent, false);
        LoadContext ctx(file, *treeRoot);
        o->SetTag(json::ReadString(node, "tag", "Untagged", &ctx));
        o->SetLayer(json::ReadInt(node, "layer", 0, &ctx));
        ReadTransform(*o, node, ctx);
        ReadComponents(*o, node, ctx);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                ctx.Warn(fmt::format("\"children\" of \"{}\" should be a list", name));
            } else {
                for (const auto& child : *it) {
                    if (!child.is_object()) {
                        ctx.Warn(fmt::format("a child of \"{}\" is not an object; skipped", name));
                        continue;
                    }
                    CreateObject(child, &o->transform(), asset, false);
                }
            }
        }
        // The active flag is applied last, once the object's components and children are in place.
        o->SetActive(json::ReadBool(node, "active", true, &ctx));
        return o;
    }

    void ReadTransform(GameObject& o, const nlohmann::json& node, LoadContext& ctx) {
        auto it = node.find("transform");
        if (it == node.end())
            return;
        const auto& t = *it;
        if (!t.is_object()) {
            ctx.Warn(fmt::format("\"transform\" of \"{}\" should be an object", o.Name()));
            return;
        }
        // An unknown type, or one that is not a transform, is reported and the object keeps the
        // transform it has; position, rotation and scale are still read.
        if (auto type = json::ReadString(t, "type", "", &ctx);
            !type.empty() && type != "Transform") {
            const auto* entry = registry.Find(type);
            if (!entry || !entry->isTransform) {
                ctx.Warn(fmt::format("unknown transform type \"{}\" on \"{}\"", type, o.Name()));
            } else {
                // The cast below holds because Register sets isTransform only for types derived
                // from Transform.
                std::unique_ptr<Component> c = entry->create();
                o.ReplaceTransform(
                    std::unique_ptr<Transform>(static_cast<Transform*>(c.release())));
                // Extra fields of a special transform wait for the second pass like component
                // fields; the common ones are set right away.
                if (entry->load)
                    pending.push_back({entry, &o.transform(), &t, treeRoot});
            }
        }
        // Taken only now, because ReplaceTransform may have put another transform in place.
        Transform& tr = o.transform();
        tr.SetLocalPosition(json::ReadVec3(t, "position", tr.LocalPosition(), &ctx));
        // A "quaternion" wins over "rotation", even when it is malformed and falls back to no
        // rotation.
        if (t.contains("quaternion")) {
            const glm::vec4 q = json::ReadVec4(t, "quaternion", {0, 0, 0, 1}, &ctx);
            // The file stores x, y, z, w, but this glm constructor takes w first.
            tr.SetLocalRotation(glm::quat(q.w, q.x, q.y, q.z));
        } else {
            tr.SetLocalEulerAngles(json::ReadVec3(t, "rotation", glm::vec3(0.f), &ctx));
        }
        tr.SetLocalScale(json::ReadVec3(t, "scale", tr.LocalScale(), &ctx));
    }

    void ReadComponents(GameObject& o, const nlohmann::json& node, LoadContext& ctx) {
        auto it = node.find("components");
        if (it == node.end())
            return;
        if (!it->is_array()) {
            ctx.Warn(fmt::format("\"components\" of \"{}\" should be a list", o.Name()));
            return;
        }
        for (const auto& c : *it) {
            const std::string type = c.is_object() ? json::ReadString(c, "type", "", &ctx) : "";
            const auto* entry = type.empty() ? nullptr : registry.Find(type);
            // Transform types are refused in this list, since an object's transform is chosen by
            // its "transform" field.
            if (!entry || entry->isTransform) {
                Log::ErrorF("{}: unknown component type \"{}\" on \"{}\"; skipped", file, type,
                            o.Name());
                continue;
            }
            // The object owns the component from here on; `made` is a plain pointer kept for the
            // second pass.
            Component* made = o.AdoptComponent(entry->create(), entry->ticks);
            made->SetEnabled(json::ReadBool(c, "enabled", true, &ctx));
            if (entry->load)
                pending.push_back({entry, made, &c, treeRoot});
        }
    }

    Scene& scene;
    ComponentRegistry& registry;
    const std::string& file;
    GameObject* treeRoot = nullptr;
    std::vector<PendingFields> pending;
};

// Copies src into the freshly created dst and then recurses into the children. `map` gets each
// pair of object, transform and component, and `cloned` gathers the copies whose references are
// remapped at the end. Names and the active flag of dst are left to the caller.
void CloneInto(const GameObject& src, GameObject& dst, ComponentRegistry& registry, CloneMap& map,
               std::vector<Component*>& cloned) {
    map.Add(&src, &dst);
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    const Transform& st = src.transform();
    // A plain Transform needs no replacing, as dst already has one. A special kind that is not
    // registered or not copyable ends up as the transform dst was created with.
    if (typeid(st) != typeid(Transform)) {
        const auto* entry = registry.Find(st);
        if (entry && entry->clone) {
            std::unique_ptr<Component> c = entry->clone(st);
            dst.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(c.release())));
            cloned.push_back(&dst.transform());
        }
    }
    // Has to follow ReplaceTransform, or references would be mapped to the transform that was
    // replaced.
    map.Add(&st, &dst.transform());
    // Local values are copied, so the children keep their offsets whatever parent the new root
    // has.
    dst.transform().SetLocalPosition(st.LocalPosition());
    dst.transform().SetLocalRotation(st.LocalRotation());
    dst.transform().SetLocalScale(st.LocalScale());
    for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
        const Component& sc = *src.ComponentAt(i);
        if (sc.IsBeingDestroyed())
            continue;
        const auto* entry = registry.Find(sc);
        // A component skipped here gets no map entry, so a reference to it in the copy still
        // points to the original.
        if (!entry || !entry->clone) {
            Log::ErrorF("Instantiate: component of \"{}\" cannot be copied (type not registered)",
                        src.Name());
            continue;
        }
        Component* c = dst.AdoptComponent(entry->clone(sc), entry->ticks);
        map.Add(&sc, c);
        cloned.push_back(c);
    }
    for (Transform* child : st.Children()) {
        const GameObject& sc = child->gameObject();
        // Children keep their names; only the root gets "(Clone)".
        GameObject* dc = dst.GetScene().CreateObject(sc.Name(), &dst.transform());
        CloneInto(sc, *dc, registry, map, cloned);
        dc->SetActive(sc.ActiveSelf());
    }
}

// Copies the tree under a suspended root, places it, remaps its references and then resumes it. A
// null position or rotation keeps the original's local value.
GameObject* InstantiateImpl(const GameObject& original, Transform* parent,
                            const glm::vec3* position, const glm::quat* rotation) {
    Engine& engine = Engine::Current();
    Scene& scene = engine.GetScene();
    GameObject* root = scene.CreateObject(original.Name() + "(Clone)");
    scene.Suspend(*root);
    if (parent)
        root->transform().SetParent(parent, false);
    CloneMap map;
    std::vector<Component*> cloned;
    // Placement comes after this call, because CloneInto writes the original's local position and
    // rotation over the root's.
    CloneInto(original, *root, engine.Registry(), map, cloned);
    if (position)
        root->transform().SetPosition(*position);
    if (rotation)
        root->transform().SetRotation(*rotation);
    // Remapping waits for the whole tree, since a component may refer to an object that is copied
    // after it. References to things outside the tree stay as they are.
    for (Component* c : cloned)
        c->RemapReferences(map);
    root->SetActive(original.ActiveSelf());
    scene.Resume(*root);
    return root;
}

// Resource paths carry no extension, so the whole last part is kept: "UI/icon.v2" gives "icon.v2".
std::string StemOf(std::string_view path) {
    return std::filesystem::path(std::string(path)).filename().string();
}

// Keys that only an object tree (a template or a scene) has.
bool IsObjectTree(const nlohmann::json& doc) {
    for (const char* key : {"components", "children", "transform", "objects"}) {
        if (doc.contains(key))
            return true;
    }
    return false;
}

// Takes three or four numbers; with three, alpha stays that of colors::white.
std::optional<Color> ReadColor(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        return std::nullopt;
    Color c = colors::white;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            return std::nullopt;
        c[static_cast<glm::length_t>(i)] = value[i].get<float>();
    }
    return c;
}

}  // namespace

Resources::Resources(std::filesystem::path root, ComponentRegistry& registry, Scene& scene)
    : root(std::move(root)), registry(&registry), scene(&scene) {}

std::filesystem::path Resources::PathOf(std::string_view path, std::string_view extension) const {
    std::filesystem::path p = root / std::filesystem::path(std::string(path));
    // Appended, not replaced, so "icon.v2" becomes "icon.v2.png" and not "icon.png".
    p += extension;
    return p;
}

bool Resources::Exists(std::string_view path, std::string_view extension) const {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(path, extension), ec);
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) const {
    auto text = ReadFile(PathOf(path, ".txt"));
    if (!text)
        return std::nullopt;
    return TextAsset{std::filesystem::path(std::string(path)).filename().string(),
                     std::move(*text)};
}

// A missing file gives nothing silently, which SpriteSheetOf relies on for folders without a
// sheet; text that cannot be parsed is logged.
std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) const {
    const auto file = PathOf(path, ".json");
    auto text = ReadFile(file);
    if (!text)
        return std::nullopt;
    // Done on the raw text, so a document nested too deep is refused before the parser builds it.
    if (auto at = TooDeepAt(*text, kDeepestJson)) {
        const auto [line, column] = LineColumn(*text, *at + 1);
        Log::ErrorF("{}: nested more than {} levels deep at line {}, column {}; not loaded",
                    file.string(), kDeepestJson, line, column);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = LineColumn(*text, e.byte);
        Log::ErrorF("malformed JSON in {} at line {}, column {}: {}", file.string(), line, column,
                    e.what());
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double (1e400) and the like: the parser does not
        // say where, so the message quotes what it could not take.
        Log::ErrorF("unusable JSON in {}: {}", file.string(), e.what());
        return std::nullopt;
    }
}

// Callers of the same path share one asset object, and Instantiate makes live copies from it. A
// failed load is not cached, so the next call tries the file again.
GameObject* Resources::LoadTemplate(std::string_view path) {
    const std::string key(path);
    if (auto it = templates.find(key); it != templates.end())
        return it->second;
    auto doc = LoadJson(path);
    if (!doc)
        return nullptr;
    GameObject* t = BuildTree(*doc, PathOf(path, ".json").string(), nullptr, true);
    if (t)
        templates.emplace(key, t);
    return t;
}

SpritePtr Resources::LoadSprite(std::string_view path) {
    const std::string key(path);
    if (auto it = sprites.find(key); it != sprites.end())
        return it->second;
    const auto file = PathOf(path, ".png");
    auto bytes = ReadFile(file);
    if (!bytes)
        return nullptr;
    // Only the header now: its size is all layout needs. The pixels are
    // decoded when a renderer first uploads the sprite.
    std::vector<std::uint8_t> encoded(bytes->begin(), bytes->end());
    std::string error;
    int width = 0, height = 0;
    if (!image::ReadSize(encoded, width, height, &error)) {
        Log::ErrorF("picture {} unreadable: {}", file.string(), error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = StemOf(path);
    sprite->width = width;
    sprite->height = height;
    sprite->SetEncoded(std::move(encoded), file.string());
    // Sheet settings are applied before the sprite is cached, so later callers get them too. For
    // "UI/star" the folder is "UI"; for "star" it is empty, meaning the resource root.
    SpriteSheetOf(std::filesystem::path(key).parent_path().generic_string()).ApplyTo(*sprite);
    sprites.emplace(key, sprite);
    return sprite;
}

// A folder without a readable sheet is cached as a default one, so its file is looked for once and
// not again for each sprite.
const SpriteSheet& Resources::SpriteSheetOf(std::string_view folder) {
    const std::string key(folder);
    if (auto it = sheets.find(key); it != sheets.end())
        return it->second;
    const std::string base = key.empty() ? std::string(SpriteSheet::kFileName)
                                         : key + "/" + std::string(SpriteSheet::kFileName);
    SpriteSheet sheet;
    if (auto doc = LoadJson(base)) {
        const std::string file = PathOf(base, ".json").string();
        sheet = SpriteSheet(*doc, file);
        // A name without a picture is most likely a typo in the sheet.
        if (doc->is_object()) {
            for (const auto& [name, settings] : doc->items()) {
                if (!Exists(key.empty() ? name : key + "/" + name, ".png"))
                    Log::WarningF("{}: no sprite \"{}\" in this folder", file, name);
            }
        }
    }
    return sheets.emplace(key, std::move(sheet)).first->second;
}

// A wrong color or texture only costs that setting, and the material is still made and cached.
// Null means the JSON could not be loaded or does not describe a material.
MaterialPtr Resources::LoadMaterial(std::string_view path) {
    const std::string key(path);
    if (auto it = materials.find(key); it != materials.end())
        return it->second;
    auto doc = LoadJson(path);
    // Templates and scenes share the .json extension, so documents with their keys are turned away
    // here.
    if (!doc || !doc->is_object() || IsObjectTree(*doc))
        return nullptr;
    const std::string file = PathOf(path, ".json").string();
    auto material = std::make_shared<Material>();
    material->name = StemOf(path);
    if (auto it = doc->find("color"); it != doc->end()) {
        if (auto c = ReadColor(*it))
            material->color = *c;
        else
            Log::WarningF("{}: \"color\" should be [r, g, b] or [r, g, b, a]; white used", file);
    }
    if (auto it = doc->find("texture"); it != doc->end()) {
        if (!it->is_string()) {
            Log::WarningF("{}: \"texture\" should be a resource path; none used", file);
        } else if (const auto texture = it->get<std::string>(); !texture.empty()) {
            material->texture = LoadSprite(texture);
            if (!material->texture)
                Log::WarningF("{}: texture \"{}\" not found; none used", file, texture);
        }
    }
    materials.emplace(key, material);
    return material;
}

AudioClipPtr Resources::LoadAudioClip(std::string_view path) {
    const std::string key(path);
    if (auto it = clips.find(key); it != clips.end())
        return it->second;
    // A missing file returns quietly and leaves the message to the caller; LoadAudioSource, for
    // one, warns with its own file name.
    if (!Exists(path, ".wav"))
        return nullptr;
    const auto file = PathOf(path, ".wav");
    std::string error;
    AudioClipPtr clip = audio::LoadWav(file, StemOf(path), &error);
    if (!clip) {
        Log::ErrorF("sound {} unreadable: {}", file.string(), error);
        return nullptr;
    }
    clips.emplace(key, clip);
    return clip;
}

bool Resources::LoadSceneObjects(std::string_view path) {
    auto doc = LoadJson(path);
    if (!doc)
        return false;
    const std::string file = PathOf(path, ".json").string();
    auto it = doc->find("objects");
    if (!doc->is_object() || it == doc->end() || !it->is_array()) {
        Log::ErrorF("{}: a scene needs an \"objects\" list", file);
        return false;
    }
    // One count runs across the roots: two trees that each fit may together pass kMostObjects.
    std::size_t objects = 0;
    // The trees are checked in a loop of their own, so one over the limit stops the scene before a
    // single object is built.
    for (const auto& node : *it) {
        if (auto error = CheckTree(node, objects)) {
            Log::ErrorF("{}: {}; not loaded", file, *error);
            return false;
        }
    }
    // A root that is not an object is logged by Build and left out; the scene still counts as
    // loaded.
    for (const auto& node : *it) {
        BuildTree(node, file, nullptr, false);
    }
    return true;
}

GameObject* Resources::BuildTree(const nlohmann::json& node, const std::string& file,
                                 Transform* parent, bool asset) {
    TreeBuilder builder(*scene, *registry, file);
    return builder.Build(node, parent, asset);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

}  // namespace engine
