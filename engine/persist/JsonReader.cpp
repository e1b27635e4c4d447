#include "engine/persist/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/persist/JsonWriter.h"

namespace eng::json {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// A decimal of at most 15 digits and a power of ten up to 22 away: both are exact doubles, so
// one multiplication or division rounds correctly. False for anything else (the text has
// already passed the number grammar).
bool FastDecimal(const char* p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    for (; p < end && IsDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p < end && *p == '.')
        for (++p; p < end && IsDigit(*p); ++p, ++digits, --scale)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    if (digits > 15) return false;
    if (p < end) {  // the exponent
        ++p;
        const bool down = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        int e = 0;
        for (; p < end; ++p) {
            e = e * 10 + (*p - '0');
            if (e > 400) return false;
        }
        scale += down ? -e : e;
    }
    if (scale < -22 || scale > 22) return false;
    double d = static_cast<double>(mantissa);
    d = scale < 0 ? d / kPow10[-scale] : d * kPow10[scale];
    out = negative ? -d : d;
    return true;
}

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

}  // namespace

Reader::Reader(std::string_view text, int maxDepth)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ += 3;  // a byte order mark
}

void Reader::Stop(std::string message) {
    if (stopped_) return;
    stopped_ = true;
    // What stands at the error, printable ASCII only, at most 40 bytes.
    std::string near;
    for (const char* q = p_; q < end_ && near.size() < 40; ++q)
        near += (*q >= 0x20 && *q < 0x7F && *q != '\'') ? *q : '?';
    syntaxError_ = "syntax error at byte " + std::to_string(p_ - begin_) + ": " + message;
    syntaxError_ += p_ < end_ ? "; read: '" + near + "'" : std::string("; the text ends there");
    p_ = end_;
}

bool Reader::Enter() {
    if (++depth_ > maxDepth_) {
        stopped_ = true;
        syntaxError_ = "values are nested deeper than " + std::to_string(maxDepth_) + " levels";
        p_ = end_;
        return false;
    }
    ++p_;
    return true;
}

bool Reader::BeginObject() {
    if (Next() != Kind::Object) {
        Stop("an object was expected");
        return false;
    }
    return Enter();
}

bool Reader::BeginArray() {
    if (Next() != Kind::Array) {
        Stop("an array was expected");
        return false;
    }
    return Enter();
}

bool Reader::NextKey(std::string_view& key, bool& first, std::string_view expected) {
    if (stopped_) return false;
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
        ++p_;
        --depth_;
        return false;
    }
    if (!first) {
        if (p_ == end_ || *p_ != ',') {
            Stop("',' or '}' was expected");
            return false;
        }
        ++p_;
        SkipSpace();
    }
    first = false;
    if (p_ == end_ || *p_ != '"') {
        Stop("a key was expected");
        return false;
    }
    const std::size_t n = expected.size();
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

bool Reader::NextElement(bool& first) {
    if (stopped_) return false;
    SkipSpace();
    if (first) {
        first = false;
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return false;
        }
        return true;
    }
    if (p_ < end_ && *p_ == ']') {
        ++p_;
        --depth_;
        return false;
    }
    if (p_ == end_ || *p_ != ',') {
        Stop("',' or ']' was expected");
        return false;
    }
    ++p_;
    return true;
}

bool Reader::ReadNumber(Number& n) {
    if (Next() != Kind::Number) {
        Stop("a number was expected");
        return false;
    }
    const char* start = p_;
    if (*p_ == '-') ++p_;
    std::uint64_t digits = 0;  // the integer part, while it has at most 18 digits
    const char* intStart = p_;
    if (p_ < end_ && *p_ == '0') {
        ++p_;
    } else if (p_ < end_ && IsDigit(*p_)) {
        for (; p_ < end_ && IsDigit(*p_); ++p_) digits = digits * 10 + static_cast<std::uint64_t>(*p_ - '0');
    } else {
        Stop("a digit was expected");
        return false;
    }
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
        isFloat = true;
        ++p_;
        if (p_ == end_ || !IsDigit(*p_)) {
            Stop("a digit was expected after '.'");
            return false;
        }
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        isFloat = true;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) {
            Stop("a digit was expected in the exponent");
            return false;
        }
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (!isFloat && p_ - intStart <= 18) {
        if (*start == '-') {
            n.type = Number::Integer;
            n.i = -static_cast<std::int64_t>(digits);
        } else {
            n.type = Number::Unsigned;
            n.u = digits;
        }
        return true;
    }
    if (!isFloat) {
        // Integers too large for 64 bits are read as doubles, as the document parser reads them.
        if (*start == '-') {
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
    if (FastDecimal(start, p_, n.d)) return true;
    if (std::from_chars(start, p_, n.d).ec != std::errc()) n.d = std::strtod(std::string(start, p_).c_str(), nullptr);
    if (!std::isfinite(n.d)) {
        const std::string text(start, p_);
        p_ = start;
        Stop("number overflow parsing '" + text + "'");
        return false;
    }
    return true;
}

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
        default: --p_; Stop("an unknown escape"); return false;
    }
    if (c != 'u') {
        if (out) *out += plain;
        return true;
    }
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
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out) AppendUtf8(*out, cp);
    return true;
}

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
            p_ += n;
        } else {
            ++p_;
        }
    }
}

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

bool Reader::Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
        Stop("an unknown literal");
        return false;
    }
    p_ += word.size();
    return true;
}

bool Reader::ReadLiteral() {
    switch (Next()) {
        case Kind::True: return Literal("true");
        case Kind::False: return Literal("false");
        case Kind::Null: return Literal("null");
        default: Stop("true, false or null was expected"); return false;
    }
}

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

bool Reader::Finish() {
    if (stopped_) return false;
    SkipSpace();
    if (p_ != end_) Stop("nothing may follow the value");
    return !stopped_;
}

void Reader::TypeError(std::string_view key, const char* wanted) {
    const Kind got = Next();
    if (got == Kind::Bad) return;
    SetTypeError(key, wanted, got);
    Skip();
}

void Reader::SetTypeError(std::string_view key, const char* wanted, Kind got) {
    if (!typeError_.empty()) return;
    typeError_ = "\"";
    typeError_.append(key.substr(0, 80));
    typeError_ += "\" must be ";
    typeError_ += wanted;
    typeError_ += ", but is ";
    typeError_ += KindName(got);
}

std::string Reader::TakeTypeError() {
    std::string e;
    e.swap(typeError_);
    return e;
}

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
