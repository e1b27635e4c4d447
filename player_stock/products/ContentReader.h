/*
 * Each reader checks a JSON value's type and range before converting it. Most look the value up by
 * key through Member, while Color takes the value itself and Parse the whole text. False covers
 * both an absent member and a rejected one, so a caller that must tell them apart cannot use the
 * return value alone. Vec3 is built on Floats and Shape on String, so they share the same checks
 * and messages.
 */
#pragma once
// The typed readers the stock tables share (box layouts, product looks, racks): numbers, vectors,
// sizes, colours and primitive shapes, each reporting its JSON path on a bad value.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/persist/TableReader.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"

namespace garmora {

class ContentReader : public eng::json::TableReader {
public:
    using eng::json::TableReader::TableReader;
    using Json = eng::json::Json;

    // The array must hold exactly n elements and out must have room for n. Elements are stored as
    // they pass, so a bad third element leaves out[0] and out[1] already overwritten; Vec3 shields
    // its callers from that with a local array.
    bool Floats(const Json& o, const std::string& path, std::string_view key, bool required, int n, float* out,
                bool positive) {
        const Json* v = Member(o, path, key, required);
        if (!v) return false;
        const std::string p = Sub(path, key);
        const char* what = positive ? "numbers above 0" : "numbers";
        if (!v->is_array() || static_cast<int>(v->size()) != n) {
            Error(p, "must be " + std::to_string(n) + " " + what);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const Json& e = (*v)[static_cast<std::size_t>(i)];
            // Both bounds are exclusive, so 1e6 itself is refused, and with positive set 0 is
            // refused too.
            const bool ok = e.is_number() && e.get<double>() > -1e6 && e.get<double>() < 1e6 &&
                            (!positive || e.get<double>() > 0);
            if (!ok) {
                Error(At(p, static_cast<std::size_t>(i)), std::string("must be one of ") + what);
                return false;
            }
            out[i] = e.get<float>();
        }
        return true;
    }
    // One number; positive asks for one above 0.
    bool Float(const Json& o, const std::string& path, std::string_view key, bool required, float& out,
               bool positive = false) {
        const Json* v = Member(o, path, key, required);
        if (!v) return false;
        // The range test is written as a negated "inside" test so that NaN, which fails both
        // comparisons, is refused as well.
        if (!v->is_number() || !(v->get<double>() > -1e6 && v->get<double>() < 1e6) ||
            (positive && v->get<double>() <= 0)) {
            Error(Sub(path, key), positive ? "must be a number above 0" : "must be a number");
            return false;
        }
        out = v->get<float>();
        return true;
    }
    bool Vec3(const Json& o, const std::string& path, std::string_view key, bool required, eng::Vec3& out,
              bool positive = false) {
        float f[3];
        if (!Floats(o, path, key, required, 3, f, positive)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    // Both lo and hi are allowed values. The type test comes first, so a number not held as an
    // integer is refused rather than rounded.
    bool Int(const Json& o, const std::string& path, std::string_view key, bool required, int lo, int hi, int& out) {
        const Json* v = Member(o, path, key, required);
        if (!v) return false;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Error(Sub(path, key), "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return false;
        }
        out = v->get<int>();
        return true;
    }
    // An empty text is refused like a wrong type, so true means out is not empty.
    bool String(const Json& o, const std::string& path, std::string_view key, bool required, std::string& out) {
        const Json* v = Member(o, path, key, required);
        if (!v) return false;
        if (!v->is_string() || v->get<std::string>().empty()) {
            Error(Sub(path, key), "must be a text");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }
    // The caller does the lookup and passes the full path, which lets this serve array elements as
    // well as members.
    bool Color(const Json& v, const std::string& path, eng::Vec4& out) {
        eng::ui::Color c;
        if (!v.is_string() || !eng::ui::ParseColor(v.get<std::string>(), c)) {
            Error(path, "must be a colour (#RRGGBB, #RRGGBBAA or a name)");
            return false;
        }
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    // Tries each enum value from 0 to kPrimitiveShapeCount - 1 against its name, so the values
    // must stay contiguous from 0. The match is exact, including case.
    bool Shape(const Json& o, const std::string& path, eng::PrimitiveShape& out) {
        std::string s;
        if (!String(o, path, "shape", true, s)) return false;
        for (int i = 0; i < eng::kPrimitiveShapeCount; ++i)
            if (s == eng::PrimitiveShapeName(static_cast<eng::PrimitiveShape>(i))) {
                out = static_cast<eng::PrimitiveShape>(i);
                return true;
            }
        Error(Sub(path, "shape"), "unknown shape " + Quoted(s));
        return false;
    }
    // Parses the document; null (with an error) when it is not a JSON object.
    bool Parse(const std::string& text, Json& doc) {
        return ParseObject(text, doc);
    }
};

}  // namespace garmora
