/*
 * Keeps a registry of behaviour kinds and turns the JSON entries of a content file into steps that
 * add components. ReadBehaviours checks each entry's shape, looks up its kind and lends the
 * registered reader a BehaviourFields view of the entry; AttachBehaviours runs the resulting steps
 * later on a built object. Kinds must be registered before a file is read. A fault is reported and
 * reading goes on, so one pass gathers the errors of the whole list.
 */
#include "engine/core/Behaviours.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

using json::Json;
using json::TableReader;

// A function-local static is built on first use, so a kind may be registered from another file's
// static initialiser whatever the order. The transparent std::less<> lets a string_view be looked
// up directly.
std::map<std::string, BehaviourReader, std::less<>>& Kinds() {
    static std::map<std::string, BehaviourReader, std::less<>> kinds;
    return kinds;
}

std::string KindList() {
    std::string out;
    for (const auto& [name, read] : Kinds()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

const Json* BehaviourFields::Field(std::string_view key) const {
    auto it = entry_.find(std::string(key));
    return it == entry_.end() ? nullptr : &*it;
}

void BehaviourFields::Error(std::string_view key, const std::string& message) {
    reader_.Error(TableReader::Sub(path_, key), message);
}

void BehaviourFields::Only(std::initializer_list<std::string_view> keys) {
    for (auto it = entry_.begin(); it != entry_.end(); ++it) {
        bool known = it.key() == "kind";
        for (std::string_view k : keys) known = known || it.key() == k;
        if (!known) reader_.Error(path_, "unknown field " + TableReader::Quoted(it.key()));
    }
}

// A field of one JSON type: the fallback when it is absent, and an error when it is of another.
template <class T>
T BehaviourFields::Typed(std::string_view key, T fallback, bool (Json::*is)() const noexcept, const char* what) {
    const Json* v = Field(key);
    if (!v) return fallback;
    if (!((*v).*is)()) {
        Error(key, std::string("expected ") + what);
        return fallback;
    }
    return v->get<T>();
}

float BehaviourFields::Number(std::string_view key, float fallback) {
    return Typed(key, fallback, &Json::is_number, "a number");
}
// The check looks at how the number was written: 2 passes, while 2.0 is an error and gives the
// fallback.
int BehaviourFields::Int(std::string_view key, int fallback) {
    return Typed(key, fallback, &Json::is_number_integer, "a whole number");
}
bool BehaviourFields::Bool(std::string_view key, bool fallback) {
    return Typed(key, fallback, &Json::is_boolean, "true or false");
}
std::string BehaviourFields::Text(std::string_view key, std::string fallback) {
    return Typed(key, std::move(fallback), &Json::is_string, "a text");
}

std::vector<std::string> BehaviourFields::Texts(std::string_view key) {
    std::vector<std::string> out;
    const Json* v = Field(key);
    if (!v) return out;
    if (!v->is_array()) {
        Error(key, "expected a list of texts");
        return out;
    }
    // A wrong item is reported with its index and left out, so a text, a number and a text give
    // two results and later positions shift down.
    for (std::size_t i = 0; i < v->size(); ++i) {
        if ((*v)[i].is_string())
            out.push_back((*v)[i].get<std::string>());
        else
            reader_.Error(TableReader::At(TableReader::Sub(path_, key), i), "expected a text");
    }
    return out;
}

void RegisterBehaviour(std::string kind, BehaviourReader read) { Kinds()[std::move(kind)] = std::move(read); }

bool IsBehaviourRegistered(std::string_view kind) { return Kinds().find(kind) != Kinds().end(); }

std::vector<BehaviourSpec> ReadBehaviours(const Json& entry, const std::string& path, TableReader& reader) {
    std::vector<BehaviourSpec> out;
    auto it = entry.find("behaviours");
    if (it == entry.end()) return out;
    const std::string listPath = TableReader::Sub(path, "behaviours");
    if (!it->is_array()) {
        reader.Error(listPath, "expected a list of behaviours");
        return out;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& b = (*it)[i];
        const std::string at = TableReader::At(listPath, i);
        if (!b.is_object()) {
            reader.Error(at, "expected a behaviour (an object with a \"kind\")");
            continue;
        }
        auto k = b.find("kind");
        if (k == b.end() || !k->is_string()) {
            reader.Error(TableReader::Sub(at, "kind"), k == b.end() ? "missing" : "expected a text");
            continue;
        }
        const std::string kind = k->get<std::string>();
        auto known = Kinds().find(kind);
        if (known == Kinds().end()) {
            reader.Error(TableReader::Sub(at, "kind"), "unknown behaviour " + TableReader::Quoted(kind) + " (" + KindList() + ")");
            continue;
        }
        // fields only borrows the entry and the reader and dies with this iteration, so an attach
        // step must capture the values it read, not fields itself. The spec is kept even if the
        // reader reported field errors.
        BehaviourFields fields(b, at, reader);
        out.push_back({kind, known->second(fields)});
    }
    return out;
}

void AttachBehaviours(GameObject& go, const std::vector<BehaviourSpec>& behaviours) {
    for (const BehaviourSpec& b : behaviours)
        if (b.attach) b.attach(go);
}

// The nearest match wins: from C in A/B/C the path is tried under C, then B, then A. A separate
// root object is out of reach, as the climb ends at A.
GameObject* FindNear(const GameObject& from, const std::string& path) {
    if (path.empty()) return nullptr;
    for (const Transform* at = from.transform(); at; at = at->parent())
        if (Transform* t = at->Find(path)) return t->gameObject();
    return nullptr;
}

}  // namespace eng
