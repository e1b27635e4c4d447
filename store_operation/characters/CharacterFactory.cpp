/*
 * Builds a character's object tree from the rig for its gender, then adds the components its kind
 * needs. The order matters: nodes come first, since props are hung on nodes found by name, and
 * props come before the controllers, which are handed the props they use. Builder makes the nodes
 * and, when it has a Character, records the colour slot of every part for later repainting.
 * Customers, cashiers and pedestrians share the path mover, while tourists are finished earlier. A
 * missing rig gives null, but a missing prop just leaves a null pointer in the controller.
 */
#include "store_operation/characters/CharacterFactory.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "player_stock/store/GameLayers.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/characters/Character.h"
#include "store_operation/customers/CustomerAnimatorMethods.h"
#include "engine/anim/ClipPlayer.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/lookat/ConditionalLookAt.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/movers/MoveToTarget.h"
#include "store_operation/pedestrians/PedestrianAnimatorController.h"
#include "store_operation/pedestrians/PedestrianController.h"
#include "store_operation/tourists/TouristAnimatorController.h"
#include "store_operation/tourists/TouristPropsManager.h"

namespace garmora {
namespace {

// The state shared by one recursive build. It holds references to the engine and the colours, so
// it must not outlive the call that made it. A null character means that no colour slots are
// recorded.
struct Builder {
    eng::Engine& engine;
    const std::map<std::string, eng::Vec4>& colors;
    Character* character;
    int layer;

    // Tries the text as a slot name first and as a written colour second. Text that is neither
    // gives opaque magenta, which makes a wrong name easy to spot on the model.
    eng::Vec4 ColorOf(const std::string& c) const {
        if (auto it = colors.find(c); it != colors.end()) return it->second;
        eng::ui::Color parsed;
        if (eng::ui::ParseColor(c, parsed)) return {parsed.r, parsed.g, parsed.b, parsed.a};
        return eng::Vec4{1.f, 0.f, 1.f, 1.f};
    }

    // Creates the node, its mesh and then its children, depth first. Position and rotation are
    // local to the parent, and the layer is set on each node separately.
    eng::GameObject* Node(const RigNode& n, eng::Transform* parent) {
        eng::GameObject* go = engine.CreateObject(n.name, parent);
        go->setLayer(layer);
        go->transform()->setLocalPosition(n.position);
        go->transform()->setLocalEulerAngles(n.rotation);
        if (!n.parts.empty()) {
            std::vector<eng::MeshPart> parts;
            std::vector<std::string> slots;
            for (const RigPart& p : n.parts) {
                eng::MeshPart mp;
                mp.shape = p.shape;
                mp.position = p.position;
                mp.rotation = eng::Euler(p.rotation);
                mp.scale = p.scale;
                mp.color = ColorOf(p.color);
                parts.push_back(mp);
                // One entry is pushed for every part, so index i here matches part i of the mesh,
                // as Character::Recolor expects. A written colour such as "#ff0000" gives an empty
                // entry and so stays fixed, while a name such as "skin" is kept and can be
                // repainted.
                slots.push_back(p.color.empty() || p.color[0] == '#' ? std::string() : p.color);
            }
            auto* r = go->AddComponent<eng::MeshRenderer>(eng::Mesh::Composite(n.name, std::move(parts)));
            if (character) character->AddColoredRenderer(r, std::move(slots));
        }
        for (const RigNode& c : n.children) Node(c, go->transform());
        return go;
    }
};

// Searches depth first, starting with the root itself, and returns the first match; with duplicate
// names the earlier branch wins.
eng::GameObject* Find(eng::GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (eng::Transform* c : root->transform()->children())
        if (eng::GameObject* f = Find(c->gameObject(), name)) return f;
    return nullptr;
}

}  // namespace

// For loose nodes that belong to no character. There are no slot colours here, so parts need
// written colours, and a slot name would come out magenta.
eng::GameObject* BuildRigNode(eng::Engine& engine, const RigNode& node, eng::Transform* parent, int layer) {
    static const std::map<std::string, eng::Vec4> kNoSlots;
    Builder b{engine, kNoSlots, nullptr, layer};
    return b.Node(node, parent);
}

eng::GameObject* BuildCharacter(eng::Engine& engine, const CharacterTable& table, const CharacterTemplate& tpl,
                                const eng::Vec3& position, float yawDegrees, const std::string& name, bool active) {
    const Rig* rig = table.RigFor(tpl.gender);
    if (!rig) {
        GM_ERROR("character ", tpl.name, ": no rig for its gender");
        return nullptr;
    }
    // Only cashiers go on the interactable layer; the other kinds use the default one. Builder
    // passes the same layer on to every node and prop.
    const int layer = tpl.kind == CharacterKind::Cashier ? GameLayers::kInteractable : GameLayers::kDefault;
    eng::GameObject* root = engine.CreateObject(name.empty() ? tpl.name : name);
    // Switched off before any child or component is attached, so the whole body is put together
    // under an inactive root.
    if (!active) root->SetActive(false);
    root->setLayer(layer);
    root->transform()->setPosition(position);
    root->transform()->setEulerAngles(eng::Vec3{0, yawDegrees, 0});
    auto* character = root->AddComponent<Character>();
    character->templateName = tpl.name;
    character->kind = tpl.kind;

    Builder b{engine, tpl.colors, character, layer};
    for (const RigNode& n : rig->nodes) b.Node(n, root->transform());
    std::map<std::string, eng::GameObject*> props;
    std::vector<std::string> propNames = CharacterTable::PropsOf(tpl.kind);
    // Customers can carry tourist props too, so those are built in addition to the props of their
    // own kind.
    if (tpl.kind == CharacterKind::Customer)
        propNames.insert(propNames.end(), CharacterTable::TouristProps().begin(), CharacterTable::TouristProps().end());
    for (const std::string& propName : propNames) {
        const RigNode* prop = rig->Prop(propName);
        // The parent is looked up in the tree built so far, so a prop may hang on an earlier prop
        // but not on a later one. A prop the rig does not have, or whose parent is not found, is
        // skipped without a message.
        eng::GameObject* parent = prop ? Find(root, prop->parent) : nullptr;
        if (!prop || !parent) continue;
        eng::GameObject* go = b.Node(*prop, parent->transform());
        go->SetActive(prop->shown);
        props[propName] = go;
    }
    // Gives null for a prop that was not built, so the result must be tested before it is used, as
    // the shopping bag code does.
    auto prop = [&](const std::string& n) -> eng::GameObject* {
        auto it = props.find(n);
        return it == props.end() ? nullptr : it->second;
    };

    auto* agent = root->AddComponent<eng::NavMeshAgent>();
    agent->speed = tpl.kind == CharacterKind::Pedestrian ? 1.4f : 1.25f;
    agent->angularSpeed = 540;
    auto* collider = root->AddComponent<eng::CapsuleCollider>();
    collider->setRadius(rig->radius);
    collider->setHeight(rig->height);
    // Raised by half the height so that the capsule stands on the root's origin: a height of 1.8
    // puts the centre at 0.9 and the capsule spans 0 to 1.8.
    collider->setCenter(eng::Vec3{0, rig->height / 2, 0});

    auto* animator = root->AddComponent<eng::anim::Animator>();
    const std::string& controller = tpl.kind == CharacterKind::Customer  ? table.customerController
                                    : tpl.kind == CharacterKind::Cashier ? table.cashierController
                                    : tpl.kind == CharacterKind::Tourist ? table.touristController
                                                                         : table.pedestrianController;
    animator->SetController(controller);
    animator->SetFloat("Gender", tpl.gender == Gender::Male ? 1.f : 0.f);

    // Customers and tourists carry one tourist prop at most, each kind in its own time.
    auto touristProps = [&](bool atBus) {
        auto* props = root->AddComponent<TouristPropsManager>();
        props->isTouristAtBus = atBus;
        // Props that were not built are left out, so an index into props->props need not match the
        // index in TouristProps().
        for (const std::string& n : CharacterTable::TouristProps())
            if (eng::GameObject* go = prop(n)) props->props.push_back(go);
        return props;
    };
    if (tpl.kind == CharacterKind::Tourist) {
        // A figure at the bus stands where it is put: no agent, walk or collider of a walker.
        auto* anim = root->AddComponent<TouristAnimatorController>();
        anim->animator = animator;
        anim->mobilePhone = prop("MobilePhone");
        touristProps(true);
        return root;
    }
    // Shared by the three walking kinds; each controller below gets this same mover.
    auto* onPath = root->AddComponent<MoveOnPath>();
    switch (tpl.kind) {
        case CharacterKind::Customer: {
            root->AddComponent<MoveToTarget>();
            auto* anim = root->AddComponent<CustomerAnimatorController>();
            anim->npcAnimator = animator;
            if (eng::GameObject* bag = prop("ShoppingBag")) anim->shoppingBagAnimation = bag->AddComponent<eng::anim::ClipPlayer>();
            auto* c = root->AddComponent<CustomerController>();
            c->AnimatorController = anim;
            c->customerIndex = tpl.index;
            c->gender = tpl.gender;
            c->Glasses = prop("Glasses");
            c->Cap = prop("Cap");
            c->MobilePhone = prop("MobilePhone");
            c->ShoppingBag = prop("ShoppingBag");
            c->PaymentObj = prop("PaymentObj");
            if (eng::GameObject* bag = prop("ShoppingBag")) {
                // Searched for inside the bag only, so a node of the same name elsewhere in the
                // body cannot be picked up.
                c->Shoppingbag_Idle_Rot = Find(bag, "Shoppingbag_Idle_Rot");
                c->Shoppingbag_Walk_Rot = Find(bag, "Shoppingbag_Walk_Rot");
                c->Shoppingbag_Pick_Rot = Find(bag, "Shoppingbag_Pick_Rot");
            }
            c->moveOnPath = onPath;
            c->touristPropsManager = touristProps(false);
            root->AddComponent<CustomerAnimatorMethods>();
            root->AddComponent<LookAtIk>()->animator = animator;
            break;
        }
        case CharacterKind::Cashier: {
            auto* c = root->AddComponent<CashierController>();
            c->cashierIndex = tpl.index;
            c->gender = tpl.gender;
            // Both colour sets go to the controller, so the cashier's look can be switched between
            // regular and rewarded without the template.
            c->matRegularCashier = tpl.colors;
            c->matRewardedCashier = tpl.rewardedColors;
            c->CV = prop("CV");
            c->KeyBoard = prop("KeyBoard");
            c->Glasses = prop("Glasses");
            c->Cap = prop("Cap");
            c->moveOnPath = onPath;
            // The head is found through the bone name held by the animator. If no node has that
            // name, the cashier is still built, but without head tracking, and
            // headLookAtConstraint and conditionalLookAt are not assigned here.
            if (eng::GameObject* head = Find(root, animator->bones.head)) {
                auto* look = head->AddComponent<eng::anim::LookAtConstraint>();
                // Starts switched off; ConditionalLookAt below is given the constraint and the
                // cashier's root.
                look->constraintActive = false;
                look->weight = 0.8f;
                c->headLookAtConstraint = look;
                auto* cond = root->AddComponent<ConditionalLookAt>();
                cond->lookAtConstraint = look;
                cond->cashier = root;
                c->conditionalLookAt = cond;
            }
            break;
        }
        case CharacterKind::Pedestrian: {
            auto* c = root->AddComponent<PedestrianController>();
            c->gender = tpl.gender;
            c->moveOnPath = onPath;
            auto* anim = root->AddComponent<PedestrianAnimatorController>();
            // The controller and its animator part point at each other, so both must exist before
            // they are linked.
            anim->pedestrianController = c;
            anim->npcAnimator = animator;
            c->AnimatorController = anim;
            break;
        }
        // Not reached, as tourists have returned above; it keeps every kind named in the switch.
        case CharacterKind::Tourist: break;
    }
    return root;
}

}  // namespace garmora
