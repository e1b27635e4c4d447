#pragma once
// A content table's walk whose fields are named by JSON pointer ("/presets/0/maxMemory"), as the
// start's content check words them: typed reads of required fields, each reporting
// "file: /pointer: reason" and returning false when the field is missing or wrong.
#include <string>

#include "engine/persist/TableReader.h"

namespace eng::json {

class PointerTableReader : public TableReader {
public:
    using TableReader::TableReader;

    const Json* Field(const Json& o, const std::string& at, const char* key) {
        auto it = o.find(key);
        if (it == o.end()) {
            Error(at + "/" + key, "missing");
            return nullptr;
        }
        return &*it;
    }
    bool Int(const Json& o, const std::string& at, const char* key, long lo, long hi, int& out) {
        const Json* v = Field(o, at, key);
        if (!v) return false;
        if (!v->is_number_integer()) {
            Error(at + "/" + key, "must be a whole number");
            return false;
        }
        const long n = v->get<long>();
        if (n < lo || n > hi) {
            Error(at + "/" + key, std::to_string(n) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    bool Bool(const Json& o, const std::string& at, const char* key, bool& out) {
        const Json* v = Field(o, at, key);
        if (!v) return false;
        if (!v->is_boolean()) {
            Error(at + "/" + key, "must be true or false");
            return false;
        }
        out = v->get<bool>();
        return true;
    }
    bool Text(const Json& o, const std::string& at, const char* key, std::string& out) {
        const Json* v = Field(o, at, key);
        if (!v) return false;
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Error(at + "/" + key, "must be a non-empty text");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }
    // A required object member; null (with an error) when it is missing or not an object.
    const Json* Object(const Json& o, const std::string& at, const char* key) {
        const Json* v = Field(o, at, key);
        if (v && !v->is_object()) {
            Error(at + "/" + key, "must be an object");
            return nullptr;
        }
        return v;
    }
};

}  // namespace eng::json
