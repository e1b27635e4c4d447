/*
 * Reads JSON through one cursor, p_, which moves on as the caller asks for the next key, element
 * or value; no document is built. A syntax error is final: Stop records the first one and moves
 * the cursor to the end, after which NextKey and Finish answer false. A value of the wrong type, a
 * refused value or a repeated key is milder: the first is kept in typeError_ and reading can go on
 * until TakeRecordError collects it. Strings are checked in full even when nobody wants their
 * content.
 */
#include "engine/persist/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/persist/JsonWriter.h"

namespace eng::json {
namespace {


constexpr std::size_t kQuoteLimit = 80;

const char* KindName(Reader::Kind k) {
    switch (k) {
        case Reader::Kind::Object: return "an object";
        case Reader::Kind::Array: return "an array";
        case Reader::Kind::String: return "a string";
        case Reader::Kind::Number: return "a number";
        case Reader::Kind::True:
        case Reader::Kind::False: return "a boolean";
        case Reader::Kind::Null: return "null";
        case Reader::Kind::Bad: break;
    }
    return "not a value";
}

}  // namespace

// Writes the code point in one to four bytes, the lead byte telling the length: 0x20AC becomes E2
// 82 AC. The range is not checked here; Escape joins surrogate pairs and refuses lone ones before
// it calls this.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Reader::Reader(std::string_view text, int maxDepth)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {
    // begin_ stays before the mark, so byte positions in errors count it.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ += 3;  // a byte order mark
}

// Starts in the middle of a text. begin_ is still the start of the whole text, so positions match
// those of a reading from the front; depth is the number of containers already open around the
// start, so that nesting is counted the same way too. A start past the end is clamped to it.
Reader::Reader(std::string_view text, std::size_t at, int depth, int maxDepth)
    : begin_(text.data()),
      p_(text.data() + std::min(at, text.size())),
      end_(text.data() + text.size()),
      depth_(depth),
      maxDepth_(maxDepth) {}

bool Reader::Expected(const char* message) {
    Stop(message);
    return false;
}

// Ends the reading like Stop, but with the same words WithinLimits uses and without a byte
// position.
bool Reader::TooDeep() {
    stopped_ = true;
    syntaxError_ = "values are nested deeper than " + std::to_string(maxDepth_) + " levels";
    p_ = end_;
    return false;
}

void Reader::Stop(std::string message) {
    // The first error wins: with the cursor moved to the end, anything reported later is only a
    // consequence of it.
    if (stopped_) return;
    stopped_ = true;
    // What stands at the error, printable ASCII only, at most 40 bytes.
    std::string near;
    // A single quote is masked as well, since the excerpt itself stands between single quotes and
    // ShortMessage pairs them.
    for (const char* q = p_; q < end_ && near.size() < 40; ++q)
        near += (*q >= 0x20 && *q < 0x7F && *q != '\'') ? *q : '?';
    syntaxError_ = "syntax error at byte " + std::to_string(p_ - begin_) + ": " + message;
    syntaxError_ += p_ < end_ ? "; read: '" + near + "'" : std::string("; the text ends there");
    // Must come last, as the position and the excerpt are both taken from p_. At the end, loops
    // that run while p_ < end_ stop by themselves.
    p_ = end_;
}

// The caller keeps one `first` per object, true at its start. On true the cursor is just past the
// ':' and the value comes next. The key may be a view into keyScratch_, which a later key can
// overwrite, so copy it to keep it.
bool Reader::NextKey(std::string_view& key, bool& first, std::string_view expected) {
    if (stopped_ || TryEndObject()) return false;
    if (!first) {
        if (p_ == end_ || *p_ != ',') {
            Stop("',' or '}' was expected");
            return false;
        }
        // After a comma the end of the object is no longer accepted, so {"a":1,} stops with "a key
        // was expected".
        ++p_;
        SkipSpace();
    }
    first = false;
    if (p_ == end_ || *p_ != '"') {
        Stop("a key was expected");
        return false;
    }
    const std::size_t n = expected.size();
    // A guess at the next key that saves the scan. For "id" n is 2: the closing quote must be at
    // p_[3] and the ':' at p_[4], and the cursor moves 5 bytes. The length test comes first so
    // that neither index passes the end. A miss, or a space before the ':', falls through to the
    // general path with the cursor unmoved.
    if (n && static_cast<std::size_t>(end_ - p_) > n + 2 && p_[n + 1] == '"' && p_[n + 2] == ':' &&
        std::memcmp(p_ + 1, expected.data(), n) == 0) {
        key = expected;
        p_ += n + 3;
        return true;
    }
    // Keys are plain ASCII nearly always: taken in place, decoded only when they hold escapes
    // or other bytes.
    const char* start = ++p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
           static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
    if (p_ < end_ && *p_ == '"') {
        key = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
    } else {
        // Back to the opening quote, because String steps over it itself and decodes the key from
        // its start.
        p_ = start - 1;
        keyScratch_.clear();
        if (!String(&keyScratch_)) return false;
        key = keyScratch_;
    }
    SkipSpace();
    if (p_ == end_ || *p_ != ':') {
        Stop("':' was expected");
        return false;
    }
    ++p_;
    return true;
}

// The numbers the one-pass read in the header leaves: exponents, and runs of more digits than a
// 64-bit integer or an exact double decimal holds. p_ is still at the number's first byte.
bool Reader::LongNumber(Number& n) {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    // A leading 0 is the whole integer part; digits right after it are left unread.
    if (p_ < end_ && *p_ == '0') {
        ++p_;
    } else {
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
        isFloat = true;
        ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return Expected("a digit was expected after '.'");
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        isFloat = true;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return Expected("a digit was expected in the exponent");
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (!isFloat) {
        // Integers too large for 64 bits are read as doubles, as the document parser reads them.
        if (*start == '-') {
            // Only negative numbers go to the signed member. 18446744073709551615 therefore stays
            // an exact unsigned integer, while one more falls through and becomes a double.
            if (std::from_chars(start, p_, n.i).ec == std::errc()) {
                n.type = Number::Integer;
                return true;
            }
        } else if (std::from_chars(start, p_, n.u).ec == std::errc()) {
            n.type = Number::Unsigned;
            return true;
        }
    }
    n.type = Number::Float;
    // from_chars reports numbers too large and too small alike and leaves n.d unset. strtod tells
    // them apart: 1e400 gives infinity, refused below, and 1e-400 a value at or near zero, which
    // is kept. It needs a terminated string, hence the copy.
    if (std::from_chars(start, p_, n.d).ec != std::errc()) n.d = std::strtod(std::string(start, p_).c_str(), nullptr);
    if (!std::isfinite(n.d)) {
        const std::string text(start, p_);
        // Back to the first digit or sign, so the error names where the number begins.
        p_ = start;
        Stop("number overflow parsing '" + text + "'");
        return false;
    }
    return true;
}

// Reads one escape from its backslash on. With out null it is checked just the same but nothing is
// stored.
bool Reader::Escape(std::string* out) {
    ++p_;  // the backslash
    if (p_ == end_) {
        Stop("the string ends inside an escape");
        return false;
    }
    const char c = *p_++;
    char plain = 0;
    switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        // Steps back so that the message shows the unknown character itself.
        default: --p_; Stop("an unknown escape"); return false;
    }
    if (c != 'u') {
        if (out) *out += plain;
        return true;
    }
    // Reads exactly four hex digits, most significant first. At a bad digit the cursor stays on
    // it, which is where the error then points.
    const auto hex4 = [&](std::uint32_t& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k, ++p_) {
            const char h = *p_;
            v <<= 4;
            if (IsDigit(h)) v |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') v |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= static_cast<std::uint32_t>(h - 'A' + 10);
            else return false;
        }
        return true;
    };
    std::uint32_t cp = 0;
    if (!hex4(cp)) {
        Stop("'\\u' must be followed by 4 hex digits");
        return false;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        Stop("a low surrogate stands alone");
        return false;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        std::uint32_t low = 0;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u' || (p_ += 2, !hex4(low)) || low < 0xDC00 || low > 0xDFFF) {
            Stop("a high surrogate must be followed by a low one");
            return false;
        }
        // Each half carries 10 bits: for D83D DE00 that is 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out) AppendUtf8(*out, cp);
    return true;
}

// Expects the cursor on the opening quote. Plain bytes are not copied one by one: run marks where
// the unsaved stretch begins, and it is appended whole at an escape or at the closing quote. On
// failure out may already hold the first part of the string.
bool Reader::String(std::string* out) {
    ++p_;  // the opening quote
    const char* run = p_;
    for (;;) {
        if (p_ == end_) {
            Stop("the string is not closed");
            return false;
        }
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            if (out) out->append(run, p_);
            ++p_;
            return true;
        }
        if (c == '\\') {
            if (out) out->append(run, p_);
            if (!Escape(out)) return false;
            // The escape has stored its own result, so the next stretch starts after it.
            run = p_;
        } else if (c < 0x20) {
            Stop("a control character in a string must be escaped");
            return false;
        } else if (c >= 0x80) {
            const std::size_t n = Utf8SequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
            if (n == 0) {
                Stop("bytes in a string are not UTF-8");
                return false;
            }
            // Steps over the whole sequence; landing on one of its later bytes would make that
            // byte look like a bad start.
            p_ += n;
        } else {
            ++p_;
        }
    }
}

// Any other kind of value is a syntax error here and ends the reading; a caller that can live with
// a wrong type uses TypeError instead.
bool Reader::ReadString(std::string& out) {
    if (Next() != Kind::String) {
        Stop("a string was expected");
        return false;
    }
    // Decoded aside, so a string that turns out bad leaves out as it was.
    stringScratch_.clear();
    if (!String(&stringScratch_)) return false;
    out.assign(stringScratch_);
    return true;
}

// Reads past one value of any kind, calling itself for each value inside. Everything is parsed on
// the way, so a syntax error in a value nobody wants still stops the reader.
void Reader::Skip() {
    switch (Next()) {
        case Kind::Object: {
            if (!BeginObject()) return;
            bool first = true;
            std::string_view key;
            while (NextKey(key, first)) Skip();
            return;
        }
        case Kind::Array: {
            if (!BeginArray()) return;
            bool first = true;
            while (NextElement(first)) Skip();
            return;
        }
        case Kind::String: String(nullptr); return;
        case Kind::Number: {
            Number n;
            ReadNumber(n);
            return;
        }
        case Kind::True:
        case Kind::False:
        case Kind::Null: ReadLiteral(); return;
        case Kind::Bad: return;
    }
}

// Call it after the top value: only whitespace may be left.
bool Reader::Finish() {
    if (stopped_) return false;
    SkipSpace();
    if (p_ != end_) Stop("nothing may follow the value");
    return !stopped_;
}

// Call it with the value still unread. Skipping the value leaves the cursor where the next key or
// element is looked for, so the rest of the record can be read.
void Reader::TypeError(std::string_view key, const char* wanted) {
    const Kind got = Next();
    if (got == Kind::Bad) return;
    SetTypeError(key, wanted, got);
    Skip();
}

void Reader::SetTypeError(std::string_view key, const char* wanted, Kind got) {
    // Only the first complaint about a record is kept until TakeRecordError empties it.
    if (!typeError_.empty()) return;
    typeError_ = "\"";
    typeError_.append(key.substr(0, 80));
    typeError_ += "\" must be ";
    typeError_ += wanted;
    typeError_ += ", but is ";
    typeError_ += KindName(got);
}

std::string Reader::TakeRecordError() {
    std::string e;
    // The swap also clears the stored error, so the next record starts without one.
    e.swap(typeError_);
    return e;
}

// Unlike TypeError and DuplicateKey this leaves the cursor alone, so the value must already have
// been read. A call with "hp", "300" and "too large" gives: "hp" holds 300 (too large).
void Reader::Refuse(std::string_view key, std::string_view valueText, const char* why) {
    if (!typeError_.empty()) return;
    typeError_ = Log::Concat("\"", key.substr(0, kQuoteLimit), "\" holds ", valueText.substr(0, kQuoteLimit),
                             valueText.size() > kQuoteLimit ? "..." : "", " (", why, ")");
}

void Reader::DuplicateKey(std::string_view key) {
    if (typeError_.empty()) typeError_ = Log::Concat("\"", key.substr(0, kQuoteLimit), "\" appears twice");
    // The value is skipped even when an earlier error is kept; otherwise the next NextKey would
    // find it where a ',' belongs and stop the whole reading.
    Skip();
}

// The type decides which member is read, as LongNumber fills only the one it names.
std::string Reader::NumberText(const Number& n) {
    std::string out;
    switch (n.type) {
        case Number::Unsigned: AppendInteger(out, n.u); break;
        case Number::Integer: AppendInteger(out, n.i); break;
        case Number::Float: AppendDouble(out, n.d); break;
    }
    return out;
}

}  // namespace eng::json
