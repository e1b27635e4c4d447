#pragma once
// The people of the store as content (assets/characters/characters.json): the primitive rigs
// the clips key, and the templates of customers, cashiers and pedestrians, each in its own
// colours, with the animator controller each kind plays.
//
//   {"controllers": {"customer": "Customer", "cashier": "Cashier", "cashierFast": "CashierFast",
//                    "pedestrian": "Pedestrian", "tourist": "Tourist"},
//    "rigs": [{"name": "female", "gender": "Female", "height": 1.68, "radius": 0.28,
//              "nodes": [{"name": "Hips", "position": [0, 0.95, 0], "parts": [...], "children": [...]}],
//              "props": [{"name": "Glasses", "parent": "Head", "position": [...], "parts": [...]}]}],
//    "customers": [{"name": "CustomerF1", "customerIndex": 0, "gender": "Female",
//                   "colors": {"skin": "#e8b896", "hair": "#4a2c1a", "top": "#c8426e", ...}}],
//    "cashiers": [{"name": "CashierF1", "cashierIndex": 0, "gender": "Female", "colors": {...},
//                  "rewardedColors": {...}}],
//    "pedestrians": [{"name": "PedestrianM1", "gender": "Male", "colors": {...}}],
//    "tourists": [{"name": "TouristF1", "gender": "Female", "colors": {...}}]}
//
// A part is a primitive ("box", "cylinder", "sphere", "capsule") placed in its node with
// "position", "rotation" (degrees), "scale" and a "color": a colour slot the template fills
// ("skin", "hair", "top", "bottom", "shoes", "accent", "eyes") or a literal "#RRGGBB". A prop
// hangs from a rig node ("parent") and is hidden unless "shown". Each gender has one rig; a prop
// a kind uses must be in its rig. Every fault is collected as
// "file: JSON path: message", including each controller of a kind that is missing, has states
// its entry never reaches, or keys a node the kind's rigs lack.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/persist/JsonRecord.h"
#include "engine/render/Mesh.h"
#include "store_operation/customers/Gender.h"

namespace eng::anim {
class ControllerLibrary;
}

namespace garmora {

struct RigPart {
    eng::PrimitiveShape shape = eng::PrimitiveShape::Box;
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};  // degrees
    eng::Vec3 scale{1.f};
    std::string color;        // a slot name or "#RRGGBB"
};

struct RigNode {
    std::string name;
    std::string parent;       // props: the rig node they hang from
    bool shown = false;       // props: worn from the start (else hidden until shown)
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};  // degrees
    std::vector<RigPart> parts;
    std::vector<RigNode> children;
};

struct Rig {
    std::string name;
    Gender gender = Gender::Female;
    float height = 1.7f;  // the collider's and the agent's height
    float radius = 0.28f;
    std::vector<RigNode> nodes;
    std::vector<RigNode> props;  // hidden until shown, by name

    // Every node name of the body, depth first.
    std::vector<std::string> NodeNames() const;
    const RigNode* Prop(const std::string& name) const;
};

enum class CharacterKind { Customer, Cashier, Pedestrian, Tourist };
const char* CharacterKindName(CharacterKind k);

struct CharacterTemplate {
    std::string name;
    CharacterKind kind = CharacterKind::Customer;
    int index = 0;  // customerIndex or cashierIndex
    Gender gender = Gender::Female;
    std::map<std::string, eng::Vec4> colors;
    std::map<std::string, eng::Vec4> rewardedColors;  // cashiers: the rewarded cashier's skin
    std::vector<std::string> names;                   // cashiers: display names, taken in turn
    // Customers: the textures of their happy and angry expression bubbles.
    std::vector<std::string> happyExpressions, angryExpressions;
};

struct CharacterTable {
    std::vector<Rig> rigs;
    std::vector<CharacterTemplate> templates;  // customers, cashiers, pedestrians, then tourists
    std::string customerController, cashierController, cashierFastController, pedestrianController, touristController;

    const Rig* RigFor(Gender g) const;
    const CharacterTemplate* Find(const std::string& name) const;
    std::vector<const CharacterTemplate*> OfKind(CharacterKind k) const;
    // The props each kind carries.
    static const std::vector<std::string>& PropsOf(CharacterKind k);
    // The tourist props: a tourist figure carries one, and so does a sale shopper when its rig
    // has them.
    static const std::vector<std::string>& TouristProps();
};

struct CharacterTableLoad {
    CharacterTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Reads assetsDir/characters/characters.json and checks it against the controllers.
CharacterTableLoad LoadCharacterTable(const std::filesystem::path& assetsDir, const eng::anim::ControllerLibrary& controllers);
// Every fault of the people's content: the clips and controllers of assetsDir/anim, then the
// character table checked against them.
std::vector<std::string> CharacterContentErrors(const std::filesystem::path& assetsDir);
// The table read against the clips and controllers of assetsDir/anim, with all their faults.
CharacterTableLoad LoadCharacterContent(const std::filesystem::path& assetsDir);
CharacterTableLoad LoadCharacterTableDocument(const std::string& text, const std::string& file,
                                              const eng::anim::ControllerLibrary& controllers);
// One node of primitive parts ("name", "position", "rotation", "parts", "children") read as the
// rigs' nodes are, for models of other tables; its faults are added to errors under path.
RigNode ReadRigNode(const eng::json::Json& j, const std::string& file, const std::string& path,
                    std::vector<std::string>& errors);

}  // namespace garmora
