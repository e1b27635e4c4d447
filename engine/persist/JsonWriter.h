#pragma once
// Compact JSON text appended straight onto a string, in the exact form the JSON documents of
// the engine print: integers as digits, doubles in the document library's shortest form ("3.0",
// "0.1", "1e-05", non-finite as null), strings with only '"', '\' and control characters escaped.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng::json {

template <class I>
void AppendInteger(std::string& out, I value) {
    static_assert(std::is_integral_v<I>);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
void AppendDouble(std::string& out, double value);
// A float as the shortest decimal that reads back as the same float ("0.1", not 0.100000001),
// printed as that decimal's double.
void AppendFloat(std::string& out, float value);
// The string quoted and escaped. Throws std::runtime_error on bytes that are not UTF-8, before
// anything is appended.
void AppendString(std::string& out, std::string_view text);
// The length of the well-formed UTF-8 sequence that starts at text[at], or 0 when none does
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace eng::json
