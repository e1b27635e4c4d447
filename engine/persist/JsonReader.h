#pragma once
// A pull reader over JSON text: the caller walks objects, arrays and values in the order the text
// holds them and no document is built. Syntax is checked as strictly as the document parser does
// (whitespace, literals, number grammar, escapes, UTF-8, nothing after the value); the first
// syntax error stops the reader and every later call returns at once. A value of the wrong type
// for what the caller wanted is reported separately (TypeError) and reading goes on after it, so
// a list can drop one bad record and keep the rest; so are a number too large for its field and
// a key that comes twice in one object.
//
//   eng::json::Reader r(text, 128);
//   bool first = true;
//   std::string_view key;
//   if (r.BeginObject())
//       while (r.NextKey(key, first)) r.Skip();
//   r.Finish();
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The reader's per-byte steps are inlined into each record's reading code, where key lengths
// and bytes are constants.
#if defined(__GNUC__)
#define GM_JSON_INLINE inline __attribute__((always_inline))
#else
#define GM_JSON_INLINE inline
#endif

namespace eng::json {

// Appends the code point (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t cp);

class Reader {
public:
    enum class Kind { Object, Array, String, Number, True, False, Null, Bad };
    struct Number {
        enum Type { Unsigned, Integer, Float } type = Unsigned;
        std::uint64_t u = 0;
        std::int64_t i = 0;
        double d = 0;
    };

    Reader(std::string_view text, int maxDepth);
    // A reader that starts inside the text at `at`, as if `depth` levels were open there (a
    // part of a long list read on its own; see JsonListParts.h).
    Reader(std::string_view text, std::size_t at, int depth, int maxDepth);

    // The kind of the next value from its first byte (whitespace skipped); Bad once stopped.
    GM_JSON_INLINE Kind Next() {
        if (stopped_) return Kind::Bad;
        SkipSpace();
        if (p_ < end_) {
            switch (*p_) {
                case '{': return Kind::Object;
                case '[': return Kind::Array;
                case '"': return Kind::String;
                case 't': return Kind::True;
                case 'f': return Kind::False;
                case 'n': return Kind::Null;
                default:
                    if (*p_ == '-' || IsDigit(*p_)) return Kind::Number;
            }
        }
        Expected("a value was expected");
        return Kind::Bad;
    }
    // Consumes '{' / '['; false (and stopped) when the next value is not one or nests too deep.
    GM_JSON_INLINE bool BeginObject() {
        if (Next() != Kind::Object) return Expected("an object was expected");
        return Enter();
    }
    GM_JSON_INLINE bool BeginArray() {
        if (Next() != Kind::Array) return Expected("an array was expected");
        return Enter();
    }
    // The same, right after Next() said Kind::Object or Kind::Array, with nothing read since.
    GM_JSON_INLINE bool BeginHere() { return Enter(); }
    // True when a number starts right where the reader stands (no whitespace before it): the
    // caller may then read it with ReadNumberHere.
    GM_JSON_INLINE bool AtNumber() const { return !stopped_ && p_ < end_ && (IsDigit(*p_) || *p_ == '-'); }
    // The next key of the object begun last, or false once its '}' is consumed. `first` starts
    // true for each object and is kept by the caller. The key stays valid until the next key.
    // A plain key the caller expects (no escapes) is matched in place first: then key is
    // `expected` itself (same characters, same address).
    bool NextKey(std::string_view& key, bool& first, std::string_view expected = {});
    // True when the next key of the object is exactly `name` written plainly (no escapes); it is
    // then consumed with its ':'. Otherwise nothing is consumed, so NextKey reads what is there.
    GM_JSON_INLINE bool TryKey(std::string_view name, bool& first) {
        if (stopped_) return false;
        const char* p = p_;
        SkipSpaceFrom(p);
        if (!first) {
            if (p == end_ || *p != ',') return false;
            ++p;
            SkipSpaceFrom(p);
        }
        const std::size_t n = name.size();
        if (static_cast<std::size_t>(end_ - p) < n + 3 || p[0] != '"' || p[n + 1] != '"' ||
            !SameBytes(p + 1, name.data(), n))
            return false;
        p += n + 2;
        if (*p != ':') {
            SkipSpaceFrom(p);
            if (p == end_ || *p != ':') return false;
        }
        p_ = p + 1;
        first = false;
        return true;
    }
    // An empty array written "[]" where the reader stands (right after Next() said Kind::Array)
    // is consumed whole; false, with nothing consumed, for anything else.
    GM_JSON_INLINE bool TryEmptyArray() {
        if (end_ - p_ < 2 || p_[1] != ']' || depth_ >= maxDepth_) return false;
        p_ += 2;
        return true;
    }
    // True when the object begun last ends next: its '}' is then consumed. Otherwise nothing is
    // consumed, so NextKey reads what is there.
    GM_JSON_INLINE bool TryEndObject() {
        if (stopped_) return false;
        SkipSpace();
        if (p_ == end_ || *p_ != '}') return false;
        ++p_;
        --depth_;
        return true;
    }
    // TryKey when the key is written as `written` lays it out: the key in quotes and its ':',
    // after a ',' unless it is the first. Those bytes are compared at once; anything else (spaces,
    // say) is tried as TryKey does.
    GM_JSON_INLINE bool TryKey(std::string_view name, std::string_view written, bool& first) {
        if (stopped_) return false;
        const std::size_t n = written.size();
        if (static_cast<std::size_t>(end_ - p_) >= n && SameBytes(p_, written.data(), n)) {
            p_ += n;
            first = false;
            return true;
        }
        return TryKey(name, first);
    }
    // True before each element of the array begun last; false once its ']' is consumed.
    GM_JSON_INLINE bool NextElement(bool& first) {
        if (stopped_) return false;
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return false;
        }
        if (first) {
            first = false;
            return true;
        }
        if (p_ == end_ || *p_ != ',') return Expected("',' or ']' was expected");
        ++p_;
        return true;
    }
    // Reads one value of the kind Next() told.
    GM_JSON_INLINE bool ReadNumber(Number& n) {
        if (Next() != Kind::Number) return Expected("a number was expected");
        return ReadNumberHere(n);
    }
    // The same, right after Next() said Kind::Number, with nothing read since.
    GM_JSON_INLINE bool ReadNumberHere(Number& n) {
        // One pass over the text: the grammar is checked while the digits are gathered, and a
        // plain integer or a short decimal needs nothing more.
        const char* p = p_;
        const bool negative = *p == '-';
        p += negative;
        const char* digitsStart = p;
        std::uint64_t m = 0;
        if (p < end_ && *p == '0') {
            ++p;
        } else if (p < end_ && IsDigit(*p)) {
            do m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
            while (p < end_ && IsDigit(*p) && p - digitsStart < 19);
            if (p < end_ && IsDigit(*p)) return LongNumber(n);
        } else {
            p_ = p;
            return Expected("a digit was expected");
        }
        if (p == end_ || (*p != '.' && (*p | 0x20) != 'e')) {
            if (p - digitsStart <= 18) {
                if (negative) {
                    n.type = Number::Integer;
                    n.i = -static_cast<std::int64_t>(m);
                } else {
                    n.type = Number::Unsigned;
                    n.u = m;
                }
                p_ = p;
                return true;
            }
            return LongNumber(n);
        }
        int scale = 0;
        if (*p == '.') {
            ++p;
            if (p == end_ || !IsDigit(*p)) {
                p_ = p;
                return Expected("a digit was expected after '.'");
            }
            const char* fraction = p;
            do {
                if (p - digitsStart >= 20) return LongNumber(n);  // past 19 digits
                m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
            } while (p < end_ && IsDigit(*p));
            scale = -static_cast<int>(p - fraction);
        }
        if (p < end_ && (*p | 0x20) == 'e') return LongNumber(n);
        // At most 19 digits, so m is exact; a decimal of at most 2^53 and a power of ten up to
        // 22 are exact doubles, so one division rounds as the full conversion does.
        if (m > (std::uint64_t{1} << 53)) return LongNumber(n);
        n.type = Number::Float;
        const double d = static_cast<double>(m) / kPow10[-scale];
        n.d = negative ? -d : d;
        p_ = p;
        return true;
    }
    bool ReadString(std::string& out);  // replaces out once the string has read whole
    // true, false or null
    GM_JSON_INLINE bool ReadLiteral() { return ReadLiteralHere(Next()); }
    // The same, right after Next() told the kind, with nothing read since.
    GM_JSON_INLINE bool ReadLiteralHere(Kind kind) {
        switch (kind) {
            case Kind::True: return Literal("true", 4);
            case Kind::False: return Literal("false", 5);
            case Kind::Null: return Literal("null", 4);
            default: return Expected("true, false or null was expected");
        }
    }
    void Skip();  // any value, syntax checked
    // After the top value: only whitespace may follow.
    bool Finish();

    bool stopped() const { return stopped_; }
    const std::string& syntaxError() const { return syntaxError_; }
    // Where the reader stands in the text, and how many objects and arrays are open there.
    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    int depth() const { return depth_; }

    // A value the record cannot take refuses the record: the first reason since the last
    // TakeRecordError is kept and reading goes on after the value. Three kinds: a value of the
    // wrong type (skipped), a number its field cannot hold (already read), a key the object
    // being read already had (its value skipped).
    void TypeError(std::string_view key, const char* wanted);
    // The same for a value already read: `got` is the kind it had.
    void SetTypeError(std::string_view key, const char* wanted, Kind got);
    void Refuse(std::string_view key, std::string_view valueText, const char* why);
    void DuplicateKey(std::string_view key);
    bool hasRecordError() const { return !typeError_.empty(); }
    std::string TakeRecordError();

    // A number as the document library prints it ("99999999999", "1e+300").
    static std::string NumberText(const Number& n);

private:
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Equal bytes, compared a word at a time; n is a constant wherever this is inlined.
    GM_JSON_INLINE static bool SameBytes(const char* a, const char* b, std::size_t n) {
        const auto word = [](const char* q) {
            std::uint64_t w;
            std::memcpy(&w, q, sizeof w);
            return w;
        };
        const auto half = [](const char* q) {
            std::uint32_t w;
            std::memcpy(&w, q, sizeof w);
            return w;
        };
        if (n >= 8) {
            std::uint64_t diff = word(a + n - 8) ^ word(b + n - 8);
#pragma GCC unroll 8
            for (std::size_t i = 0; i + 8 < n; i += 8) diff |= word(a + i) ^ word(b + i);
            return diff == 0;
        }
        if (n >= 4) return ((half(a) ^ half(b)) | (half(a + n - 4) ^ half(b + n - 4))) == 0;
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    GM_JSON_INLINE static bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
    GM_JSON_INLINE static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    GM_JSON_INLINE void SkipSpaceFrom(const char*& p) const {
        // Every whitespace byte is at most ' ': one test passes the bytes of a compact text.
        if (p < end_ && static_cast<unsigned char>(*p) <= ' ') [[unlikely]]
            while (p < end_ && IsSpace(*p)) ++p;
    }
    GM_JSON_INLINE void SkipSpace() { SkipSpaceFrom(p_); }
    GM_JSON_INLINE bool Literal(const char* word, std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n || !SameBytes(p_, word, n))
            return Expected("an unknown literal");
        p_ += n;
        return true;
    }
    void Stop(std::string message);
    bool Expected(const char* message);  // stops; always false
    bool LongNumber(Number& n);          // what the one-pass read leaves: exponents, long digit runs
    bool String(std::string* out);
    bool Escape(std::string* out);
    GM_JSON_INLINE bool Enter() {
        if (++depth_ > maxDepth_) return TooDeep();
        ++p_;
        return true;
    }
    bool TooDeep();

    const char* begin_;
    const char* p_;
    const char* end_;
    int depth_ = 0;
    int maxDepth_;
    bool stopped_ = false;
    std::string syntaxError_, typeError_, keyScratch_, stringScratch_;
};

}  // namespace eng::json
