#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteSheet.h"
#include "engine/resources/TextAsset.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

// Packaged resources, loaded by a path without extension relative to the
// resource root ("refdata/units" -> <root>/refdata/units.txt). A missing file
// or one of another kind gives null; the caller decides what to log. A file
// of the right kind that cannot be read (a broken picture, a truncated WAV)
// gives null too, and logs an error naming the file and the reason.
//
// Templates, sprites, materials and audio clips are cached by path once
// loaded; failures are not cached.
class Resources {
  public:
    // Limits a phone would hit long before the loader: the largest resource
    // file read, the deepest nesting of lists and objects in a JSON file, the
    // deepest object tree and the most objects in one template or scene. A
    // file past a limit is refused whole, with one error naming it.
    static constexpr std::uintmax_t kLargestFile = 32u << 20;
    static constexpr int kDeepestJson = 256;
    static constexpr int kDeepestTree = 64;
    static constexpr std::size_t kMostObjects = 200000;

    Resources(std::filesystem::path root, ComponentRegistry& registry, Scene& scene);

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path PathOf(std::string_view path, std::string_view extension) const;
    bool Exists(std::string_view path, std::string_view extension) const;

    std::optional<TextAsset> LoadText(std::string_view path) const;
    // A parsed JSON file; a malformed one logs an error with the file, line
    // and column and gives nullopt.
    std::optional<nlohmann::json> LoadJson(std::string_view path) const;
    // A template: an object tree kept out of the scene, loaded once and cached.
    GameObject* LoadTemplate(std::string_view path);
    // A picture, path + ".png", as 8-bit RGBA rows from the top, with the
    // border and pixels per unit its folder's sprite sheet gives it.
    SpritePtr LoadSprite(std::string_view path);
    // The sprite sheet of a folder ("Atlas/UI"), read once; empty when the
    // folder has none or it cannot be read (which is logged).
    const SpriteSheet& SpriteSheetOf(std::string_view folder);
    // A material, path + ".json": {"color": [r, g, b, a], "texture": "Atlas/Sand"},
    // both optional (white, no texture). A JSON file that is an object tree
    // (a template) is not a material. A bad colour or a missing texture logs a
    // warning and keeps the default.
    MaterialPtr LoadMaterial(std::string_view path);
    // A sound, path + ".wav", with its length in seconds.
    AudioClipPtr LoadAudioClip(std::string_view path);

    // Replaces nothing: adds the scene file's objects to the live scene.
    bool LoadSceneObjects(std::string_view path);

    // Builds objects from JSON (one object node) as a template or live.
    GameObject* BuildTree(const nlohmann::json& node, const std::string& file, Transform* parent,
                          bool asset);

  private:
    std::filesystem::path root;
    ComponentRegistry* registry;
    Scene* scene;
    std::unordered_map<std::string, GameObject*> templates;
    std::unordered_map<std::string, SpritePtr> sprites;
    std::unordered_map<std::string, SpriteSheet> sheets;  // by folder, failures too
    std::unordered_map<std::string, MaterialPtr> materials;
    std::unordered_map<std::string, AudioClipPtr> clips;
};

// Copies an object tree (a template or a live object) into the live scene.
// The copy keeps the original's local pose relative to `parent`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// The copy is placed at a world position and rotation under `parent`.
GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

}  // namespace engine
