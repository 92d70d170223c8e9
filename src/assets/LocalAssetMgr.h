#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"

namespace engine {
class GameObject;
struct SceneLoad;
}  // namespace engine

namespace island {

// Which folders a file search looks in.
enum class SearchOption { TopDirectoryOnly, AllDirectories };

// Turns a short name into a packaged resource path under the game's folder
// scheme and loads it synchronously. Every loader that finds nothing (no
// file, or a file of another kind) logs an error naming the path it built and
// gives null; none of them throws.
//
// The file helpers work on plain files in the player's data folder. Every
// path they touch stays inside it: a name or folder that would lead out of
// it (through "..", an absolute path or a link) is refused with an error line.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
  public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";

    // <data folder>/Editor; empty when the game keeps no data folder (the
    // file helpers are then refused).
    std::string EditorFilePath;

    using TextCallback = std::function<void(const engine::TextAsset*)>;

    // Calls `callback` at once, within this call, with the table text or,
    // when it is missing, with null.
    void Load_RefData(std::string_view name, const TextCallback& callback);
    engine::GameObject* Load_UI(std::string_view name);
    engine::GameObject* Load_Prefab(std::string_view name);
    engine::GameObject* Load_UIPrefab(std::string_view name);
    engine::SpritePtr Load_UISprite(std::string_view pack, std::string_view name);
    engine::AudioClipPtr Load_Music(std::string_view name);
    engine::GameObject* Load_Avatar(std::string_view name);
    engine::GameObject* Load_Anim(std::string_view name);
    // Replaces the scene at the end of the frame.
    std::shared_ptr<engine::SceneLoad> Load_Scene(std::string_view name);

    // File helpers. Each returns whether it did its job.
    // Writes `info` (UTF-8) to EditorFilePath/<name>.dp, replacing the file.
    bool CreateOrOpenFile(std::string_view name, std::string_view info);
    // Writes the picture as EditorFilePath/<name>.png.
    bool CreatPng(std::string_view name, const engine::Sprite& texture);
    // Reads <filePath>/<name>.dp and calls back with its text; logs
    // "line is null" when it cannot be read. A relative filePath counts from
    // EditorFilePath.
    bool LoadFile(std::string_view filePath, std::string_view name,
                  const std::function<void(const std::string&)>& callback);
    // Reads and decodes <filePath>/<name> (the name has its extension) and
    // calls back with the picture; logs an error when it cannot.
    bool LoadPng(std::string_view filePath, std::string_view name,
                 const std::function<void(engine::SpritePtr)>& callback);
    // The ".dp" files of a folder (made when missing), sorted, by full path.
    std::vector<std::string> GetAllDP(std::string_view path, SearchOption searchOption);
    // The ".png" files, then the ".jpg" files, of the folder itself (made when
    // missing); the search option is not applied.
    std::vector<std::string> GetAllPng(std::string_view path, SearchOption searchOption);

    // Puts EditorFilePath in the platform's own separator form.
    void Init();
    void Clear() {}

  private:
    friend class Singleton<LocalAssetMgr>;
    LocalAssetMgr();

    engine::GameObject* LoadTemplate(const std::string& path, std::string_view error);
    enum class Access { Read, Write };
    // The path for `folder`/`file` when it stays inside the data folder (the
    // editor folder, for writing); otherwise nothing, logged.
    std::optional<std::filesystem::path> Inside(std::string_view folder, std::string_view file,
                                                Access access, std::string_view what) const;

    std::filesystem::path dataRoot;  // the data folder itself; empty when none
};

}  // namespace island
