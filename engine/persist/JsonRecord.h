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
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::json {

using Json = nlohmann::ordered_json;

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
        Json j = Json::parse(text);
        if (!j.is_object()) {
            if (error) *error = "not a JSON object";
            return false;
        }
        from_json(j, into);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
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
