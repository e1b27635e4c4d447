#pragma once
// Components a content file attaches to its objects by kind, as a scene file carries them: a
// canvas element or a layout object lists them in "behaviours":
//
//   "behaviours": [ { "kind": "OffAfterTime", "offTime": 2 } ]
//
// The engine knows no kinds: the game registers each kind with a reader that checks the kind's
// fields (every fault an error "file: path: message" of the loader reading the file) and returns
// the step that adds the component with those fields. Loaders read the list when they read the
// file, so a bad kind or field stops the start with the file's other errors; builders attach the
// read behaviours once the whole tree of the file is built, so a field may name another object of
// it.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "engine/persist/TableReader.h"

namespace eng {

class GameObject;

// The fields of one behaviour entry, read with their faults reported at their paths.
class BehaviourFields {
public:
    BehaviourFields(const json::Json& entry, std::string path, json::TableReader& reader)
        : entry_(entry), path_(std::move(path)), reader_(reader) {}

    // Reports every field that is not "kind" nor one of these.
    void Only(std::initializer_list<std::string_view> keys);
    float Number(std::string_view key, float fallback);
    int Int(std::string_view key, int fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string Text(std::string_view key, std::string fallback = {});
    std::vector<std::string> Texts(std::string_view key);  // a list of texts; empty when absent
    bool Has(std::string_view key) const { return entry_.contains(std::string(key)); }
    void Error(std::string_view key, const std::string& message);

private:
    const json::Json* Field(std::string_view key) const;
    template <class T>
    T Typed(std::string_view key, T fallback, bool (json::Json::*is)() const noexcept, const char* what);
    const json::Json& entry_;
    std::string path_;
    json::TableReader& reader_;
};

// Adds a behaviour's component to an object.
using BehaviourAttach = std::function<void(GameObject&)>;
// Checks a kind's fields and returns its attach step.
using BehaviourReader = std::function<BehaviourAttach(BehaviourFields&)>;

struct BehaviourSpec {
    std::string kind;
    BehaviourAttach attach;
};

// Registers a kind (a later registration of the same kind replaces it).
void RegisterBehaviour(std::string kind, BehaviourReader read);
bool IsBehaviourRegistered(std::string_view kind);

// Reads the "behaviours" member of an entry at path, if it has one.
std::vector<BehaviourSpec> ReadBehaviours(const json::Json& entry, const std::string& path, json::TableReader& reader);

void AttachBehaviours(GameObject& go, const std::vector<BehaviourSpec>& behaviours);

// The object a behaviour field names: a name path below the object, else below each of its
// ancestors in turn (a sibling, a cousin), else null.
GameObject* FindNear(const GameObject& from, const std::string& path);

}  // namespace eng
