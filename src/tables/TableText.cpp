/*
 * Trims, splits, lower-cases and reads booleans from UTF-8 table text. Trim and the split
 * functions return views into the caller's text, which must outlive them.
 */
#include "tables/TableText.h"

#include "core/EnumHelper.h"

namespace island {
namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. The
// unsigned parameter keeps UTF-8 bytes from 0x80 up from turning negative.
bool IsAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// UTF-8 forms of the white-space characters beyond ASCII.
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",      // next line
    "\xC2\xA0",      // no-break space
    "\xE1\x9A\x80",  // ogham space mark
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
    "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A",  // en quad ... hair space
    "\xE2\x80\xA8",  // line separator
    "\xE2\x80\xA9",  // paragraph separator
    "\xE2\x80\xAF",  // narrow no-break space
    "\xE2\x81\x9F",  // medium mathematical space
    "\xE3\x80\x80",  // ideographic space
};

// Length of the white-space character at the front of `s`, 0 when there is none.
std::size_t SpaceAtFront(std::string_view s) {
    if (s.empty())
        return 0;
    if (IsAsciiSpace(static_cast<unsigned char>(s.front())))
        return 1;
    for (std::string_view w : kWideSpaces) {
        if (s.starts_with(w))
            return w.size();
    }
    return 0;
}

std::size_t SpaceAtBack(std::string_view s) {
    if (s.empty())
        return 0;
    if (IsAsciiSpace(static_cast<unsigned char>(s.back())))
        return 1;
    // Comparing whole byte sequences is enough: each starts with a UTF-8 lead byte, so in valid
    // text a match cannot begin inside another character.
    for (std::string_view w : kWideSpaces) {
        if (s.ends_with(w))
            return w.size();
    }
    return 0;
}

}  // namespace

std::string_view TableText::Trim(std::string_view text) {
    // One character of one to three bytes goes per pass, so mixed runs of spaces are removed too.
    // Text of nothing but white space ends up empty, which stops both loops.
    while (std::size_t n = SpaceAtFront(text))
        text.remove_prefix(n);
    while (std::size_t n = SpaceAtBack(text))
        text.remove_suffix(n);
    return text;
}

// Keeps empty pieces: "a;;b" gives "a", "", "b", and "a;" gives "a", "". Empty text gives one
// empty piece, so the result always has at least one element.
std::vector<std::string_view> TableText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        // After a trailing separator start equals the text's size, which find and substr both
        // accept, giving the last empty piece.
        start = at + 1;
    }
}

// Drops pieces of zero length but keeps those holding only spaces.
std::vector<std::string_view> TableText::SplitDropEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::string_view piece : Split(text, separator)) {
        if (!piece.empty())
            pieces.push_back(piece);
    }
    return pieces;
}

// Changes A to Z alone, byte by byte, so multi-byte UTF-8 characters pass through intact.
std::string TableText::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// " TRUE " gives true, while "1" or blank text gives no value, leaving the caller to choose
// between a default and a failure.
std::optional<bool> TableText::ParseBool(std::string_view text) {
    const std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "true"))
        return true;
    if (EqualsIgnoreCase(s, "false"))
        return false;
    return std::nullopt;
}

}  // namespace island
