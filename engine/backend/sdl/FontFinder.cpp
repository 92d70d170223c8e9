#include "engine/backend/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace engine::sdl {

namespace {

// Starts fontconfig once; its configuration and caches are released when the
// process ends (nothing keeps fontconfig objects past a lookup).
bool StartFontconfig() {
    static const bool started = [] {
        if (!FcInit())
            return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return started;
}

// The file of the best match for `pattern`, provided the match holds
// `codepoint` (when one is given).
std::optional<std::string> MatchFile(FcPattern* pattern, char32_t codepoint) {
    if (!StartFontconfig()) {
        FcPatternDestroy(pattern);
        return std::nullopt;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::string> file;
    if (match) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        const bool covers =
            codepoint == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                               FcCharSetHasChar(chars, codepoint));
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::optional<std::string> FontFinder::ForPattern(const std::string& text) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!pattern)
        return std::nullopt;
    return MatchFile(pattern, 0);
}

std::optional<std::string> FontFinder::ForCodepoint(char32_t codepoint) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return std::nullopt;
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    return MatchFile(pattern, codepoint);
}

}  // namespace engine::sdl
