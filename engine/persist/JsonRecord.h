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
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng::json {

using Json = nlohmann::ordered_json;

// What a JSON text may hold before a document is built from it: a text nested deeper, or larger,
// is refused as a parse error (deep nesting would exhaust the stack of every recursive walk).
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

// Every JSON text the engine and the game read goes through here. False with a message when the
// text is too large or too deep, or is not JSON; the message quotes at most 80 characters of any
// value.
template <class J>
bool Parse(std::string_view text, J& out, std::string* error, ParseLimits limits = kSaveLimits) {
    if (!WithinLimits(text, limits, error)) return false;
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        if (error) *error = ShortMessage(e.what());
        return false;
    }
}
// A value as JSON text, cut to at most 80 characters.
std::string Excerpt(const Json& value);

// One log line for a saved number that its field cannot hold; the field keeps its value.
void RefuseValue(const char* key, const Json& value, const char* why);

// True when the JSON value fits T without wrapping, rounding to infinity or losing its kind.
template <class T>
bool Fits(const Json& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        return Fits<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            return i >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (i < 0 || static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            return std::isfinite(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                   d <= static_cast<double>(std::numeric_limits<T>::max());
        }
        return true;  // not a number: the conversion reports the wrong type
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return !v.is_null();
        const double d = v.get<double>();
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        return true;
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A float as the shortest decimal that reads back as the same float ("0.1", not 0.100000001).
inline Json FloatValue(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return Json(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

template <class T>
Json Value(const T& v) {
    return Json(v);
}
inline Json Value(float f) { return FloatValue(f); }
inline Json Value(const std::vector<float>& v) {
    Json a = Json::array();
    for (float f : v) a.push_back(FloatValue(f));
    return a;
}

template <class T>
void Put(Json& j, const char* key, const T& v) {
    j[key] = Value(v);
}

template <class T>
void Take(const Json& j, const char* key, T& v) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (!Fits<T>(*it)) return RefuseValue(key, *it, "out of range");
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_arithmetic_v<E> || std::is_enum_v<E>) {
            if (it->is_array())
                for (const Json& e : *it)
                    if (!Fits<E>(e)) return RefuseValue(key, e, "out of range");
        }
    }
    it->get_to(v);
}

template <class T>
std::string ToText(const T& record) {
    Json j = record;
    return j.dump();
}

// Reads text over an existing record; false with a message on bad syntax or a wrong type
// (the record may then be partly read).
template <class T>
bool FromText(const std::string& text, T& into, std::string* error = nullptr) {
    try {
        Json j;
        if (!Parse(text, j, error)) return false;
        if (!j.is_object()) {
            if (error) *error = "not a JSON object";
            return false;
        }
        from_json(j, into);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = ShortMessage(e.what());
        return false;
    }
}

}  // namespace eng::json

#define GM_JSON_PUT_FIELD(f) ::eng::json::Put(j, #f, o.f);
#define GM_JSON_TAKE_FIELD(f) ::eng::json::Take(j, #f, o.f);
#define GM_JSON_RECORD(Type, ...)                                                               \
    friend void to_json(::eng::json::Json& j, const Type& o) {                                  \
        j = ::eng::json::Json::object();                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_PUT_FIELD, __VA_ARGS__))                \
    }                                                                                           \
    friend void from_json(const ::eng::json::Json& j, Type& o) {                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GM_JSON_TAKE_FIELD, __VA_ARGS__))               \
    }
