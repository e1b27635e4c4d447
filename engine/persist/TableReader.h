#pragma once
// The shared walk of a content table: every error is collected as "file: path: message", with
// the JSON path of the value at fault, so that a loader can report all of them in one pass.
// Loaders derive from it and add the typed readers their table needs.
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace eng::json {

class TableReader {
public:
    TableReader(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    void Error(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + message);
    }

    // Parses the document into doc; reports "not valid JSON: ..." or, unless it is an object,
    // "must be an object" followed by shape (say, ` with "objects"`). False on either error.
    bool ParseObject(std::string_view text, Json& doc, std::string_view shape = {}) {
        // Content tables are read with the content limits: no document deeper or larger than a
        // table can sensibly be reaches the recursive parser.
        if (std::string why; !Parse(text, doc, &why, kContentLimits)) {
            Error("", "not valid JSON: " + why);
            return false;
        }
        if (!doc.is_object()) {
            Error("", "must be an object" + std::string(shape));
            return false;
        }
        return true;
    }

    // Reports every key of the object that is not one of the allowed ones.
    void OnlyKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (auto a : allowed) known = known || it.key() == a;
            if (!known) Error(path, "unknown field " + Quoted(it.key()));
        }
    }

    // The member's value, or null (with an error when it is required) when it is missing.
    const Json* Member(const Json& object, const std::string& path, std::string_view key, bool required = true) {
        auto it = object.find(std::string(key));
        if (it == object.end()) {
            if (required) Error(path, "missing field " + Quoted(key));
            return nullptr;
        }
        return &*it;
    }

    // A required, non-empty text member; empty (with an error) when it is missing or not one.
    std::string Text(const Json& object, const std::string& path, std::string_view key) {
        const Json* v = Member(object, path, key);
        if (!v) return {};
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Error(Sub(path, key), "must be a non-empty text, not " + v->dump());
            return {};
        }
        return v->get<std::string>();
    }

    // Tables whose errors name JSON pointers ("/a/b"): a member's pointer, and an object member
    // (null, with an error when it is not an object, or missing).
    static std::string Pointer(const std::string& at, std::string_view key) { return at + "/" + std::string(key); }
    const Json* ObjectMember(const Json& parent, const std::string& at, std::string_view key) {
        const Json* v = Member(parent, at, key);
        if (v && !v->is_object()) {
            Error(Pointer(at, key), "must be an object");
            return nullptr;
        }
        return v;
    }
    // A required, non-empty list member of objects: each object with its pointer and position is
    // handed to `each`; a list that is missing, empty or not a list, and an entry that is not an
    // object, are errors ("must be a non-empty list of <what>").
    template <class Each>
    void ObjectList(const Json& parent, const std::string& at, std::string_view key, std::string_view what, Each&& each) {
        const Json* list = Member(parent, at, key);
        const std::string p = Pointer(at, key);
        if (!list) return;
        if (!list->is_array() || list->empty()) {
            Error(p, "must be a non-empty list of " + std::string(what));
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            const std::string op = p + "/" + std::to_string(i);
            if (!o.is_object())
                Error(op, "must be an object");
            else
                each(o, op, i);
        }
    }
    static std::string Sub(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string At(std::string_view list, std::size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }
    static std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

    std::vector<std::string>& errors() { return errors_; }

protected:
    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace eng::json
