/*
 * Assembles the store design feature from its settings, the store layout and a canvas file, and
 * can check that same content without building it. BuildStoreInterior creates the manager, gathers
 * the floor and wall renderers, builds the canvas and fills its two pages with cards, then
 * connects the camera pose, the canvases to hide and the table. Order ties the parts together:
 * look i becomes material i and card i. The binding tables and path constants serve both building
 * and checking, and StoreInteriorState reads the finished manager back as JSON.
 */
#include "player_stock/interior/InteriorScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interior/StoreInteriorManager.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

constexpr const char* kCardTemplate = "TextureCard";
// Paths from the canvas root to the two containers that receive the cards. BuildCards looks them
// up by hand, so they are not in the binding tables.
constexpr const char* kFloorCards = "StoreInteriorPanel/FloorTexturesPage/Viewport/Content";
constexpr const char* kWallCards = "StoreInteriorPanel/WallTexturesPage/Viewport/Content";

// Built once, on the first call. Some paths appear twice because two fields take different
// components of the same object, such as a tab's button and its image.
const ui::BindingTable<StoreInteriorManager>& ManagerBindings() {
    using M = StoreInteriorManager;
    static const ui::BindingTable<M> table = {
        Bind("StoreInteriorManager.floorTabBttn", &M::floorTabBttn, "StoreInteriorPanel/FloorTabBttn"),
        Bind("StoreInteriorManager.wallTabBttn", &M::wallTabBttn, "StoreInteriorPanel/WallTabBttn"),
        Bind("StoreInteriorManager.floorTabImage", &M::floorTabImage, "StoreInteriorPanel/FloorTabBttn"),
        Bind("StoreInteriorManager.wallTabImage", &M::wallTabImage, "StoreInteriorPanel/WallTabBttn"),
        Bind("StoreInteriorManager.closeStoreInteriorBttn", &M::closeStoreInteriorBttn, "StoreInteriorPanel/CloseBttn"),
        Bind("StoreInteriorManager.floorTexturesPage", &M::floorTexturesPage, "StoreInteriorPanel/FloorTexturesPage"),
        Bind("StoreInteriorManager.wallTexturesPage", &M::wallTexturesPage, "StoreInteriorPanel/WallTexturesPage"),
        Bind("StoreInteriorManager.floorScrollRect", &M::floorScrollRect, "StoreInteriorPanel/FloorTexturesPage"),
        Bind("StoreInteriorManager.wallScrollRect", &M::wallScrollRect, "StoreInteriorPanel/WallTexturesPage"),
    };
    return table;
}

// These paths start at the card itself and not at the canvas root, so one table fits each card
// made from the template.
const ui::BindingTable<TextureCard>& CardBindings() {
    using C = TextureCard;
    static const ui::BindingTable<C> table = {
        Bind("TextureCard.picture", &C::picture, "Picture"),
        Bind("TextureCard.nameText", &C::nameText, "Name"),
        Bind("TextureCard.previewBttn", &C::previewBttn, "PreviewBttn"),
        Bind("TextureCard.purchaseBttn", &C::purchaseBttn, "PurchaseBttn"),
        Bind("TextureCard.purchaseBttnCashUI", &C::purchaseBttnCashUI, "PurchaseBttn/CashUI"),
        Bind("TextureCard.priceText", &C::priceText, "PurchaseBttn/CashUI"),
        Bind("TextureCard.purchaseBttnRewardedUI", &C::purchaseBttnRewardedUI, "PurchaseBttn/RewardedUI"),
        Bind("TextureCard.selectBttn", &C::selectBttn, "SelectBttn"),
        Bind("TextureCard.selectedBttn", &C::selectedBttn, "SelectedBttn"),
    };
    return table;
}

// Each call makes a new material, so two looks with equal values still get separate ones.
std::shared_ptr<eng::Material> MaterialOf(const InteriorLook& look) {
    auto m = std::make_shared<eng::Material>();
    m->name = look.name;
    m->color = look.color;
    m->texture = look.texture;
    m->textureTiling = look.tiling;
    return m;
}

// Every renderer under the store drawn in the layout material `surface`, the bought expansions'
// (still inactive) included, each with the size its texture repeats over.
void Collect(eng::Transform* t, const std::string& surface, std::vector<eng::Ref<eng::MeshRenderer>>& out,
             std::vector<eng::Vec2>& scales) {
    // The layout material is recognised by its name, which therefore has to match the surface name
    // in the settings exactly.
    if (auto* mr = t->gameObject()->GetComponent<eng::MeshRenderer>();
        mr && mr->sharedMaterial() && mr->sharedMaterial()->name == surface) {
        out.emplace_back(mr);
        // Pushed together with the renderer, so scales[i] belongs to out[i]; adding to one list
        // alone would shift every later pair.
        scales.push_back(SurfaceSize(t->localScale()));
    }
    // Goes on below a matching object too, since its children may carry the same surface.
    for (eng::Transform* child : t->children()) Collect(child, surface, out, scales);
}

// Makes one card per look under the container at where and returns them in look order. Card is the
// floor or the wall card type; both are bound through their TextureCard part, so they share the
// template and its binding table.
template <class Card>
std::vector<Card*> BuildCards(eng::Engine& e, StoreInteriorManager& m, const std::shared_ptr<const ui::CanvasSpec>& spec,
                              eng::GameObject* root, const char* where, const char* prefix,
                              const std::vector<InteriorLook>& looks) {
    std::vector<Card*> cards;
    eng::Transform* parent = root->transform()->Find(where);
    // Without the container there is nowhere to put cards, and the manager gets an empty list for
    // this page.
    if (!parent) return cards;
    const eng::Prefab prefab = ui::TemplatePrefab(spec, kCardTemplate, [](eng::GameObject& go) {
        ui::ApplyBindings<TextureCard>(*go.AddComponent<Card>(), &go, CardBindings());
    });
    for (std::size_t i = 0; i < looks.size(); ++i)
        e.Instantiate(prefab, parent, [&](eng::GameObject& go) {
            // The name, the index and the look share i: the third floor look gives
            // FloorTextureCard_2 with myIndex 2.
            go.setName(std::string(prefix) + std::to_string(i));
            auto* card = go.GetComponent<Card>();
            const InteriorLook& look = looks[i];
            card->myIndex = static_cast<int>(i);
            card->paymentMethod = look.paymentMethod;
            card->texturePrice = look.price;
            card->manager = &m;
            // The texts and the picture are optional here; a card lacking one is still filled in
            // and returned.
            if (ui::Text* t = card->nameText.Get()) t->setText(look.name);
            if (ui::Text* t = card->priceText.Get()) t->setText("$" + std::to_string(look.price));
            if (ui::Image* img = card->picture.Get()) {
                // Uses the look's own texture and tint, the values MaterialOf gives the material,
                // so the card resembles the surface it stands for. Alpha is fixed at 1 and the
                // tiling is not applied.
                img->sprite = look.texture;
                img->color = ui::Color{look.color.x, look.color.y, look.color.z, 1.f};
            }
            cards.push_back(card);
        });
    return cards;
}

void BuildTable(eng::GameObject* table) {
    // InteractionManager::CastRay accepts a hit when the struck object is on a targeting layer and
    // itself carries the Interactable, so the layer, the collider and the component all go on the
    // table object and not on a child.
    table->setLayer(GameLayers::kInteractable);
    auto* collider = table->AddComponent<eng::BoxCollider>();
    collider->setIsTrigger(true);
    auto* interactable = table->AddComponent<StoreInteriorInteractable>();
    interactable->highlightState = AddOutline(*table);
}

}  // namespace

// Expects the store layout to be in the scene already, and refs to hold the HUD and the camera
// movement, because their pointers are copied into the manager here. Calling it before those are
// set would leave the manager without its design button or its camera.
void BuildStoreInterior(eng::Engine& e, ReferenceManager& refs) {
    const InteriorSettingsLoad load = LoadInteriorSettings();
    for (const std::string& error : load.errors) GM_ERROR(error);
    StoreLayout* store = StoreLayout::Find();
    const auto spec = ReadGameCanvas(kStoreInteriorCanvasFile);
    // Tested before anything is created, so a failed load adds no objects and does not touch refs.
    if (!load.ok() || !store || !spec) return;
    const InteriorSettings& s = load.settings;

    auto* m = e.CreateObject("StoreInteriorManager")->AddComponent<StoreInteriorManager>();
    refs.storeInteriorManager = m;
    // The materials are added in settings order, the same order in which the cards get their
    // indices further down.
    for (const InteriorLook& look : s.floors) m->floorMaterials.push_back(MaterialOf(look));
    for (const InteriorLook& look : s.walls) m->wallMaterials.push_back(MaterialOf(look));
    // The floor and wall lists are filled by separate walks over the whole store; if both settings
    // named the same material, each renderer using it would be in both lists.
    Collect(store->transform(), s.floorSurface, m->floorMRs, m->floorScales);
    Collect(store->transform(), s.wallSurface, m->allWallsMRs, m->wallScales);

    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return;
    ui::ApplyBindings(*m, root, ManagerBindings());
    m->storeInteriorPanel = root;  // the canvas shows only while designing
    m->floorTabSelectedSprite = m->wallTabSelectedSprite = "ui/button";
    m->floorTabUnSelectedSprite = m->wallTabUnSelectedSprite = "ui/button-slate";
    // The cards keep a pointer to the manager, which is why it has to exist before they are built.
    m->allFloorTextureCards = BuildCards<FloorTextureCard>(e, *m, spec, root, kFloorCards, "FloorTextureCard_", s.floors);
    m->allWallTextureCards = BuildCards<WallTextureCard>(e, *m, spec, root, kWallCards, "WallTextureCard_", s.walls);

    if (refs.GameplayCanvas) m->storeInteriorBttn = refs.GameplayCanvas->interiorDesignBttn;
    m->playerCamLerp = refs.playerCamLerp;
    // An object with nothing but a pose: its transform gives the manager the position and rotation
    // of the preview view.
    eng::GameObject* pose = e.CreateObject("StoreInteriorPreviewCamPos");
    pose->transform()->setPosition(s.previewCamPosition);
    pose->transform()->setEulerAngles(s.previewCamRotation);
    m->previewCamPos = pose->transform();
    // A name that is not found costs a warning and that one canvas; the others are still
    // collected.
    for (const std::string& name : s.canvasesToTurnOffOn)
        if (eng::GameObject* c = e.Find(name))
            m->canvasesToTurnOffOn.emplace_back(c);
        else
            GM_WARN("store interior: no canvas named \"", name, "\" to hide while designing");
    // The table is looked up by name in the scene. If it is absent, InteriorDesignTable stays
    // empty and StoreInteriorState reports the table as false.
    if (eng::GameObject* table = e.Find(s.table)) {
        BuildTable(table);
        m->InteriorDesignTable = table;
    }

    // The design table comes with the tutorial's end; a canvas switch for a full-screen event
    // leaves the design at once, keeping the HUD group to the switch.
    eng::Ref<StoreInteriorManager> self(m);
    // The callbacks hold a Ref and not m itself, so an event that arrives after the manager is
    // destroyed does nothing.
    TutorialController::onTutorialComplete.Subscribe(m, [self] {
        if (StoreInteriorManager* sm = self.Get()) sm->Activate3DInteriorDesignTable();
    });
    UICanvases::onHudGroupTurningOff.Subscribe(m, [self] {
        if (StoreInteriorManager* sm = self.Get()) sm->LeaveInteriorDesign(true, true);
    });
}

// Checks the files alone, without a scene, and gathers as many errors as it can. The canvas checks
// run even when the settings failed, while the later checks need the settings and then the layout.
std::vector<std::string> StoreInteriorContentErrors(const std::filesystem::path& assetsDir) {
    InteriorSettingsLoad load = LoadInteriorSettings(assetsDir);
    std::vector<std::string> errors = load.errors;
    const ui::CanvasFileLoad canvas = ui::LoadCanvasFile(assetsDir, kStoreInteriorCanvasFile);
    errors.insert(errors.end(), canvas.errors.begin(), canvas.errors.end());
    if (canvas.spec) {
        ui::CheckBindings(*canvas.spec, ManagerBindings(), errors);
        // Checked inside the card template, since the paths of this table are relative to a card.
        ui::CheckBindings(*canvas.spec, CardBindings(), errors, kCardTemplate);
        // A wrong container path would otherwise go unnoticed, as BuildCards just returns no cards
        // for it.
        for (const char* where : {kFloorCards, kWallCards})
            ui::CheckBinding(*canvas.spec, canvas.spec->root, "StoreInteriorManager cards", where,
                             ui::NeedOf<eng::Transform>(), errors);
    }
    // The checks below compare names taken from the settings, which mean nothing if these did not
    // load.
    if (!load.ok()) return errors;
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    if (!layout.ok()) return errors;  // the layout's own loader reports it
    const std::string file(kInteriorSettingsFile);
    // The key appears in the message as part of the settings path: an unknown floor material is
    // reported under /surfaces/floor, a wall one under /surfaces/walls.
    for (auto [key, name] : {std::pair{"floor", load.settings.floorSurface}, std::pair{"walls", load.settings.wallSurface}})
        if (!layout.layout.FindMaterial(name))
            errors.push_back(file + ": /surfaces/" + key + ": no material \"" + name + "\" in " + std::string(kStoreLayoutFile));
    // BuildStoreInterior finds the table by its object name, so a layout object with exactly that
    // name has to exist.
    bool table = false;
    for (const StoreObjectRecord& rec : layout.layout.objects) table = table || rec.name == load.settings.table;
    if (!table)
        errors.push_back(file + ": /table: no object \"" + load.settings.table + "\" in " + std::string(kStoreLayoutFile));
    return errors;
}

namespace {
// A template because the floor and wall cards are kept in vectors of different pointer types. A
// card without a name text gives an empty name, so the array still has one entry per card, in card
// order.
template <class Card>
nlohmann::json CardsState(const std::vector<Card*>& cards) {
    nlohmann::json out = nlohmann::json::array();
    for (const Card* c : cards) {
        out.push_back({{"index", c->myIndex},
                       {"name", c->nameText ? c->nameText->text() : std::string()},
                       {"payment", c->paymentMethod == PaymentMethod::rewardedAd ? "rewardedAd" : "cash"},
                       {"price", c->texturePrice},
                       {"look", c->Look()},
                       {"buttons", c->ShownButtons()}});
    }
    return out;
}
}  // namespace

// Gives JSON null when there is no registry or no manager, for example after BuildStoreInterior
// stopped early, so a reader has to test for null before looking up a key.
nlohmann::json StoreInteriorState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    const StoreInteriorManager* m = refs ? refs->storeInteriorManager : nullptr;
    if (!m) return nullptr;
    const eng::GameObject* table = m->InteriorDesignTable.Get();
    return {{"open", m->panelOpen()},
            {"tab", m->floorTabShown() ? "floor" : "wall"},
            {"shown", {{"floor", m->shownFloor}, {"wall", m->shownWall}}},
            {"selected",
             {{"floor", StoreInteriorManager::Selected(InteriorSurface::floor)},
              {"wall", StoreInteriorManager::Selected(InteriorSurface::wall)}}},
            {"table", table && table->activeSelf()},
            {"unlocked", {{"floor", m->unlockedFloorTextures}, {"wall", m->unlockedWallTextures}}},
            {"cards", {{"floor", CardsState(m->allFloorTextureCards)}, {"wall", CardsState(m->allWallTextureCards)}}}};
}

}  // namespace garmora
