#pragma once
// A pull reader over JSON text: the caller walks objects, arrays and values in the order the text
// holds them and no document is built. Syntax is checked as strictly as the document parser does
// (whitespace, literals, number grammar, escapes, UTF-8, nothing after the value); the first
// syntax error stops the reader and every later call returns at once. A value of the wrong type
// for what the caller wanted is reported separately (TypeError) and reading goes on after it, so
// a list can drop one bad record and keep the rest.
//
//   eng::json::Reader r(text, 128);
//   bool first = true;
//   std::string_view key;
//   if (r.BeginObject())
//       while (r.NextKey(key, first)) r.Skip();
//   r.Finish();
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::json {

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

    // The kind of the next value from its first byte (whitespace skipped); Bad once stopped.
    Kind Next() {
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
                    if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Kind::Number;
            }
        }
        Stop("a value was expected");
        return Kind::Bad;
    }
    // Consumes '{' / '['; false (and stopped) when the next value is not one or nests too deep.
    bool BeginObject();
    bool BeginArray();
    // The next key of the object begun last, or false once its '}' is consumed. `first` starts
    // true for each object and is kept by the caller. The key stays valid until the next key.
    // A plain key the caller expects (no escapes) is matched in place first: then key is
    // `expected` itself (same characters, same address).
    bool NextKey(std::string_view& key, bool& first, std::string_view expected = {});
    // True before each element of the array begun last; false once its ']' is consumed.
    bool NextElement(bool& first);
    // Reads one value of the kind Next() told.
    bool ReadNumber(Number& n);
    bool ReadString(std::string& out);  // replaces out once the string has read whole
    bool ReadLiteral();                 // true, false or null
    void Skip();                        // any value, syntax checked
    // After the top value: only whitespace may follow.
    bool Finish();

    bool stopped() const { return stopped_; }
    const std::string& syntaxError() const { return syntaxError_; }

    // A value the caller cannot take: the first one since the last TakeTypeError is kept, and the
    // value is skipped.
    void TypeError(std::string_view key, const char* wanted);
    // The same for a value already read: `got` is the kind it had.
    void SetTypeError(std::string_view key, const char* wanted, Kind got);
    bool hasTypeError() const { return !typeError_.empty(); }
    std::string TakeTypeError();

    // A number as the document library prints it ("99999999999", "1e+300").
    static std::string NumberText(const Number& n);

private:
    void Stop(std::string message);
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Literal(std::string_view word);
    bool String(std::string* out);
    bool Escape(std::string* out);
    bool Enter();

    const char* begin_;
    const char* p_;
    const char* end_;
    int depth_ = 0;
    int maxDepth_;
    bool stopped_ = false;
    std::string syntaxError_, typeError_, keyScratch_, stringScratch_;
};

}  // namespace eng::json
