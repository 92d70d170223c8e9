/*
 * Fills language records from their rows and switches the current language, storing it before
 * LangChange goes out so that receivers can already read the new value.
 */
#include "tables/RefLanguage.h"

#include "core/Send.h"
#include "tables/ResetTables.h"

namespace island {

OrderedMap<std::string, RefLanguage> RefLanguage::cacheMap;

void RefLanguage::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
}

void RefLanguage::SetCurLang(engine::SystemLanguage value) {
    curLang = value;
    KeepTablesResettable();
    Send::SendMsg(SendType::LangChange);
}

}  // namespace island
