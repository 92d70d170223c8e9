#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/UtilityText.h"
#include "engine/runtime/SystemLanguage.h"
#include "tables/OrderedMap.h"
#include "tables/RefBase.h"

namespace island {

// A text key and its Chinese text (table "language"). Labels show their key
// as written, so keys are written in their display form; the table is loaded
// for the translations to come.
class RefLanguage : public RefBase {
  public:
    std::string Key;  // record key, column "Key"
    std::string CN;   // the text in Chinese

    static OrderedMap<std::string, RefLanguage> cacheMap;
    // The language labels are shown in; English at start, never saved.
    static inline engine::SystemLanguage curLang = engine::SystemLanguage::English;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& _value, int _line) override;

    static engine::SystemLanguage CurLang() { return curLang; }
    // Stores the language and sends LangChange, even when it is the same.
    static void SetCurLang(engine::SystemLanguage value);

    // The text for a key: the key itself, whatever the current language.
    static std::string GetValue(std::string_view _key) { return std::string(_key); }

    // The key used as a composite pattern ({0}, {1:D2}, ...) filled with
    // `_obj`. A malformed pattern or a placeholder without an argument throws
    // fmt::format_error: the pattern is the caller's mistake.
    static std::string GetValueParam(std::string_view _key,
                                     std::span<const Utility::Text::Arg> _obj) {
        return Utility::Text::Format(_key, _obj);
    }
    static std::string GetValueParam(std::string_view _key,
                                     std::initializer_list<Utility::Text::Arg> _obj) {
        return Utility::Text::Format(_key, _obj);
    }
};

}  // namespace island
