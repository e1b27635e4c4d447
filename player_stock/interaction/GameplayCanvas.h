#pragma once
// The gameplay HUD: the action button (a click part and a hold part), the throw, place,
// open/close box, placement and counter buttons, the crosshair with its radial fill, and the
// store, settings and interior-design buttons. It holds references only; the Parts that own a
// button drive it.
//
// Action button: idle (no listeners, click part disabled, hold part disarmed, highlighter
// hidden), armed as a click button, or armed as a hold button in the mode pick-for-placement or
// place-in-rack. A target arms it on entry and returns it to idle on exit.
//
//   Start  binds the settings button to OnSettingsBttnClicked (the HUD builder binds the store
//          button to OnTakeToBankClicked).
#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace eng

namespace garmora {

class UICanvas;
class ContinuousButtonHandler;

class GameplayCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    eng::GameObject* storeBtnObj = nullptr;
    eng::GameObject* interiorDesignBtnObj = nullptr;
    eng::GameObject* interiorDesignBtnOffObj = nullptr;
    eng::ui::Button* actionBttn = nullptr;                     // the click part
    ContinuousButtonHandler* actionBttnContinuous = nullptr;  // the hold part
    eng::GameObject* actionBttnHighlighter = nullptr;         // shown while an action is bound
    eng::ui::Button* throwBttn = nullptr;
    eng::GameObject* throwBttnRedGO = nullptr;  // the red throw indicator
    eng::ui::Button* placeFurnitureBttn = nullptr;
    eng::ui::Button* rotateLeftBttn = nullptr;
    eng::ui::Button* rotateRightBttn = nullptr;
    eng::ui::Button* openBoxBttn = nullptr;
    eng::ui::Button* closeBoxBttn = nullptr;
    eng::ui::Button* leaveCashCounterBttn = nullptr;
    eng::ui::Button* placeBoxBttn = nullptr;
    ContinuousButtonHandler* takeProductFromRackBttn = nullptr;  // hold: items back into the box
    eng::ui::Image* crosshairFillImage = nullptr;                // radial fill for hold-to-move
    eng::GameObject* crosshair = nullptr;
    eng::GameObject* interactionBttnsParent = nullptr;
    eng::ui::Button* storeBttn = nullptr;
    eng::ui::Button* settingsBttn = nullptr;
    eng::ui::Button* interiorDesignBttn = nullptr;
    bool once = false;  // the tutorial's first opening of the store canvas happened

    // Links to canvases other parts of the game build: the store computer's canvas and its
    // products page, and the settings panel's object. Empty until those are built.
    UICanvas* storeCanvas = nullptr;
    eng::GameObject* storePanel = nullptr;
    eng::GameObject* settingsCanvas = nullptr;

    // Arms the action button in click mode (isUseAsBttn) or hold mode. Click mode: hold part
    // disarmed, click part enabled, highlighter shown; the mode flags and click listeners stay.
    // Hold mode: highlighter shown, click part disabled, hold part armed, and the mode flag of
    // the true argument set (isPickForPlacement wins); with both false the flags keep their values.
    void ActivateActionBttn(bool isUseAsBttn, bool isPickForPlacement, bool isPlaceProductInRack);
    // Back to idle: click listeners removed, click part disabled, hold part released and
    // disarmed, highlighter hidden. The mode flags stay.
    void ResetActionBttn();
    // Tap feedback with sound, then the store canvas opens over a hidden HUD (top bar kept).
    void OnStoreBttnClicked();
    // The store button's usual handler: opens the store canvas.
    void OnTakeToBankClicked();
    // For the store computer's shortcuts: nothing during the tutorial; otherwise the store canvas
    // opens without tap feedback and its products page is hidden.
    void OpenStoreFromShortcut();
    // Tap feedback with sound, then the settings panel shows.
    void OnSettingsBttnClicked();

protected:
    void Start() override;

private:
    void OpenStoreCanvas();
};

}  // namespace garmora
