#pragma once
// An animator controller: named parameters, states that play a clip or a blend of clips by a
// float parameter (blends nest), and transitions between states on parameter conditions,
// cross-fading over a duration. Read from the content's anim/controllers folder, one per file:
//
//   {"name": "Customer", "entry": "Idle",
//    "parameters": [{"name": "MoveState", "type": "int", "default": 0}, {"name": "Trigger_Pay", "type": "trigger"}],
//    "states": [{"name": "Idle", "clip": "Idle"},
//               {"name": "Wait", "speed": 1, "blend": {"parameter": "WaitState",
//                                                     "motions": [[1, "Wait1"], [2, {"parameter": ..., "motions": ...}]]}}],
//    "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.25,
//                     "conditions": [{"parameter": "MoveState", "is": "==", "value": 1}]},
//                    {"from": "*", "to": "Pay", "conditions": [{"parameter": "Trigger_Pay"}]},
//                    {"from": "Pay", "to": "Idle", "exitTime": 1}]}
//
// Parameter types: "float", "int", "bool", "trigger". A condition on a trigger or a bool holds
// when it is set (a bool may ask for "value": false); on an int "is" is one of "==", "!=", ">",
// "<"; on a float ">" or "<". A transition holds when all its conditions do and, with
// "exitTime", once the state has played that many times its length; one without conditions needs
// an exit time. "from": "*" is any state (never the target itself). "entry" defaults to the first
// state; "speed" to 1; "duration" to 0.25 s.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace eng::anim {

class ClipLibrary;
struct Clip;

enum class ParameterType { Float, Int, Bool, Trigger };
const char* ParameterTypeName(ParameterType t);

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

// A clip, or a blend of motions along one float parameter (thresholds rising).
struct Motion {
    std::string clip;
    std::shared_ptr<const Clip> resolved;  // set when the controller is bound to a clip library
    std::string path;                      // JSON path of the clip's name, for messages
    int parameter = -1;                    // blend: index into the controller's parameters
    std::vector<std::pair<float, Motion>> children;
    bool isBlend() const { return parameter >= 0; }
};

struct StateDef {
    std::string name;
    Motion motion;
    float speed = 1;
};

enum class ConditionOp { IfSet, IfNotSet, Equals, NotEqual, Greater, Less };

struct ConditionDef {
    int parameter = -1;
    ConditionOp op = ConditionOp::IfSet;
    float value = 0;
};

struct TransitionDef {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<ConditionDef> conditions;
    float duration = 0.25f;
    std::optional<float> exitTime;
};

struct AnimatorController {
    std::string name;
    std::string file;  // where it was read from, for messages
    std::vector<ParameterDef> parameters;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    int entry = 0;

    int ParameterIndex(const std::string& name) const;
    int StateIndex(const std::string& name) const;
    // The nodes its clips key, each once, in first-use order.
    std::vector<std::string> KeyedNodes() const;
    // Names of the states no transition chain from the entry reaches.
    std::vector<std::string> UnreachableStates() const;
};

// The controllers of the content, by name, bound to the clips they play.
class ControllerLibrary {
public:
    // Reads every *.json of the folder in name order; clip names are checked against clips.
    void LoadFolder(const std::filesystem::path& folder, const ClipLibrary& clips);
    void LoadDocument(const json::Json& document, const std::string& file, const ClipLibrary& clips);

    std::shared_ptr<const AnimatorController> Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::vector<std::string> errors_;
};

// Each node a controller's clips key that the rig lacks, as "file: JSON path: message" with the
// path of the motion playing that clip; rigName names the rig in the message.
std::vector<std::string> MissingRigNodes(const AnimatorController& controller, const std::vector<std::string>& rigNodes,
                                         const std::string& rigName);

}  // namespace eng::anim
