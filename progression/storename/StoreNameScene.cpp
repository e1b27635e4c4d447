/*
 * Assembles the store name feature at scene start and checks its content files. BuildStoreName
 * creates the owner, turns the layout's two signs into interactables, then builds the canvas and
 * connects popup, owner and signs to one another. The signs come first and do not depend on the
 * canvas, so a missing canvas file leaves them in place without popup or fields.
 * StoreNameContentErrors checks the canvas file against the same binding tables the builder
 * applies, so a path is written in one place for both.
 */
#include "progression/storename/StoreNameScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/player/FPCCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/GameLayers.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNameInteractable.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "progression/storename/StoreNameSettings.h"

namespace garmora {

// Defined beside the popup's code and declared here because its header does not offer it.
const eng::ui::BindingTable<StoreNamePopupCanvas>& StoreNamePopupBindings();

namespace {

const eng::Vec4 kBoardLook{0.12f, 0.16f, 0.2f, 1.f};
const eng::Vec4 kVideoIconLook{0.9f, 0.16f, 0.14f, 1.f};

const eng::ui::BindingTable<UICanvas>& PopupCanvasBinding() {
    static const eng::ui::BindingTable<UICanvas> table = {
        eng::ui::Bind("UICanvas.scalingPanel", &UICanvas::scalingPanel, "Popup/Panel")};
    return table;
}
// The two sign fields sit at the top of the canvas, outside "Popup", and belong to the owner
// rather than to the popup.
const eng::ui::BindingTable<StoreName>& SignFieldBindings() {
    namespace ui = eng::ui;
    static const ui::BindingTable<StoreName> table = {
        ui::Bind("StoreName.InputFieldStoreName1", &StoreName::InputFieldStoreName1, "SignField1"),
        ui::Bind("StoreName.InputFieldStoreName2", &StoreName::InputFieldStoreName2, "SignField2")};
    return table;
}

// The sign's board behind its text: what the crosshair targets, with the interactable on it.
StoreNameInteractable* MakeSign(eng::Engine& e, eng::GameObject* sign, const std::string& which, eng::GameObject*& icon) {
    auto* text = sign->GetComponent<eng::TextMesh>();
    // The text's character size sets the scale of board and icon, so they grow with the lettering.
    // At 0.3 the board is scaled to 3.6 by 0.48 by 0.06. A sign without a text mesh uses 0.3 as
    // well.
    const float h = text ? text->characterSize : 0.3f;
    eng::GameObject* board = e.CreateObject("Board", sign->transform());
    board->setLayer(GameLayers::kInteractable);
    board->transform()->setLocalPosition({0.f, 0.f, 0.04f});
    board->transform()->setLocalScale({h * 12.f, h * 1.6f, 0.06f});  // room for 20 characters
    board->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), kBoardLook);
    board->AddComponent<eng::BoxCollider>();
    auto* interactable = board->AddComponent<StoreNameInteractable>();
    interactable->interactableName = which;
    auto* outline = board->AddComponent<eng::Highlight>();
    // The outline starts off; highlightState receives it below to control it.
    outline->SetOn(false);
    interactable->highlightState = board->AddComponent<HighlightState>();
    interactable->highlightState->highlightEffect = outline;
    // The icon goes to the caller through the reference as well as to the interactable, because
    // the popup also hides and shows it. At a character size of 0.3 it sits at x 1.92, just past
    // the board's half width of 1.8.
    icon = e.CreateObject("VideoIcon", sign->transform());
    icon->transform()->setLocalPosition({h * 6.4f, h * 0.5f, 0.f});
    icon->transform()->setLocalScale({h * 0.6f, h * 0.45f, 0.04f});
    icon->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), kVideoIconLook);
    interactable->vidIcon1 = icon;
    return interactable;
}

}  // namespace

// Gathers the faults of both files in one list: a bad settings file does not stop the canvas from
// being checked.
std::vector<std::string> StoreNameContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadStoreNameSettings(assetsDir).errors;
    if (const auto spec = ReadGameCanvas(kStoreNameCanvasFile)) {
        eng::ui::CheckBindings(*spec, PopupCanvasBinding(), errors);
        eng::ui::CheckBindings(*spec, StoreNamePopupBindings(), errors);
        eng::ui::CheckBindings(*spec, SignFieldBindings(), errors);
    } else {
        errors.push_back(std::string("ui/") + kStoreNameCanvasFile + ".json: cannot be read");
    }
    return errors;
}

void BuildStoreName(eng::Engine& e, ReferenceManager& refs) {
    const StoreNameSettingsLoad load = LoadStoreNameSettings(eng::AssetsDir());
    // Faults are logged and building goes on; a value that was refused keeps its default from
    // StoreNameSettings.
    for (const std::string& error : load.errors) GM_ERROR(error);
    const StoreNameSettings& s = load.settings;

    auto* owner = e.CreateObject("StoreName")->AddComponent<StoreName>();
    owner->defaultStoreName = s.defaultStoreName;
    owner->maxInputLength = s.maxInputLength;
    refs.StoreName = owner;

    // An entry stays null when its sign is missing from the layout. The popup checks for null
    // before it switches an icon.
    eng::GameObject* icons[2] = {nullptr, nullptr};
    eng::GameObject* signs[2] = {e.Find("StoreNameSign1"), e.Find("StoreNameSign2")};
    for (int i = 0; i < 2; ++i) {
        if (!signs[i]) {
            GM_ERROR("store layout: no \"StoreNameSign", i + 1, "\"; the store name has no sign there");
            continue;
        }
        (i == 0 ? owner->storeName1 : owner->storeName2) = signs[i]->GetComponent<eng::TextMesh>();
        // Signs are named from 1 while the arrays count from 0: index 0 becomes "1", the name
        // later passed to ActiveInputField.
        StoreNameInteractable* sign = MakeSign(e, signs[i], std::to_string(i + 1), icons[i]);
        sign->StoreName = owner;
        owner->allInteractables.push_back(sign);
    }

    const auto spec = ReadGameCanvas(kStoreNameCanvasFile);
    // From here on a return leaves the owner without storeNamePopUpCanvas, with the signs already
    // built and registered.
    if (!spec) return;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    eng::GameObject* popupObject = built.Find("Popup");
    if (!popupObject) return;
    // The canvas shows only while the popup or a sign's field is open.
    auto* wrapper = root->AddComponent<UICanvas>();
    eng::ui::ApplyBindings(*wrapper, root, PopupCanvasBinding());
    auto* popup = root->AddComponent<StoreNamePopupCanvas>();
    popup->uiCanvas = wrapper;
    eng::ui::ApplyBindings(*popup, root, StoreNamePopupBindings());
    eng::ui::ApplyBindings(*owner, root, SignFieldBindings());
    // Names are shown as typed: a tag is text, never markup.
    for (eng::ui::InputField* f : {popup->nameTextInputField, owner->InputFieldStoreName1, owner->InputFieldStoreName2})
        if (f && f->textComponent.Get()) f->textComponent.Get()->richText = false;
    // The popup writes to the same two text meshes as the owner, so a preview appears on the real
    // signs. Either may be null if its sign was not found.
    popup->storeName1 = owner->storeName1;
    popup->storeName2 = owner->storeName2;
    popup->storeName = owner;
    popup->playerCamLerp = refs.playerCamLerp;
    if (eng::GameObject* cam = e.Find("StoreNamePreviewCam")) popup->previewCamPos = cam->transform();
    else GM_ERROR("store layout: no \"StoreNamePreviewCam\"; the rename preview keeps the player's view");
    popup->vidIcon1 = icons[0];
    popup->vidIcon2 = icons[1];
    // Owner and popup get the same limit, so a name typed in the popup is not cut differently when
    // the owner saves it.
    popup->maxInputLength = s.maxInputLength;
    popup->previewFov = s.previewFov;
    // These are hidden during the preview and switched on again afterwards; absent ones are left
    // out of the list.
    if (UICanvases* ui = refs.UICanvases) {
        if (ui->gameplayCanvas) popup->canvasesToTurnOffOn.push_back(ui->gameplayCanvas);
        if (ui->topBarCanvas) popup->canvasesToTurnOffOn.push_back(ui->topBarCanvas);
        if (ui->fpcCanvas) popup->canvasesToTurnOffOn.push_back(ui->fpcCanvas->gameObject());
    }
    popup->popupRoot = popupObject;
    owner->fieldsCanvas = root;
    // Needs the bindings, the owner and maxInputLength set above, since it attaches the listeners,
    // sets the field's limit and reads the stored name. It is called directly because the canvas
    // is switched off just below, so the listeners do not have to wait for Start.
    popup->Bind();
    owner->storeNamePopUpCanvas = popup;
    root->SetActive(false);
}

}  // namespace garmora
