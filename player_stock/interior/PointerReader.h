#pragma once
// The typed readers of the tables whose errors name JSON pointers ("/floors/3/texture"): the
// interior looks, the design lab and the expansions. Each reports its pointer and what the value
// must be.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/persist/TableReader.h"

namespace garmora {

struct PointerReader : eng::json::TableReader {
    using TableReader::TableReader;
    using Json = eng::json::Json;

    static std::string Ptr(const std::string& at, std::string_view key) { return Pointer(at, key); }
    static std::string Ptr(const std::string& at, std::size_t i) { return at + "/" + std::to_string(i); }

    // 0.01, 1, -360: a bound as the file would write it.
    static std::string Plain(float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    }

    std::string Name(const Json& o, const std::string& at, std::string_view key) {
        const Json* v = Member(o, at, key);
        if (!v) return {};
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Error(Ptr(at, key), "must be a non-empty text");
            return {};
        }
        return v->get<std::string>();
    }
    bool Numbers(const Json& o, const std::string& at, std::string_view key, float* out, std::size_t n, float min,
                 float max) {
        const Json* v = Member(o, at, key);
        if (!v) return false;
        bool ok = v->is_array() && v->size() == n;
        for (std::size_t i = 0; ok && i < n; ++i)
            ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>()) && (*v)[i].get<double>() >= min &&
                 (*v)[i].get<double>() <= max;
        if (!ok) {
            Error(Ptr(at, key), "must be " + std::to_string(n) + " numbers from " + Plain(min) + " to " + Plain(max));
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) out[i] = (*v)[i].get<float>();
        return true;
    }
};

}  // namespace garmora
