/*
 * Loads packaged resources by name, and reads, writes and lists loose files under the game's data
 * folder. The packaged loaders put a prefix before the name and ask the engine's resources for the
 * result. The file helpers first turn their names into one resolved path through Inside, and go on
 * to the disk work only when it returns one. Both roots it checks against come from the
 * constructor, so a manager made without a data folder refuses the file helpers while packaged
 * loads still work. Refused or failed file work is logged and ends in false or an empty list, not
 * an exception.
 */
#include "assets/LocalAssetMgr.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/resources/ImageCodec.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace island {
namespace fs = std::filesystem;

namespace {

// Packaged loads need a running engine at the time of the call; only the constructor copes without
// one.
engine::Resources& Res() {
    return engine::Engine::Current().GetResources();
}

// A string_view can carry a NUL, but the system's file calls stop at the first one: "a\0.dp" would
// pass as a .dp name and open "a".
bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// `path` resolved (links followed, "." and ".." taken out) when it lies in
// `root` or is `root` itself; both may not exist yet.
std::optional<fs::path> ResolvedWithin(const fs::path& path, const fs::path& root) {
    // With an error_code the filesystem calls report failure here instead of throwing, and a path
    // that cannot be resolved counts as outside.
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec)
        return std::nullopt;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec)
        return std::nullopt;
    // The comparison goes by path components, not by text prefix: against /d/Editor, /d/Editor/a
    // gives "a", /d/Editor itself gives ".", and /d/Editor2 gives "../Editor2", which is refused.
    // An empty result means the two have no common base, such as different drives.
    const fs::path rel = p.lexically_relative(r);
    if (rel.empty() || *rel.begin() == "..")
        return std::nullopt;
    return p;
}

std::optional<std::string> ReadAll(const fs::path& file) {
    std::error_code ec;
    // Folders and missing files stop here; on some platforms a folder can be opened as a stream.
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

// Truncates on opening, so the old content is lost even when the write then fails.
bool WriteAll(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so a full disk may show only now; the state has to
    // be tested after it.
    out.close();
    return !out.fail();
}

// `extension` must be lower case with its dot, since only the file's side is lowered: "A.PNG"
// matches ".png".
bool HasExtension(const fs::path& file, std::string_view extension) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == extension;
}

// The files of `folder` (and below it, when `recursive`) with that extension, sorted.
std::vector<std::string> FilesWith(const fs::path& folder, std::string_view extension,
                                   bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    auto collect = [&](auto it) {
        for (const auto end = decltype(it)(); it != end; it.increment(ec)) {
            if (ec)
                break;
            // A separate code for each entry: a file that cannot be examined is skipped, while an
            // error in `ec` ends the listing and is logged below.
            std::error_code fileEc;
            if (it->is_regular_file(fileEc) && HasExtension(it->path(), extension))
                out.push_back(it->path().string());
        }
    };
    if (recursive)
        collect(fs::recursive_directory_iterator(
            folder, fs::directory_options::skip_permission_denied, ec));
    else
        collect(fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec));
    // Whatever was collected before the error is still returned.
    if (ec)
        engine::Log::ErrorF("cannot list {}: {}", folder.string(), ec.message());
    // Directory order is unspecified, so sorting makes the result repeatable. It compares
    // characters, which puts "B.dp" before "a.dp".
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

LocalAssetMgr::LocalAssetMgr() {
    // Without an engine or a data folder both paths stay empty, and Inside refuses every request
    // on that.
    if (engine::Engine* e = engine::Engine::TryCurrent())
        dataRoot = e->DataFolder();
    if (!dataRoot.empty())
        EditorFilePath = (dataRoot / "Editor").string();
}

void LocalAssetMgr::Init() {
    // The platform's separator; a foreign one would be an ordinary character
    // in a file name here and lead the helpers astray.
    EditorFilePath = fs::path(EditorFilePath).make_preferred().string();
}

// ---- Packaged resources ----

void LocalAssetMgr::Load_RefData(std::string_view name, const TextCallback& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    std::optional<engine::TextAsset> text = Res().LoadText(path);
    if (!text)
        engine::Log::Error("Failed Load_RefData from " + path);
    // The callback runs on failure too, with null. On success the pointer is to a local, so the
    // text must be copied if it is needed after the callback returns.
    if (callback)
        callback(text ? &*text : nullptr);
}

// Shared by the prefab loaders; `error` is the start of the log message and the path is joined
// straight on, so it should end in a space. A null result is passed on to the caller.
engine::GameObject* LocalAssetMgr::LoadTemplate(const std::string& path, std::string_view error) {
    engine::GameObject* t = Res().LoadTemplate(path);
    if (!t)
        engine::Log::Error(std::string(error) + path);
    return t;
}

engine::GameObject* LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Win_" + std::string(name),
                        "Failed UIPrb_Local from ");
}

engine::GameObject* LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadTemplate("Prefab/" + std::string(name), "Failed Load_Prefab from ");
}

engine::GameObject* LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + std::string(name),
                        "Failed Load_UIPrefab from ");
}

engine::SpritePtr LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const std::string path = Utility::Text::Format("Atlas/{0}/{1}", pack, name);
    engine::SpritePtr sprite = Res().LoadSprite(path);
    if (!sprite)
        engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

engine::AudioClipPtr LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = std::string(basic_music) + std::string(name);
    engine::AudioClipPtr clip = Res().LoadAudioClip(path);
    if (!clip)
        engine::Log::Error("Failed Load_Music from " + path);
    return clip;
}

engine::GameObject* LocalAssetMgr::Load_Avatar(std::string_view name) {
    return LoadTemplate("Atlas/Avatar/" + std::string(name), "Failed Load_Avatar from ");
}

engine::GameObject* LocalAssetMgr::Load_Anim(std::string_view name) {
    return LoadTemplate("Atlas/Anim/" + std::string(name), "Failed Load_Anim from ");
}

std::shared_ptr<engine::SceneLoad> LocalAssetMgr::Load_Scene(std::string_view name) {
    // Logged on every call, not as a sign of failure.
    engine::Log::Warning("Load_Scene : " + std::string(name));
    return engine::Engine::Current().LoadScene(std::string(name));
}

// ---- File helpers ----

std::optional<fs::path> LocalAssetMgr::Inside(std::string_view folder, std::string_view file,
                                              Access access, std::string_view what) const {
    if (dataRoot.empty() || EditorFilePath.empty()) {
        engine::Log::ErrorF("{}: the game has no data folder to work in", what);
        return std::nullopt;
    }
    if (HasNul(folder) || HasNul(file)) {
        engine::Log::ErrorF("{}: a name with a NUL character is refused", what);
        return std::nullopt;
    }
    const fs::path editor(EditorFilePath);
    // A relative folder counts from the editor folder; an absolute one
    // replaces it.
    fs::path target = editor / fs::path(std::string(folder));
    // Appending an empty path would add a trailing separator. An absolute `file` replaces the
    // folder, as an absolute folder does the editor's, so the check below is made on the joined
    // path.
    if (!file.empty())
        target /= fs::path(std::string(file));
    // Files are written to the editor folder only; reads and listings may
    // range over the whole data folder.
    const fs::path& root = access == Access::Write ? editor : dataRoot;
    // The resolved path is the one used: "Editor/../notes" works before the
    // editor folder exists, and a link is not looked up a second time.
    auto resolved = ResolvedWithin(target, root);
    if (!resolved)
        engine::Log::ErrorF("{}: {} is outside {}; refused", what, target.string(), root.string());
    return resolved;
}

bool LocalAssetMgr::CreateOrOpenFile(std::string_view name, std::string_view info) {
    if (name.empty()) {
        engine::Log::Error("CreateOrOpenFile: a file needs a name");
        return false;
    }
    // The name may hold subfolders: "a/b" becomes a/b.dp in the editor folder. The stream creates
    // no folders, so the parent is ensured before writing.
    auto file = Inside("", std::string(name) + ".dp", Access::Write, "CreateOrOpenFile");
    if (!file || !engine::DataFolder::Ensure(file->parent_path()))
        return false;
    if (!WriteAll(*file, info.data(), info.size())) {
        engine::Log::ErrorF("CreateOrOpenFile: cannot write {}", file->string());
        return false;
    }
    return true;
}

bool LocalAssetMgr::CreatPng(std::string_view name, const engine::Sprite& texture) {
    if (name.empty()) {
        engine::Log::Error("CreatPng: a file needs a name");
        return false;
    }
    auto file = Inside("", std::string(name) + ".png", Access::Write, "CreatPng");
    if (!file || !engine::DataFolder::Ensure(file->parent_path()))
        return false;
    // Encoding comes before the file is opened, so a picture that cannot be encoded leaves an
    // existing file untouched.
    auto png = engine::image::EncodePng(texture);
    if (!png) {
        engine::Log::ErrorF("CreatPng: the picture for {} has no pixels to write", file->string());
        return false;
    }
    if (!WriteAll(*file, reinterpret_cast<const char*>(png->data()), png->size())) {
        engine::Log::ErrorF("CreatPng: cannot write {}", file->string());
        return false;
    }
    return true;
}

bool LocalAssetMgr::LoadFile(std::string_view filePath, std::string_view name,
                             const std::function<void(const std::string&)>& callback) {
    auto file = Inside(filePath, std::string(name) + ".dp", Access::Read, "LoadFile");
    // A refused path and an unreadable file end alike: a warning, false, and no callback.
    std::optional<std::string> text = file ? ReadAll(*file) : std::nullopt;
    if (!text) {
        engine::Log::Warning("line is null");
        return false;
    }
    // A byte-order mark is not part of the text.
    if (text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    if (callback)
        callback(*text);
    return true;
}

bool LocalAssetMgr::LoadPng(std::string_view filePath, std::string_view name,
                            const std::function<void(engine::SpritePtr)>& callback) {
    // The name is used as given, extension included, unlike LoadFile, which adds its own.
    auto file = Inside(filePath, name, Access::Read, "LoadPng");
    if (!file)
        return false;
    std::optional<std::string> bytes = ReadAll(*file);
    if (!bytes) {
        engine::Log::ErrorF("LoadPng: cannot read {}", file->string());
        return false;
    }
    std::string error;
    engine::SpritePtr picture = engine::image::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
        file->stem().string(), &error);
    if (!picture) {
        engine::Log::ErrorF("LoadPng: {} is not a picture: {}", file->string(), error);
        return false;
    }
    if (callback)
        callback(std::move(picture));
    return true;
}

// An empty `path` lists the editor folder itself. The strings returned are full paths under the
// resolved folder, and an empty list can mean either no matches or a refused folder.
std::vector<std::string> LocalAssetMgr::GetAllDP(std::string_view path, SearchOption searchOption) {
    auto folder = Inside(path, "", Access::Read, "GetAllDP");
    if (!folder || !engine::DataFolder::Ensure(*folder))
        return {};
    return FilesWith(*folder, ".dp", searchOption == SearchOption::AllDirectories);
}

std::vector<std::string> LocalAssetMgr::GetAllPng(std::string_view path,
                                                  SearchOption searchOption) {
    (void)searchOption;  // the folder itself only, whatever is asked
    auto folder = Inside(path, "", Access::Read, "GetAllPng");
    if (!folder || !engine::DataFolder::Ensure(*folder))
        return {};
    // Each list is sorted by itself and the .jpg files follow all the .png ones, so "b.png" comes
    // before "a.jpg". A ".jpeg" file matches neither.
    std::vector<std::string> files = FilesWith(*folder, ".png", false);
    std::vector<std::string> jpgs = FilesWith(*folder, ".jpg", false);
    files.insert(files.end(), jpgs.begin(), jpgs.end());
    return files;
}

}  // namespace island
