/*
 * Builds the store, a player and a set of characters placed by characters/harness.json, to show
 * them walking, paying and reaching. LoadHarness reads the file into plain structs, and
 * BuildCharactersScene turns these into objects and queues one Walk per walker on HarnessDirector.
 * The walks begin only in the director's Start, since agents need the navigation mesh first. The
 * customer at the counter runs its own endless coroutine instead. Faults in the content are
 * collected and logged together, and whatever was read is still built.
 */
#include "scene/CharactersScene.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/player/PlayerBuilder.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/characters/Character.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/lookat/ConditionalLookAt.h"
#include "store_operation/lookat/GenericIks.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/movers/MoveOnPath.h"

namespace garmora {
namespace {

using eng::json::Json;
using eng::json::TableReader;

// With once set, the points are walked from the walker's start to the last one; otherwise the last
// point leads back to the first.
struct HarnessLoop {
    std::string name;
    bool once = false;
    std::vector<eng::Vec3> points;
};
// start is an index into the loop's points and may be negative or too large; it is wrapped when
// the walker is built.
struct HarnessWalker {
    std::string templateName, loop;
    int start = 0;
};
// Shared by player, watcher and reacher. The player uses only position and yaw, and target is read
// for the reacher alone.
struct HarnessPlace {
    std::string templateName, name;
    eng::Vec3 position{0.f}, target{0.f};
    float yaw = 0;
};
struct HarnessBlock {
    std::string name;
    eng::Vec3 position{0.f}, size{1.f};
    eng::Vec4 color{0.6f, 0.5f, 0.4f, 1.f};
};
// hasPlayer tells a file without a player from one that puts the player at the origin.
struct Harness {
    HarnessPlace player;
    bool hasPlayer = false;
    std::vector<HarnessBlock> furniture;
    std::vector<HarnessLoop> loops;
    std::vector<HarnessWalker> walkers;
    HarnessPlace watcher, reacher;
};

// Each helper records an error and hands back a default instead of stopping, so one run can report
// several faults. Text reports only a value of the wrong type; a missing key is left to Member.
struct HarnessReader : TableReader {
    using TableReader::TableReader;
    eng::Vec3 Vec(const Json& o, const std::string& path, const char* key) {
        const Json* v = Member(o, path, key);
        if (!v) return eng::Vec3{0.f};
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
            Error(Sub(path, key), "must be [x, y, z]");
            return eng::Vec3{0.f};
        }
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
    std::string Text(const Json& o, const std::string& path, const char* key) {
        const Json* v = Member(o, path, key);
        if (v && v->is_string()) return v->get<std::string>();
        if (v) Error(Sub(path, key), "must be a text");
        return {};
    }
    // A yaw that is missing or not a number leaves 0.
    HarnessPlace Place(const Json& o, const std::string& path, bool target) {
        HarnessPlace p;
        if (!o.is_object()) {
            Error(path, "must be an object");
            return p;
        }
        p.templateName = Text(o, path, "template");
        p.name = Text(o, path, "name");
        p.position = Vec(o, path, "position");
        if (const Json* y = Member(o, path, "yaw", false); y && y->is_number()) p.yaw = y->get<float>();
        if (target) p.target = Vec(o, path, "target");
        return p;
    }
};

// Has no failure result: an unreadable or unparsable file adds to errors and gives an empty
// Harness, from which the scene still gets its store and player.
Harness LoadHarness(std::vector<std::string>& errors) {
    Harness h;
    const auto file = eng::AssetsDir() / "characters" / "harness.json";
    HarnessReader r(file.string(), errors);
    auto text = eng::ReadTextFile(file);
    if (!text) {
        r.Error("", "cannot be read");
        return h;
    }
    Json doc;
    if (!r.ParseObject(*text, doc)) return h;
    if (const Json* p = r.Member(doc, "", "player", false)) {
        h.hasPlayer = true;
        h.player.position = r.Vec(*p, "player", "position");
        if (const Json* y = r.Member(*p, "player", "yaw", false); y && y->is_number()) h.player.yaw = y->get<float>();
    }
    if (const Json* f = r.Member(doc, "", "furniture"); f && f->is_array())
        for (std::size_t i = 0; i < f->size(); ++i) {
            const std::string at = TableReader::At("furniture", i);
            HarnessBlock b;
            b.name = r.Text((*f)[i], at, "name");
            b.position = r.Vec((*f)[i], at, "position");
            b.size = r.Vec((*f)[i], at, "size");
            eng::ui::Color c;
            // A colour that can't be parsed keeps the block's default brown.
            if (eng::ui::ParseColor(r.Text((*f)[i], at, "color"), c)) b.color = {c.r, c.g, c.b, c.a};
            h.furniture.push_back(b);
        }
    if (const Json* l = r.Member(doc, "", "loops"); l && l->is_array())
        for (std::size_t i = 0; i < l->size(); ++i) {
            const std::string at = TableReader::At("loops", i);
            HarnessLoop loop;
            loop.name = r.Text((*l)[i], at, "name");
            if (auto it = (*l)[i].find("once"); it != (*l)[i].end() && it->is_boolean()) loop.once = it->get<bool>();
            if (const Json* pts = r.Member((*l)[i], at, "points"); pts && pts->is_array())
                for (auto& p : *pts)
                    if (p.is_array() && p.size() == 3) loop.points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            h.loops.push_back(loop);
        }
    if (const Json* w = r.Member(doc, "", "walkers"); w && w->is_array())
        for (std::size_t i = 0; i < w->size(); ++i) {
            const std::string at = TableReader::At("walkers", i);
            HarnessWalker walker;
            walker.templateName = r.Text((*w)[i], at, "template");
            walker.loop = r.Text((*w)[i], at, "loop");
            if (auto it = (*w)[i].find("start"); it != (*w)[i].end() && it->is_number_integer()) walker.start = it->get<int>();
            h.walkers.push_back(walker);
        }
    if (const Json* p = r.Member(doc, "", "watcher")) h.watcher = r.Place(*p, "watcher", false);
    if (const Json* p = r.Member(doc, "", "reacher")) h.reacher = r.Place(*p, "reacher", true);
    return h;
}

// Starts every walk once the navigation mesh stands (the store builds it at its start).
class HarnessDirector : public eng::Component {
public:
    // start is where the character is put; the path begins with the point after it, so the
    // character doesn't first walk to where it already stands.
    struct Walk {
        eng::GameObject* character;
        eng::GameObject* path;
        bool once;
        eng::Vec3 start;
    };
    // Filled by BuildCharactersScene after the component is added, and read once in Start; a walk
    // added later would not begin.
    std::vector<Walk> walks;
    // Puts this Start behind those of lower order, so that the store has built the mesh before the
    // agents are warped onto it.
    int ExecutionOrder() const override { return 100; }

protected:
    void Start() override {
        std::vector<eng::GameObject*> paths;
        for (const Walk& w : walks) paths.push_back(w.path);
        ReportEmptyPaths(paths);
        for (const Walk& w : walks) {
            auto* agent = w.character->GetComponent<eng::NavMeshAgent>();
            auto* mover = w.character->GetComponent<MoveOnPath>();
            auto* animator = w.character->GetComponent<eng::anim::Animator>();
            if (!agent || !mover || !animator) continue;
            agent->Warp(w.start);
            // Controllers differ in the parameter that drives walking, so the one at hand is asked
            // for MainState first and MoveState is the fallback.
            if (animator->HasParameter("MainState"))
                animator->SetInteger("MainState", 1);
            else
                animator->SetInteger("MoveState", 1);
            // Subscribed before the walk begins, so that even a very short path can't end unheard.
            // A repeated walk gets no such listener and keeps its walking state.
            if (w.once) mover->OnReachEnd.Subscribe(this, [animator] { animator->SetInteger("MoveState", 0); });
            mover->MoveOnThisPath(w.path, !w.once);
        }
    }
};

// The customer at the counter: waits (with its phone for a while), pays, collects its change
// and reacts happily, over and over, its head following the player.
class HarnessCheckout : public eng::Component {
protected:
    void Start() override {
        if (auto* look = GetComponent<LookAtIk>()) look->IncreaseLookAtWeight();
        StartCoroutine(Cycle());
    }

private:
    // One round takes 10.5 seconds of waiting (4 + 2 + 0.5 + 2 + 2). The loop condition doubles as
    // the null check: a and c don't change inside, so without either the coroutine ends at once,
    // and with both it runs on. In each step the state numbers are set before the trigger, so the
    // transition it starts finds the new values.
    eng::Routine Cycle() {
        auto* a = GetComponent<eng::anim::Animator>();
        auto* c = GetComponent<CustomerController>();
        while (a && c) {
            a->SetFloat("WaitState", 4);
            a->SetInteger("MoveState", 2);
            a->SetTrigger("Trigger_Blend_COWaits");
            co_await eng::WaitSeconds{4.f};
            if (eng::GameObject* phone = c->MobilePhone.Get()) phone->SetActive(false);
            if (eng::GameObject* pay = c->PaymentObj.Get()) pay->SetActive(true);
            a->SetInteger("MoveState", 3);
            a->SetTrigger("Trigger_Pay");
            co_await eng::WaitSeconds{2.f};
            a->SetInteger("MoveState", 0);
            co_await eng::WaitSeconds{0.5f};
            a->SetTrigger("Trigger_CollectChange");
            co_await eng::WaitSeconds{2.f};
            a->SetFloat("ReactionState", 3);
            a->SetTrigger("Trigger_Blend_Reaction");
            co_await eng::WaitSeconds{2.f};
        }
    }
};

}  // namespace

// The order matters: the store comes first because its layout may give the player's start, the
// animation controllers are needed to load the character table, and the player must exist before
// the watcher and the cashier are pointed at it.
void BuildCharactersScene(eng::Engine& e) {
    BuildStore(e);
    auto* refs = e.CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
    std::vector<std::string> errors;
    const Harness h = LoadHarness(errors);
    StoreLayout* layout = StoreLayout::Find();
    PlayerSpawn spawn;
    // The harness file's player wins over the layout's start; with neither, the spawn keeps its
    // default values.
    if (h.hasPlayer) {
        spawn = {h.player.position.x, h.player.position.y, h.player.position.z, h.player.yaw};
    } else if (layout && layout->playerStart) {
        const eng::Vec3 p = layout->playerStart->position();
        spawn = {p.x, p.y, p.z, layout->playerStart->eulerAngles().y};
    }
    PlayerController* player = BuildPlayer(e, *refs, spawn);

    auto* anim = eng::anim::Animation(e);
    const CharacterTableLoad load = LoadCharacterTable(eng::AssetsDir(), anim->controllers());
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    for (const std::string& err : errors) GM_ERROR(err);

    for (const HarnessBlock& b : h.furniture) {
        // The blocks are placed while the scene is being built, so they already stand when the
        // store's Start makes the navigation mesh. The mesh is a box scaled to the size from the
        // file.
        eng::GameObject* go = e.CreateObject(b.name);
        go->setLayer(GameLayers::kFurniture);
        go->transform()->setPosition(b.position);
        go->transform()->setLocalScale(b.size);
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), b.color);
        go->AddComponent<eng::BoxCollider>();
    }

    auto* director = e.CreateObject("CharactersDirector")->AddComponent<HarnessDirector>();
    auto pathOf = [&](const std::string& name) -> const HarnessLoop* {
        for (auto& l : h.loops)
            if (l.name == name) return &l;
        GM_ERROR("characters harness: no loop \"", name, "\"");
        return nullptr;
    };
    std::vector<std::pair<std::string, eng::GameObject*>> pathObjects;
    auto pathObject = [&](const HarnessLoop& loop, int start) {
        // Each walker gets its own copy of the path from the point after its start: round the
        // loop back to the start, or on to the last point of a walk made once.
        eng::GameObject* path = e.CreateObject(loop.name + "Path");
        const int n = static_cast<int>(loop.points.size());
        // With 4 points and start 1, a loop gets 4 path points, 2, 3, 0 and 1, the modulo below
        // wrapping past the end; a walk made once gets 4 - 1 - 1 = 2, points 2 and 3. Starting a
        // single walk on the last point gives 0 and an empty path. start must already lie in
        // 0..n-1.
        const int count = loop.once ? n - 1 - start : n;
        for (int i = 0; i < count; ++i) {
            eng::GameObject* p = e.CreateObject(loop.name + "_" + std::to_string(i), path->transform());
            p->transform()->setPosition(loop.points[(start + 1 + i) % n]);
        }
        return path;
    };
    for (const HarnessWalker& w : h.walkers) {
        const CharacterTemplate* tpl = load.table.Find(w.templateName);
        const HarnessLoop* loop = pathOf(w.loop);
        // A walker with an unknown template or loop is left out and the others go on. The check
        // for empty points also protects the modulo by n that follows.
        if (!tpl || !loop || loop->points.empty()) continue;
        const int n = static_cast<int>(loop->points.size());
        // The remainder in C++ keeps the sign of its left side, so n is added and the remainder
        // taken again: with n = 4, start -1 gives -1, then 3, and start 5 gives 1.
        const eng::Vec3 start = loop->points[((w.start % n) + n) % n];
        eng::GameObject* c = BuildCharacter(e, load.table, *tpl, start);
        if (!c) continue;
        auto* a = c->GetComponent<eng::anim::Animator>();
        // Together with the WalkStyle line below, the template index spreads the looks: customer 0
        // walks plainly, 1 carries the bag, 2 has the other style, and 3 has both.
        if (tpl->kind == CharacterKind::Customer && tpl->index % 2 == 1) {
            a->SetFloat("WalkState", 1);  // carrying the bag
            if (auto* cc = c->GetComponent<CustomerController>(); cc && cc->ShoppingBag) cc->ShoppingBag->SetActive(true);
        }
        if (tpl->kind == CharacterKind::Customer && tpl->index >= 2) a->SetFloat("WalkStyle", 1);
        if (tpl->kind == CharacterKind::Cashier && tpl->gender == Gender::Male) a->SetFloat("WalkStyle", 2);
        if (tpl->kind == CharacterKind::Cashier && tpl->gender == Gender::Female)  // a job seeker with a résumé
            if (auto* cc = c->GetComponent<CashierController>(); cc && cc->CV) cc->CV->SetActive(true);
        // The start is wrapped here as well, since the point count of a walk made once is worked
        // out from it and would be wrong for a raw -1.
        director->walks.push_back({c, pathObject(*loop, ((w.start % n) + n) % n), loop->once, start});
    }

    // The customer at the counter, looking at the player.
    if (const CharacterTemplate* tpl = load.table.Find(h.watcher.templateName)) {
        if (eng::GameObject* c = BuildCharacter(e, load.table, *tpl, h.watcher.position, h.watcher.yaw, h.watcher.name)) {
            // The head's target is set before HarnessCheckout is added, whose Start raises the
            // look-at weight; by then there is something to look at. Without a player camera the
            // target is left as built.
            if (auto* look = c->GetComponent<LookAtIk>(); look && player && player->playerCam)
                look->HEAD_IK = player->playerCam->gameObject();
            c->AddComponent<HarnessCheckout>();
        }
    }
    // The cashier behind the counter, a hand on the keyboard.
    if (const CharacterTemplate* tpl = load.table.Find(h.reacher.templateName)) {
        if (eng::GameObject* c = BuildCharacter(e, load.table, *tpl, h.reacher.position, h.reacher.yaw, h.reacher.name)) {
            c->GetComponent<eng::anim::Animator>()->SetInteger("MainState", 2);
            eng::GameObject* target = e.CreateObject("ReachTarget");
            // The target has no parent, so the file's value is a place in the world and not an
            // offset from the cashier.
            target->transform()->setPosition(h.reacher.target);
            target->transform()->setEulerAngles(eng::Vec3{0, h.reacher.yaw, 0});
            auto* iks = c->AddComponent<GenericIks>();
            iks->rightHandIK = target;
            // Only the target's place is to draw the hand; its rotation gets no weight.
            iks->rotationWeight = 0;
            if (auto* cond = c->GetComponent<ConditionalLookAt>(); cond && player) cond->player = player->gameObject();
        }
    }
}

}  // namespace garmora
