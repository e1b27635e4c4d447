#pragma once
// The canvas layer of the gameplay scene: opens and closes pop-ups with the shared scale
// animation (0 -> 1.2 in 0.35 s -> 1 in 0.1 s; closing 1.2 in 0.1 s -> 0 in 0.35 s), hides the
// in-game interface while a pop-up asks for it, switches the HUD group for full-screen events,
// shows the hint line (gone 2.8 s after a show), pops the box look-at panel, tells whether the
// pointer is over the interface and gives button feedback (a light haptic pulse and the tap sound).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "player_stock/furniture/Furniture.h"  // the piece the furniture hint was last shown for
#include "engine/core/Statics.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Canvas;
class GraphicRaycaster;
class Selectable;
}  // namespace eng::ui

namespace garmora {

class UICanvas;
class HintCanvas;
class Furniture;
class FPCCanvas;
class SettingsCanvas;
class StoreUIManager;
class SetPriceCanvas;
class LevelUpCanvas;
class CashierHireCanvas;
class RewardedCashierHireCanvas;
class CashierHirePopUpCanvas;
class DayStartPopUpsCanvas;

class UICanvases : public eng::SceneSingleton<UICanvases> {
public:
    // The scene's canvas layer: the one the references list, else the first active one.
    static UICanvases* Current();

    // The HUD group that SetCanvases switches off and on.
    std::vector<eng::Ref<eng::ui::Canvas>> canvasesToTurnOffOn;
    // The raycasters of the cash and energy bars (SetEconomyCanvases).
    std::vector<eng::Ref<eng::ui::GraphicRaycaster>> economyCanvases;
    // The persistent canvases an opening pop-up may hide: the HUD, the joystick canvas, the top bar.
    eng::GameObject* topBarCanvas = nullptr;
    eng::GameObject* gameplayCanvas = nullptr;
    FPCCanvas* fpcCanvas = nullptr;  // with its joystick
    // The pop-ups other Parts reach through the canvas layer; empty until their builders set them.
    SettingsCanvas* settingsCanvas = nullptr;
    StoreUIManager* storeUICanvas = nullptr;
    SetPriceCanvas* setPriceCanvas = nullptr;
    LevelUpCanvas* levelUpCanvas = nullptr;
    CashierHireCanvas* cashierHireCanvas = nullptr;
    RewardedCashierHireCanvas* rewardedCashierHireCanvas = nullptr;
    CashierHirePopUpCanvas* cashierHirePopUpCanvas = nullptr;
    DayStartPopUpsCanvas* dayStartPopUpsCanvas = nullptr;
    // The HUD's settings and interior-design buttons (set with the HUD): not usable while a pop-up
    // that hides the in-game interface is open.
    eng::Ref<eng::ui::Selectable> settingsBttn;
    eng::Ref<eng::ui::Selectable> interiorDesignBttn;
    HintCanvas* hintCanvas = nullptr;
    UICanvas* boxSpecsCanvas = nullptr;

    bool isRackHintShowing = false;

    // SetCanvases tells the scene: before the HUD group goes off (targeting stops and interior
    // design is left at once), and after it is back on (targeting restarts and the objective panel
    // slides back in if an objective was active).
    static inline eng::StaticEvent<> onHudGroupTurningOff;
    static inline eng::StaticEvent<> onHudGroupTurnedOn;

    // Opens (state true) or closes a pop-up. With isTurnOffPersistentCanvases the persistent
    // canvases are hidden while it is open (the top bar stays with isStoreCanvas) and the HUD's
    // settings and interior-design buttons are not usable; all come back when an animated close
    // ends; at the counter the joystick canvas stays hidden.
    void NewCanvasState(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void OnOffCanvas(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas);

    // Switches the HUD group (as components; their objects stay active) for full-screen events;
    // the pop-up canvases listed end enabled whatever the state.
    void SetCanvases(bool state, const std::vector<eng::ui::Canvas*>& popUpCanvases);
    // The cash and energy bars take taps or not.
    void SetEconomyCanvases(bool interactable);

    void ShowHint(const std::string& text);
    // A medium haptic pulse, then the hint in red.
    void ShowRedHint(const std::string& text);
    // As ShowRedHint, dropped while an earlier rack hint (or any hint after it) is on screen.
    void ShowRedHintRacks(const std::string& text);
    // Shrinks the hint away in 0.15 s of game time / of real time.
    void HideHint();
    void HideHintUnscaledTime();

    // 0.1 s (game time) later: the hint for a furniture piece, popped once per piece the
    // crosshair rests on (again only after it rested on nothing) / shrinks it away.
    void ShowHintFurniturePick(const std::string& text, Furniture* furniture);
    void HideHintFurniturePick();
    eng::Ref<Furniture> previousFurniture;

    void ShowBoxSpecsCanvas();
    void HideBoxSpecsCanvas();

    // A light haptic pulse when "haptics" is 1; then the tap sound when asked.
    void VibrateAndSoundBttn(bool playTapSound);

    // The pointer is over an element of the interface that takes pointer events.
    bool isMouseOverUI() const;

private:
    void Open(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void Close(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void SetPersistentCanvases(bool on, bool isStoreCanvas);
    void SetHintColor(bool red);
    void ShrinkHint(bool realTime);
    eng::GameObject* HintObject() const;
    eng::GameObject* HintPanel() const;
};

}  // namespace garmora
