#pragma once
// JSON records: plain structs turned into compact JSON text with keys in declaration order,
// enumerations as integers, nested records and lists. Reading goes over a constructed record,
// so a key missing from the text keeps the value the constructor gave.
//
//   struct DeliveryData {
//       int productId = 0;
//       float timeLeft = 30.f;
//       GM_JSON_RECORD(DeliveryData, productId, timeLeft)
//   };
//   std::string text = eng::json::ToText(record);
//   eng::json::FromText(text, record, &error);
//
// Records never go through a document: writing appends straight onto one string and reading
// walks the text straight into the record's fields (JsonWriter.h, JsonReader.h). Keys are
// matched in declaration order first, then anywhere; unknown keys are skipped. On reading:
//   - null keeps the field's value;
//   - a number its field cannot hold (too large, non-finite, past a float's range), a value of
//     the wrong type (a string for a number, a number for a list...) and a key that comes twice
//     in one object fail the record, with the first such fault as the reason;
//   - a nested record given something other than an object keeps its values.
// A type without GM_JSON_RECORD can take part through two functions found by argument-dependent
// lookup: `void JsonWrite(std::string& out, const T&)` and
// `void JsonRead(eng::json::Reader&, std::string_view key, T&)`.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/persist/JsonReader.h"
#include "engine/persist/JsonWriter.h"

namespace eng::json {

// The document form, for the content tables and other documents read whole.
using Json = nlohmann::ordered_json;

// What a JSON text may hold: a text nested deeper, or larger, is refused as a parse error (deep
// nesting would exhaust the stack of every recursive walk).
struct ParseLimits {
    std::size_t maxBytes;
    int maxDepth;
};
inline constexpr ParseLimits kSaveLimits{64u << 20, 128};     // save files in the data folder
inline constexpr ParseLimits kContentLimits{8u << 20, 128};   // content tables in assets/

// A message with every quoted part cut to at most 80 characters.
std::string ShortMessage(std::string_view message);
// False with a message when the text is larger or nested deeper than the limits allow.
bool WithinLimits(std::string_view text, ParseLimits limits, std::string* error);
// False with a message when the text is larger than the limits allow.
bool WithinSize(std::string_view text, ParseLimits limits, std::string* error);

// The first key that comes twice in one object of the text, as `the key "k" appears twice in
// path` (path as a.b[2]); empty when there is none or the text is not JSON (the parser says why
// then). The walk keeps its own stack, so no nesting reaches the thread's stack.
std::string FirstDuplicateKey(std::string_view text, int maxDepth);

// Every JSON document the engine and the game read goes through here. False with a message when
// the text is too large or too deep, holds a key twice in one object, or is not JSON; the
// message quotes at most 80 characters of any value.
template <class J>
bool Parse(std::string_view text, J& out, std::string* error, ParseLimits limits = kSaveLimits) {
    if (!WithinLimits(text, limits, error)) return false;
    if (std::string twice = FirstDuplicateKey(text, limits.maxDepth); !twice.empty()) {
        if (error) *error = std::move(twice);
        return false;
    }
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        if (error) *error = ShortMessage(e.what());
        return false;
    }
}

// A float as the shortest decimal that reads back as the same float ("0.1", not 0.100000001),
// as a document value.
inline Json FloatValue(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return Json(d);
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept JsonRecordType = requires { typename T::GmJsonRecordTag; };

// ---------------------------------------------------------------- writing

template <class T>
void Write(std::string& out, const T& v);

template <JsonRecordType T>
void WriteRecord(std::string& out, const T& o) {
    out += '{';
    bool first = true;
    T::GmJsonEachField(o, [&](std::string_view name, const auto& field) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out.append(name);
        out.append("\":", 2);
        Write(out, field);
        return false;
    });
    out += '}';
}

template <class T>
void Write(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v) out.append("true", 4);
        else out.append("false", 5);
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        AppendInteger(out, v);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, v);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, v);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            Write(out, static_cast<const E&>(e));
        }
        out += ']';
    } else if constexpr (JsonRecordType<T>) {
        WriteRecord(out, v);
    } else {
        JsonWrite(out, v);
    }
}

// Compact JSON text of a record. Throws std::runtime_error on a string that is not UTF-8.
template <class T>
std::string ToText(const T& record) {
    std::string out;
    Write(out, record);
    return out;
}

// ---------------------------------------------------------------- reading

template <class T>
void Read(Reader& r, std::string_view key, T& v);

// Reads a value into the record's field named key unless the object had that field already
// (a bit per field in seen); false when the record has no such field.
template <JsonRecordType T>
bool ReadNamedField(Reader& r, std::string_view key, T& o, std::uint64_t& seen) {
    constexpr auto members = T::GmJsonMembers();
    const auto take = [&](std::uint64_t bit, auto& field, std::string_view name) {
        if (seen & bit) return r.DuplicateKey(key);
        seen |= bit;
        Read(r, name, field);
    };
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((key == T::GmJsonNames[I]
                     ? (take(std::uint64_t{1} << I, o.*std::get<I>(members), T::GmJsonNames[I]), true)
                     : false) ||
                ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(members)>>{});
}

// The keys after the first one out of declaration order, each looked up by name; the first
// `inOrder` fields have been read. A key that comes twice refuses the record.
template <JsonRecordType T>
void ReadRecordRest(Reader& r, T& o, std::size_t inOrder, bool first) {
    std::uint64_t seen = inOrder >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inOrder) - 1;
    std::vector<std::string> unknown;  // keys of no field, rare
    std::string_view key;
    while (r.NextKey(key, first)) {
        if (ReadNamedField(r, key, o, seen)) continue;
        if (std::find(unknown.begin(), unknown.end(), key) != unknown.end()) {
            r.DuplicateKey(key);
            continue;
        }
        unknown.emplace_back(key);
        r.Skip();
    }
}

// Reads an object over the record; anything else is skipped and the record keeps its values.
// Keys are written in declaration order, so each field's key is tried in place first, with its
// length and bytes known here (first as the writer lays it out, with its ',' and ':'); the
// first key that differs and every key after it are looked up by name. Either way each value
// lands in the field of its name, in the order of the text.
template <JsonRecordType T>
void ReadRecord(Reader& r, T& o) {
    if (r.Next() != Reader::Kind::Object) return r.Skip();
    if (!r.BeginHere()) return;
    bool first = true;
    constexpr auto members = T::GmJsonMembers();
    static_assert(std::tuple_size_v<decltype(members)> <= 64, "a record's fields are told apart by a 64-bit mask");
    std::size_t inOrder = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((r.TryKey(T::GmJsonNames[I], T::GmJsonKeys[I].substr(I == 0), first)
              ? (Read(r, T::GmJsonNames[I], o.*std::get<I>(members)), ++inOrder, true)
              : false) &&
         ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(members)>>{});
    if (r.TryEndObject()) return;
    ReadRecordRest(r, o, inOrder, first);
}

enum class Took { Yes, Refused, WrongType };

// A number or boolean into an arithmetic or enumeration value, as the document library converts
// them (booleans count as 1 and 0 for numbers, not for enumerations). WrongType leaves the value
// unread; Refused leaves in n the number that does not fit.
template <class T>
GM_JSON_INLINE Took TakeScalar(Reader& r, Reader::Kind kind, T& out, Reader::Number& n) {
    using K = Reader::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (kind != K::True && kind != K::False) return Took::WrongType;
        r.ReadLiteralHere(kind);
        out = kind == K::True;
        return Took::Yes;
    } else {
        if (kind == K::True || kind == K::False) {
            if constexpr (std::is_enum_v<T>) return Took::WrongType;
            else {
                r.ReadLiteralHere(kind);
                out = static_cast<T>(kind == K::True ? 1 : 0);
                return Took::Yes;
            }
        }
        if (kind != K::Number) return Took::WrongType;
        if (!r.ReadNumberHere(n)) return Took::Yes;  // stopped: the syntax error says it
        using V = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        bool fits = false;
        V value{};
        if constexpr (std::is_integral_v<V>) {
            using L = std::numeric_limits<V>;
            switch (n.type) {
                case Reader::Number::Unsigned:
                    fits = n.u <= static_cast<std::uint64_t>(L::max());
                    value = static_cast<V>(n.u);
                    break;
                case Reader::Number::Integer:
                    fits = n.i >= static_cast<std::int64_t>(L::min()) &&
                           (n.i < 0 || static_cast<std::uint64_t>(n.i) <= static_cast<std::uint64_t>(L::max()));
                    value = static_cast<V>(n.i);
                    break;
                case Reader::Number::Float:
                    // For 64-bit values the largest double below 2^63 (or 2^64) is the bound.
                    fits = n.d >= static_cast<double>(L::min()) &&
                           (sizeof(V) < 8 ? n.d <= static_cast<double>(L::max()) : n.d < static_cast<double>(L::max()));
                    if (fits) value = static_cast<V>(n.d);
                    break;
            }
        } else {
            const double d = n.type == Reader::Number::Float      ? n.d
                             : n.type == Reader::Number::Integer ? static_cast<double>(n.i)
                                                                  : static_cast<double>(n.u);
            fits = std::fabs(d) <= static_cast<double>(std::numeric_limits<V>::max());
            if (fits) value = static_cast<V>(d);
        }
        if (!fits) return Took::Refused;
        out = static_cast<T>(value);
        return Took::Yes;
    }
}

template <class T>
constexpr const char* WantedName() {
    if constexpr (std::is_same_v<T, bool>) return "a boolean";
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) return "a number";
    else if constexpr (std::is_same_v<T, std::string>) return "a string";
    else if constexpr (IsVector<T>::value) return "an array";
    else return "an object";
}

// A list of numbers, booleans or enumerations, read from its '[' (where Next() said an array
// starts): taken whole, or refused whole when one number does not fit (a refusal outweighs a
// wrong type anywhere in the list).
template <class E>
void ReadScalarList(Reader& r, std::string_view key, std::vector<E>& v) {
    using K = Reader::Kind;
    if (!r.BeginHere()) return;
    std::vector<E> read;
    std::string refused;
    K wrong = K::Bad;
    bool first = true;
    Reader::Number n;
    while (r.NextElement(first)) {
        const K kind = r.Next();
        if (kind == K::Bad) return;
        if (kind == K::Null && std::is_floating_point_v<E>) {
            r.ReadLiteralHere(kind);
            if (refused.empty()) refused = "null";
            continue;
        }
        E e{};
        switch (TakeScalar(r, kind, e, n)) {
            case Took::Yes: read.push_back(e); break;
            case Took::Refused:
                if (refused.empty()) refused = Reader::NumberText(n);
                break;
            case Took::WrongType:
                if (wrong == K::Bad) wrong = kind;
                r.Skip();
                break;
        }
    }
    if (r.stopped()) return;
    if (!refused.empty()) return r.Refuse(key, refused, "out of range");
    if (wrong != K::Bad) return r.SetTypeError(key, WantedName<E>(), wrong);
    v = std::move(read);
}

template <class T>
GM_JSON_INLINE void Read(Reader& r, std::string_view key, T& v) {
    using K = Reader::Kind;
    if constexpr ((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>) {
        // A number written right after its key, the commonest value of a save, is read without
        // first telling the kind of the value.
        if (r.AtNumber()) {
            Reader::Number n;
            if (TakeScalar(r, K::Number, v, n) == Took::Refused)
                r.Refuse(key, Reader::NumberText(n), "out of range");
            return;
        }
    }
    const K kind = r.Next();
    if (kind == K::Bad) return;
    if (kind == K::Null) {
        r.ReadLiteralHere(kind);
        return;
    }
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        Reader::Number n;
        switch (TakeScalar(r, kind, v, n)) {
            case Took::Yes: return;
            case Took::Refused: return r.Refuse(key, Reader::NumberText(n), "out of range");
            case Took::WrongType: return r.TypeError(key, WantedName<T>());
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (kind != K::String) return r.TypeError(key, "a string");
        r.ReadString(v);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if (kind != K::Array) return r.TypeError(key, "an array");
        if constexpr (std::is_arithmetic_v<E> || std::is_enum_v<E>) {
            if (r.TryEmptyArray()) return v.clear();
            ReadScalarList(r, key, v);
        } else {
            // Each element starts as a new value: an element that is not an object reads as one
            // of constructor values.
            if (!r.BeginHere()) return;
            v.clear();
            bool first = true;
            // The elements gather in a list kept for the thread, so the field's list is allocated
            // once, at its size (a nested list of the same type reads straight into its field).
            thread_local std::vector<E> gathered;
            thread_local bool gathering = false;
            if (gathering) {
                while (r.NextElement(first)) Read(r, key, v.emplace_back());
                return;
            }
            struct Gathering {
                Gathering() { gathering = true; }
                ~Gathering() {
                    gathered.clear();
                    if (gathered.capacity() > 256) gathered.shrink_to_fit();
                    gathering = false;
                }
            } scope;
            while (r.NextElement(first)) Read(r, key, gathered.emplace_back());
            v.reserve(gathered.size());
            std::move(gathered.begin(), gathered.end(), std::back_inserter(v));
        }
    } else if constexpr (JsonRecordType<T>) {
        ReadRecord(r, v);
    } else {
        JsonRead(r, key, v);
    }
}

// Reads text over an existing record; false with a message on bad syntax, a text that is not an
// object, or a wrong type (the record may then be partly read).
template <class T>
bool FromText(std::string_view text, T& into, std::string* error = nullptr, ParseLimits limits = kSaveLimits) {
    if (!WithinSize(text, limits, error)) return false;
    Reader r(text, limits.maxDepth);
    const bool object = r.Next() == Reader::Kind::Object;
    if (object) ReadRecord(r, into);
    else r.Skip();
    r.Finish();
    std::string why = r.stopped() ? ShortMessage(r.syntaxError())
                      : !object   ? std::string("not a JSON object")
                                  : r.TakeRecordError();
    if (why.empty()) return true;
    if (error) *error = std::move(why);
    return false;
}

// How a list file read: not JSON (or too large or deep); JSON of another shape (not an object,
// the list not an array, a key twice); an object without the list (or with a null one); read.
enum class ListRead { NotJson, WrongShape, NoList, Read };

// Reads an object that holds its records as an array under listField: restart is called as the
// array begins and readArray(reader) reads its elements, standing after the array's ']' (or
// stopped) on return. Other keys are skipped. The whole text is checked, so a syntax error after
// the list still gives NotJson; error gets the reason of NotJson and WrongShape.
template <class Restart, class ReadArray>
ListRead ReadListArray(std::string_view text, std::string_view listField, Restart&& restart, ReadArray&& readArray,
                       std::string* error, ParseLimits limits = kSaveLimits) {
    if (!WithinSize(text, limits, error)) return ListRead::NotJson;
    Reader r(text, limits.maxDepth);
    bool found = false;
    std::string shape;  // why the shape is wrong; empty: it is not
    if (r.Next() == Reader::Kind::Object && r.BeginObject()) {
        bool first = true;
        std::string_view key;
        std::vector<std::string> keys;
        while (r.NextKey(key, first, listField)) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                if (shape.empty()) shape = "\"" + std::string(key.substr(0, 80)) + "\" appears twice";
                r.Skip();
                continue;
            }
            keys.emplace_back(key);
            if (key != listField) {
                r.Skip();
                continue;
            }
            const Reader::Kind kind = r.Next();
            if (kind != Reader::Kind::Array) {
                if (kind != Reader::Kind::Null && kind != Reader::Kind::Bad && shape.empty())
                    shape = "\"" + std::string(listField) + "\" is not an array";
                r.Skip();
                continue;
            }
            restart();
            found = true;
            if (r.BeginArray()) readArray(r);
        }
    } else {
        if (!r.stopped()) shape = "the text is not a JSON object";
        r.Skip();
    }
    if (!r.Finish()) {
        if (error) *error = ShortMessage(r.syntaxError());
        return ListRead::NotJson;
    }
    if (!shape.empty()) {
        if (error) *error = std::move(shape);
        return ListRead::WrongShape;
    }
    return found ? ListRead::Read : ListRead::NoList;
}

// ReadListArray handing the reader to element once per array element (element reads or skips
// exactly one value).
template <class Restart, class Element>
ListRead ReadListField(std::string_view text, std::string_view listField, Restart&& restart, Element&& element,
                       std::string* error, ParseLimits limits = kSaveLimits) {
    return ReadListArray(
        text, listField, restart,
        [&](Reader& r) {
            bool firstElement = true;
            while (r.NextElement(firstElement)) element(r);
        },
        error, limits);
}

}  // namespace eng::json

#define GM_JSON_VISIT_FIELD(f) \
    if (visit(::std::string_view(#f, sizeof(#f) - 1), o.f)) return;
#define GM_JSON_FIELD_NAME(f) ::std::string_view(#f, sizeof(#f) - 1),
#define GM_JSON_FIELD_KEY(f) ::std::string_view(",\"" #f "\":", sizeof(#f) + 3),
#define GM_JSON_FIELD_MEMBER(f) &GmJsonRecordTag::f,
// Declares the record's fields, in the order they are written.
#define GM_JSON_RECORD(Type, ...)                                                            \
    using GmJsonRecordTag = Type;                                                            \
    template <class GmSelf, class GmVisit>                                                   \
    static void GmJsonEachField(GmSelf& o, GmVisit&& visit) {                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_VISIT_FIELD, __VA_ARGS__))           \
    }                                                                                        \
    /* The field names and member pointers in declaration order. */                         \
    static constexpr ::std::string_view GmJsonNames[] = {                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_FIELD_NAME, __VA_ARGS__))};          \
    /* Each key as the writer lays it out after the field before it: ,"name": */            \
    static constexpr ::std::string_view GmJsonKeys[] = {                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_FIELD_KEY, __VA_ARGS__))};           \
    static constexpr auto GmJsonMembers() {                                                  \
        return ::std::tuple{NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_FIELD_MEMBER, __VA_ARGS__))}; \
    }
