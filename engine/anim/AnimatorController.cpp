/*
 * Reads animator controllers from JSON into lists linked by index, and answers questions about
 * them. LoadFolder parses each file and hands it to LoadDocument, which drives a ControllerReader
 * through parameters, states and transitions in that order, because later sections turn names into
 * indices of earlier lists. Problems are gathered in the library's error list, and a document that
 * adds one is not stored. Finished controllers are shared as const objects; the reachability and
 * node queries walk them without changing them.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/ClipLibrary.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace eng::anim {
namespace {

using json::Json;
using json::TableReader;

// Builds one controller from one document. The reading methods report a problem with its JSON path
// and carry on with defaults, so one pass can list many mistakes; LoadDocument throws the flawed
// result away afterwards.
struct ControllerReader : TableReader {
    ControllerReader(std::string_view file, std::vector<std::string>& errors, const ClipLibrary& clips)
        : TableReader(file, errors), clips_(clips) {}

    AnimatorController c;
    // Held by reference, so the clip library has to outlive the reader.
    const ClipLibrary& clips_;

    // An absent, non-text or empty value gives an empty string, so callers need only one test.
    std::string Text(const Json& obj, const std::string& path, const char* key, bool required = true) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Error(Sub(path, key), "must be a non-empty text");
            return {};
        }
        return v->get<std::string>();
    }

    // An empty result covers both an absent key and a bad value, which lets callers keep the
    // field's default.
    std::optional<float> Number(const Json& obj, const std::string& path, const char* key) {
        const Json* v = Member(obj, path, key, false);
        if (!v) return std::nullopt;
        // The type test comes first because get<double> throws on a value such as text.
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Error(Sub(path, key), "must be a number, not " + v->dump());
            return std::nullopt;
        }
        return v->get<float>();
    }

    // Entries are only appended, so an index handed out by Parameter stays valid. Of two equal
    // names the first is kept.
    void Parameters(const Json& list, const std::string& path) {
        if (!list.is_array()) return Error(path, "must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = At(path, i);
            const Json& p = list[i];
            if (!p.is_object()) {
                Error(at, "must be an object");
                continue;
            }
            OnlyKeys(p, at, {"name", "type", "default"});
            ParameterDef d;
            d.name = Text(p, at, "name");
            const std::string type = Text(p, at, "type");
            static const std::map<std::string, ParameterType> kTypes{{"float", ParameterType::Float},
                                                                    {"int", ParameterType::Int},
                                                                    {"bool", ParameterType::Bool},
                                                                    {"trigger", ParameterType::Trigger}};
            // An unknown type leaves d.type at Float, so a default is then checked as a number.
            if (auto it = kTypes.find(type); it != kTypes.end())
                d.type = it->second;
            else if (!type.empty())
                Error(Sub(at, "type"), "unknown type \"" + type + "\" (float, int, bool or trigger)");
            // Defaults are stored as float whatever the type: true becomes 1, an int's 3 becomes
            // 3.0. The integer test precedes the number test, so 2.5 for an int gets the
            // whole-number message.
            if (const Json* v = Member(p, at, "default", false)) {
                if (d.type == ParameterType::Bool || d.type == ParameterType::Trigger) {
                    if (v->is_boolean())
                        d.defaultValue = v->get<bool>() ? 1.f : 0.f;
                    else
                        Error(Sub(at, "default"), "must be true or false");
                } else if (d.type == ParameterType::Int && !v->is_number_integer()) {
                    Error(Sub(at, "default"), "must be a whole number");
                } else if (!v->is_number()) {
                    Error(Sub(at, "default"), "must be a number");
                } else {
                    d.defaultValue = v->get<float>();
                }
            }
            // A nameless entry is dropped only after its other keys were checked, so mistakes in
            // them are still listed.
            if (d.name.empty()) continue;
            if (c.ParameterIndex(d.name) >= 0) {
                Error(Sub(at, "name"), "parameter \"" + d.name + "\" is already defined");
                continue;
            }
            c.parameters.push_back(d);
        }
    }

    int Parameter(const std::string& name, const std::string& path) {
        const int i = c.ParameterIndex(name);
        if (i < 0) Error(path, "no parameter \"" + name + "\"");
        return i;
    }

    // A string gives a leaf with its clip set; an object gives a blend, whose children are read by
    // recursion. The path grows with each level, so a message points at the exact nested entry.
    Motion ReadMotion(const Json& j, const std::string& path) {
        Motion m;
        if (j.is_string()) {
            m.clip = j.get<std::string>();
            // Kept after loading so that CheckNodes can say where the clip was named.
            m.path = path;
            m.resolved = clips_.Shared(m.clip);
            if (!m.resolved) Error(path, "no clip \"" + m.clip + "\"");
            return m;
        }
        if (!j.is_object()) {
            Error(path, "must be a clip name or a blend");
            return m;
        }
        OnlyKeys(j, path, {"parameter", "motions"});
        const std::string param = Text(j, path, "parameter");
        if (!param.empty()) {
            m.parameter = Parameter(param, Sub(path, "parameter"));
            // Resetting the index to -1 makes isBlend false, so a parameter of the wrong type
            // cannot drive the blend.
            if (m.parameter >= 0 && c.parameters[m.parameter].type != ParameterType::Float) {
                Error(Sub(path, "parameter"), "blends by a float parameter, not \"" + param + "\"");
                m.parameter = -1;
            }
        }
        const Json* motions = Member(j, path, "motions");
        if (!motions) return m;
        if (!motions->is_array() || motions->empty()) {
            Error(Sub(path, "motions"), "must be a list of [threshold, motion]");
            return m;
        }
        for (std::size_t i = 0; i < motions->size(); ++i) {
            const std::string at = At(Sub(path, "motions"), i);
            const Json& e = (*motions)[i];
            if (!e.is_array() || e.size() != 2 || !e[0].is_number()) {
                Error(at, "must be [threshold, motion]");
                continue;
            }
            const float threshold = e[0].get<float>();
            // Compared with the last accepted child, and equal values fail too: 1, 2, 2 reports
            // the third entry. The child is still read, so errors inside it are listed as well.
            if (!m.children.empty() && threshold <= m.children.back().first) Error(At(at, 0), "thresholds must rise");
            m.children.emplace_back(threshold, ReadMotion(e[1], At(at, 1)));
        }
        // Without a parameter nothing can choose between the children. They are dropped last, once
        // their own errors have been reported.
        if (m.parameter < 0) m.children.clear();
        return m;
    }

    // States are appended in document order, so the first gets index 0, which is also the default
    // entry.
    void States(const Json& list, const std::string& path) {
        if (!list.is_array() || list.empty()) return Error(path, "must be a list of states");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = At(path, i);
            const Json& s = list[i];
            if (!s.is_object()) {
                Error(at, "must be an object");
                continue;
            }
            OnlyKeys(s, at, {"name", "clip", "blend", "speed"});
            StateDef d;
            d.name = Text(s, at, "name");
            const Json* clip = Member(s, at, "clip", false);
            const Json* blend = Member(s, at, "blend", false);
            // Exactly one of the two keys is needed. The JSON type is tested before ReadMotion,
            // which takes both forms and would read an object under "clip" as a blend. The comma
            // expressions report the mistake and yield an empty motion.
            if (clip && blend)
                Error(at, "plays a \"clip\" or a \"blend\", not both");
            else if (clip)
                d.motion = clip->is_string() ? ReadMotion(*clip, Sub(at, "clip"))
                                             : (Error(Sub(at, "clip"), "must be a clip name"), Motion{});
            else if (blend)
                d.motion = blend->is_object() ? ReadMotion(*blend, Sub(at, "blend"))
                                              : (Error(Sub(at, "blend"), "must be a blend"), Motion{});
            else
                Error(at, "plays nothing (give \"clip\" or \"blend\")");
            // No range is imposed: zero and negative speeds pass.
            if (auto sp = Number(s, at, "speed")) d.speed = *sp;
            if (d.name.empty()) continue;
            if (c.StateIndex(d.name) >= 0) {
                Error(Sub(at, "name"), "state \"" + d.name + "\" is already defined");
                continue;
            }
            c.states.push_back(std::move(d));
        }
    }

    // Returns -1 for an unknown name. An empty name adds no message, since that is what Text
    // returns for a value it rejected.
    int State(const std::string& name, const std::string& path) {
        const int i = c.StateIndex(name);
        if (i < 0 && !name.empty()) Error(path, "no state \"" + name + "\"");
        return i;
    }

    // After an early failure the partly filled condition is still returned and appended by
    // Transitions; the recorded error is what keeps the controller from being stored.
    ConditionDef Condition(const Json& j, const std::string& path) {
        ConditionDef d;
        if (!j.is_object()) {
            Error(path, "must be an object");
            return d;
        }
        OnlyKeys(j, path, {"parameter", "is", "value"});
        const std::string name = Text(j, path, "parameter");
        if (name.empty()) return d;
        d.parameter = Parameter(name, Sub(path, "parameter"));
        // Must leave before the next line, which would otherwise use -1 as an index.
        if (d.parameter < 0) return d;
        const ParameterType type = c.parameters[d.parameter].type;
        const Json* is = Member(j, path, "is", false);
        const Json* value = Member(j, path, "value", false);
        if (type == ParameterType::Trigger || type == ParameterType::Bool) {
            if (is) Error(Sub(path, "is"), "a " + std::string(ParameterTypeName(type)) + " takes no \"is\"");
            if (value && (type == ParameterType::Trigger || !value->is_boolean()))
                Error(Sub(path, "value"), type == ParameterType::Trigger ? "a trigger takes no \"value\"" : "must be true or false");
            // Only an explicit false selects IfNotSet; a bool with true or no value, and a trigger
            // without a value, select IfSet.
            d.op = (value && value->is_boolean() && !value->get<bool>()) ? ConditionOp::IfNotSet : ConditionOp::IfSet;
            return d;
        }
        // A missing or non-text "is" becomes an empty string, which kOps lacks, so the check below
        // reports it just like an unknown operator.
        const std::string op = is && is->is_string() ? is->get<std::string>() : "";
        static const std::map<std::string, ConditionOp> kOps{
            {"==", ConditionOp::Equals}, {"!=", ConditionOp::NotEqual}, {">", ConditionOp::Greater}, {"<", ConditionOp::Less}};
        auto it = kOps.find(op);
        // The end test comes first because it->second may not be read through the end iterator.
        // Floats are held to ">" and "<", as the other two would need an exact match.
        if (it == kOps.end() || (type == ParameterType::Float && (it->second == ConditionOp::Equals || it->second == ConditionOp::NotEqual))) {
            Error(Sub(path, "is"), type == ParameterType::Float ? "must be \">\" or \"<\" for a float"
                                                                 : "must be \"==\", \"!=\", \">\" or \"<\"");
            return d;
        }
        d.op = it->second;
        if (!value || !value->is_number() || (type == ParameterType::Int && !value->is_number_integer()))
            Error(Sub(path, "value"), type == ParameterType::Int ? "must be a whole number" : "must be a number");
        else
            d.value = value->get<float>();
        return d;
    }

    void Transitions(const Json& list, const std::string& path) {
        if (!list.is_array()) return Error(path, "must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = At(path, i);
            const Json& t = list[i];
            if (!t.is_object()) {
                Error(at, "must be an object");
                continue;
            }
            OnlyKeys(t, at, {"from", "to", "conditions", "duration", "exitTime"});
            TransitionDef d;
            const std::string from = Text(t, at, "from");
            // -1 stands for any state but is also State's answer for an unknown name, so the text
            // of from is kept to tell the two apart below.
            d.from = from == "*" ? -1 : State(from, Sub(at, "from"));
            d.to = State(Text(t, at, "to"), Sub(at, "to"));
            if (const Json* conds = Member(t, at, "conditions", false)) {
                if (!conds->is_array())
                    Error(Sub(at, "conditions"), "must be a list");
                else
                    for (std::size_t k = 0; k < conds->size(); ++k)
                        d.conditions.push_back(Condition((*conds)[k], At(Sub(at, "conditions"), k)));
            }
            if (auto dur = Number(t, at, "duration")) {
                if (*dur < 0) Error(Sub(at, "duration"), "must be 0 or more");
                d.duration = std::max(0.f, *dur);
            }
            // Zero is a valid exit time and differs from none: with "exitTime": 0 and no
            // conditions the transition passes the check below, which tests presence, not value.
            if (auto e = Number(t, at, "exitTime")) {
                if (*e < 0) Error(Sub(at, "exitTime"), "must be 0 or more");
                d.exitTime = *e;
            }
            if (d.conditions.empty() && !d.exitTime) Error(at, "has neither conditions nor an exit time");
            // Stored, a failed lookup would read as a transition from any state. Together with the
            // next test this keeps every stored target a valid index, which UnreachableStates
            // relies on.
            if (d.from == -1 && from != "*") continue;
            if (d.to < 0) continue;
            c.transitions.push_back(std::move(d));
        }
    }
};

// A clip has no children and a blend has no resolved clip, so one function serves both. The linear
// search keeps first-met order, which a sorted set would lose.
void CollectNodes(const Motion& m, std::vector<std::string>& out) {
    if (m.resolved)
        for (auto& t : m.resolved->tracks)
            if (std::find(out.begin(), out.end(), t.node) == out.end()) out.push_back(t.node);
    for (auto& [th, child] : m.children) CollectNodes(child, out);
}

// The reported set is shared by the whole walk over a controller, so a node missing for several
// clips gives one message, at the first motion that keys it.
void CheckNodes(const Motion& m, const AnimatorController& c, const std::vector<std::string>& rig,
                const std::string& rigName, std::set<std::string>& reported, std::vector<std::string>& errors) {
    if (m.resolved)
        for (auto& t : m.resolved->tracks) {
            // An empty name is the playing object itself, so it needs no match in the rig.
            if (t.node.empty() || std::find(rig.begin(), rig.end(), t.node) != rig.end()) continue;
            if (!reported.insert(t.node).second) continue;
            errors.push_back(c.file + ": " + m.path + ": clip \"" + m.clip + "\" keys node \"" + t.node + "\", which rig \"" +
                             rigName + "\" lacks");
        }
    for (auto& [th, child] : m.children) CheckNodes(child, c, rig, rigName, reported, errors);
}

}  // namespace

const char* ParameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Exact, linear search; -1 means absent, which the reader's duplicate checks and lookups rely on.
int AnimatorController::ParameterIndex(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// States are visited in index order, so earlier states come first in the result. The empty name
// can appear in it.
std::vector<std::string> AnimatorController::KeyedNodes() const {
    std::vector<std::string> out;
    for (auto& s : states) CollectNodes(s.motion, out);
    return out;
}

// Searches the transition graph from the entry. Conditions are ignored, so a state counts as
// reached even if its transition never fires. With entry 0 and transitions 0 to 1, any to 2 and 3
// to 1, only state 3 is listed.
std::vector<std::string> AnimatorController::UnreachableStates() const {
    std::vector<bool> seen(states.size(), false);
    if (states.empty()) return {};
    std::vector<int> todo{entry};
    seen[entry] = true;
    // Any-state transitions can be taken from the entry too, so their targets are starting points
    // of the search.
    for (auto& t : transitions)
        if (t.from < 0 && !seen[t.to]) {
            seen[t.to] = true;
            todo.push_back(t.to);
        }
    // States are marked when pushed, so each enters the list at most once and a cycle such as 0 to
    // 1 to 0 ends.
    while (!todo.empty()) {
        const int s = todo.back();
        todo.pop_back();
        for (auto& t : transitions)
            if (t.from == s && !seen[t.to]) {
                seen[t.to] = true;
                todo.push_back(t.to);
            }
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!seen[i]) out.push_back(states[i].name);
    return out;
}

// A missing folder adds no error. Repeated calls add to the controllers and errors already held.
void ControllerLibrary::LoadFolder(const std::filesystem::path& folder, const ClipLibrary& clips) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the outcome repeatable: when two files
    // define one name, the first in path order is kept and the later one is reported.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        auto text = ReadTextFile(file);
        if (!text) {
            errors_.push_back(file.string() + ": cannot be read");
            continue;
        }
        // Read within the content limits, as every content table is.
        Json doc;
        if (std::string why; !json::Parse(*text, doc, &why, json::kContentLimits)) {
            errors_.push_back(file.string() + ": " + why);
            continue;
        }
        // An exception becomes an error of that one file, and the loop goes on with the next.
        try {
            LoadDocument(doc, file.string(), clips);
        } catch (const std::exception& e) {
            errors_.push_back(file.string() + ": " + e.what());
        }
    }
}

void ControllerLibrary::LoadDocument(const json::Json& doc, const std::string& file, const ClipLibrary& clips) {
    // The error list is shared by all documents, so the count on entry tells this document's
    // errors from earlier ones.
    const std::size_t before = errors_.size();
    ControllerReader r(file, errors_, clips);
    if (!doc.is_object()) return r.Error("", "must be an object");
    r.OnlyKeys(doc, "", {"name", "entry", "parameters", "states", "transitions"});
    r.c.name = r.Text(doc, "", "name");
    r.c.file = file;
    // Read in order of dependency, whatever the order in the document: blends and conditions look
    // up parameters, transitions look up states.
    if (const Json* p = r.Member(doc, "", "parameters", false)) r.Parameters(*p, "parameters");
    if (const Json* s = r.Member(doc, "", "states")) r.States(*s, "states");
    if (const Json* t = r.Member(doc, "", "transitions", false)) r.Transitions(*t, "transitions");
    const std::string entry = r.Text(doc, "", "entry", false);
    // An unknown entry has been reported when State returns -1; the clamp keeps the index from
    // going negative.
    if (!entry.empty()) r.c.entry = std::max(0, r.State(entry, "entry"));
    if (!r.c.name.empty() && controllers_.count(r.c.name))
        r.Error("name", "controller \"" + r.c.name + "\" is already defined in " + controllers_[r.c.name]->file);
    // All or nothing. A name clash counts as an error too, so a stored controller is never
    // replaced.
    if (errors_.size() != before || r.c.states.empty()) return;
    // Copied first, because r.c is moved from in the next statement and could no longer supply the
    // key.
    const std::string name = r.c.name;
    controllers_[name] = std::make_shared<const AnimatorController>(std::move(r.c));
}

// The caller shares ownership, so the controller lives on even if the library is destroyed.
std::shared_ptr<const AnimatorController> ControllerLibrary::Find(const std::string& name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

// The map is ordered by key, so the names come out sorted.
std::vector<std::string> ControllerLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : controllers_) out.push_back(n);
    return out;
}

std::vector<std::string> MissingRigNodes(const AnimatorController& controller, const std::vector<std::string>& rigNodes,
                                         const std::string& rigName) {
    std::vector<std::string> errors;
    std::set<std::string> reported;
    for (std::size_t i = 0; i < controller.states.size(); ++i)
        CheckNodes(controller.states[i].motion, controller, rigNodes, rigName, reported, errors);
    return errors;
}

}  // namespace eng::anim
