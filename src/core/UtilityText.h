#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "core/EnumHelper.h"

namespace island::Utility {

// Character-like types print as characters (or not at all); every other
// integral type is a number.
template <class T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                        !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                        !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// The shared pattern formatter for keys and messages: composite patterns such
// as "UnlockState_world{0}_id{1}" or "{0,-8}|{1:F2}" filled from a few values.
//
// Format items are {index[,alignment][:formatString]}; "{{" and "}}" stand for
// single braces. Numbers take the standard format strings D, X, G, E, F, N,
// P and R (a letter and up to two digits of precision); texts and truth values
// ignore the format string. docs/formatting.md lists exactly what each prints.
//
// Errors: a null pattern throws TarnelException("Format is invalid"); a
// malformed pattern, an index with no argument or a format string that does
// not apply to its value throws fmt::format_error naming the pattern. Both
// are programming errors and are not caught.
//
// Main thread only: every Format call writes into one shared builder.
class Text {
  public:
    // One value for a pattern. Texts are viewed, not copied, so an Arg must
    // not outlive the text it was made from (it never needs to: it lives for
    // one Format call).
    class Arg {
      public:
        enum class Kind : std::uint8_t {
            Signed,
            Unsigned,
            Single,
            Double,
            Bool,
            Char,
            String,
            Enum
        };

        Arg(bool value) : kind(Kind::Bool) { number.b = value; }
        Arg(char value) : kind(Kind::Char) { number.c = value; }
        Arg(float value) : kind(Kind::Single) { number.f = value; }
        Arg(double value) : kind(Kind::Double) { number.d = value; }
        // A null pointer prints as nothing.
        Arg(const char* value) : kind(Kind::String), text(value ? value : "") {}
        Arg(std::string_view value) : kind(Kind::String), text(value) {}
        Arg(const std::string& value) : kind(Kind::String), text(value) {}
        // Any other pointer would silently print as a truth value.
        template <class T>
        Arg(const T*) = delete;

        template <FormatInteger T>
        Arg(T value) : width(static_cast<std::uint8_t>(sizeof(T))) {
            if constexpr (std::is_signed_v<T>) {
                kind = Kind::Signed;
                number.i = value;
            } else {
                kind = Kind::Unsigned;
                number.u = value;
            }
        }

        // An enumeration value prints as its member's name (the number when it
        // names no member); "D" and "X" give the number.
        template <NamedEnum E>
        Arg(E value)
            : kind(Kind::Enum),
              width(static_cast<std::uint8_t>(sizeof(E))),
              enumUnsigned(std::is_unsigned_v<std::underlying_type_t<E>>),
              text(EnumHelper<E>::Name(value)) {
            auto raw = static_cast<std::underlying_type_t<E>>(value);
            if constexpr (std::is_unsigned_v<std::underlying_type_t<E>>) {
                number.u = raw;
            } else {
                number.i = raw;
            }
        }

        Kind GetKind() const { return kind; }

      private:
        friend class Text;

        Kind kind;
        std::uint8_t width = 0;     // bytes of an integer or enumeration, for "X"
        bool enumUnsigned = false;  // the enumeration's underlying type is unsigned
        union {
            std::int64_t i;
            std::uint64_t u;
            float f;
            double d;
            bool b;
            char c;
        } number{};
        std::string_view text;  // a text, or an enumeration member's name
    };

    // The pattern of a Format call: a C string (which may be null), a
    // std::string or a view.
    class Pattern {
      public:
        Pattern(const char* pattern) : isNull(pattern == nullptr), text(pattern ? pattern : "") {}
        Pattern(std::string_view pattern) : text(pattern) {}
        Pattern(const std::string& pattern) : text(pattern) {}

      private:
        friend class Text;
        bool isNull = false;
        std::string_view text;
    };

    static std::string Format(Pattern format, const Arg& arg0);
    static std::string Format(Pattern format, const Arg& arg0, const Arg& arg1);
    static std::string Format(Pattern format, const Arg& arg0, const Arg& arg1, const Arg& arg2);
    static std::string Format(Pattern format, std::span<const Arg> args);
    static std::string Format(Pattern format, std::initializer_list<Arg> args);

    // Appends one value as a format item with `formatString` would print it
    // ("" for the value's default text). Lets other builders (the money and
    // time texts) share the number formatting without a pattern.
    static void AppendValue(fmt::memory_buffer& out, const Arg& value,
                            std::string_view formatString);

    // A type's full name ("island.GameMgr"), or "{0}.{1}" of the full name and
    // `name` when `name` is not empty. The caller spells the full name; a null
    // one throws TarnelException("Type is invalid").
    static std::string GetFullName(const char* type);
    static std::string GetFullName(const char* type, std::string_view name);

  private:
    static void AppendPattern(fmt::memory_buffer& out, std::string_view pattern,
                              std::span<const Arg> args);
};

}  // namespace island::Utility
