/*
 * Shows and hides pop-ups and the hint line by scaling a panel, with its canvas object switched on
 * before it grows and off after it has shrunk. Each animation is a chain in which a finished tween
 * starts the next. A new animation first kills the tweens on its panel, which drops the rest of
 * the old chain, so the latest call decides what stays on screen. The hint methods share one
 * panel, one text colour and isRackHintShowing, and opening a pop-up also sends the hint away.
 */
#include "foundation/ui/UICanvases.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/script/Snapshot.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/FPCCanvas.h"

namespace garmora {

UICanvases* UICanvases::Current() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->UICanvases) return refs->UICanvases;
    return Instance();
}

namespace tw = eng::tween;

namespace {
constexpr float kPop = 0.35f, kSettle = 0.1f, kHold = 2.f, kHide = 0.15f;
const char* const kLightPulse = "light";
const char* const kMediumPulse = "medium";

void ScrollToTop(UICanvas* canvas) {
    for (eng::ui::ScrollRect* view : canvas->gameObject()->GetComponentsInChildren<eng::ui::ScrollRect>()) view->ScrollToTop();
}

void SetInteractable(const eng::Ref<eng::ui::Selectable>& button, bool on) {
    if (eng::ui::Selectable* b = button.Get()) b->interactable = on;
}

// Null stands for a missing canvas as well as a missing panel; callers take it as "nothing to
// animate".
eng::Transform* PanelOf(const UICanvas* c) { return c && c->scalingPanel ? c->scalingPanel->transform() : nullptr; }

// The next step of an animation, run only while the panel's object still exists.
void ScaleIfAlive(const eng::Ref<eng::GameObject>& panel, float to, float duration) {
    if (eng::GameObject* p = panel.Get()) tw::Scale(p->transform(), to, duration);
}
// The hint line pops in, settles, holds, pops out and hides; then `hidden` runs. Each step checks
// that the line still exists.
void PopHint(eng::GameObject* hint, eng::GameObject* panelObj, std::function<void()> hidden) {
    // A kill on the panel's tweens cuts this chain, and `hidden` then does not run: whoever kills
    // it takes over the hiding.
    eng::Ref<eng::GameObject> hintRef(hint);
    eng::Ref<eng::GameObject> panelRef(panelObj);
    tw::Scale(panelObj->transform(), 1.2f, kPop).OnComplete([=] {
        eng::GameObject* p = panelRef.Get();
        if (!p) return;
        tw::Scale(p->transform(), 1.f, kSettle);
        // The delay counts from the same moment as the settling above, which runs inside it. The
        // whole show lasts 0.35 + 2 + 0.1 + 0.35 = 2.8 s.
        tw::Scale(p->transform(), 1.2f, kSettle).SetDelay(kHold).OnComplete([=] {
            eng::GameObject* q = panelRef.Get();
            if (!q) return;
            tw::Scale(q->transform(), 0.f, kPop).OnComplete([=] {
                if (eng::GameObject* h = hintRef.Get()) h->SetActive(false);
                if (hidden) hidden();
            });
        });
    });
}
}  // namespace

eng::GameObject* UICanvases::HintObject() const {
    // Null when any link is missing; callers test this and HintPanel before touching hintCanvas.
    return hintCanvas && hintCanvas->uiCanvas ? hintCanvas->uiCanvas->gameObject() : nullptr;
}
eng::GameObject* UICanvases::HintPanel() const {
    return hintCanvas && hintCanvas->uiCanvas ? hintCanvas->uiCanvas->scalingPanel : nullptr;
}

// ---- pop-ups

void UICanvases::NewCanvasState(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    OnOffCanvas(canvas, state, isTurnOffPersistentCanvases, isStoreCanvas);
}

void UICanvases::OnOffCanvas(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    if (!canvas) {
        GM_WARN("canvas layer: asked to ", state ? "open" : "close", " a missing canvas");
        return;
    }
    if (state)
        Open(canvas, isTurnOffPersistentCanvases, isStoreCanvas);
    else
        Close(canvas, isTurnOffPersistentCanvases, isStoreCanvas);
}

void UICanvases::SetPersistentCanvases(bool on, bool isStoreCanvas) {
    // No count of open pop-ups is kept: the latest call decides. A close should pass the same
    // flags as its open, since opening without isStoreCanvas and closing with it would leave the
    // top bar hidden.
    SetInteractable(settingsBttn, on);
    SetInteractable(interiorDesignBttn, on);
    if (gameplayCanvas) gameplayCanvas->SetActive(on);
    // The counter is looked at when the canvases return, not when the pop-up opened, so a player
    // who has reached it meanwhile gets no joystick canvas.
    if (fpcCanvas) fpcCanvas->gameObject()->SetActive(on && !GameConstants::playerAtCounter);
    if (topBarCanvas && !isStoreCanvas) topBarCanvas->SetActive(on);
}

// ---- the HUD group and the economy bars

void UICanvases::SetCanvases(bool state, const std::vector<eng::ui::Canvas*>& popUpCanvases) {
    // Raised before any canvas is switched, so listeners still find the group as it was; the
    // matching event at the end comes after the switching.
    if (!state) onHudGroupTurningOff.Invoke();
    for (const auto& c : canvasesToTurnOffOn)
        if (eng::ui::Canvas* canvas = c.Get()) canvas->setEnabled(state);
    // Runs after the group's loop, so a canvas that is in both lists ends enabled even when the
    // group goes off.
    for (eng::ui::Canvas* canvas : popUpCanvases)
        if (canvas) canvas->setEnabled(true);
    if (state) onHudGroupTurnedOn.Invoke();
}

void UICanvases::SetEconomyCanvases(bool interactable) {
    // Only the raycasters are switched, so the bars stay visible while they take no taps.
    for (const auto& r : economyCanvases)
        if (eng::ui::GraphicRaycaster* raycaster = r.Get()) raycaster->setEnabled(interactable);
}

bool UICanvases::isMouseOverUI() const {
    auto* ui = engine().GetModule<eng::ui::UiSystem>();
    // Without a UI module the answer is false.
    return ui && ui->IsPointerOverUI();
}

void UICanvases::Open(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    // The interface goes at once, before the panel grows, whereas Close brings it back when its
    // animation has ended.
    if (isTurnOffPersistentCanvases) SetPersistentCanvases(false, isStoreCanvas);
    if (eng::Transform* panel = PanelOf(canvas)) {
        // A close still running on this panel would deactivate the canvas at its end.
        tw::Kill(panel);
        // Its lists open at their top: they are laid out at full size for that, then it grows.
        panel->setLocalScale(eng::Vec3(1.f));
        // Activated before the scrolling, which needs the lists laid out, and set to zero size
        // after it.
        canvas->gameObject()->SetActive(true);
        ScrollToTop(canvas);
        panel->setLocalScale(eng::Vec3(0.f));
        eng::Ref<eng::GameObject> panelRef(canvas->scalingPanel);
        tw::Scale(panel, 1.2f, kPop).OnComplete([panelRef] { ScaleIfAlive(panelRef, 1.f, kSettle); });
    } else {
        canvas->gameObject()->SetActive(true);
        ScrollToTop(canvas);
    }
    // A hint meant to be seen along with the pop-up has to be shown after this call; ShowHint then
    // kills the shrinking started here.
    HideHint();
}

void UICanvases::Close(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    eng::Transform* panel = PanelOf(canvas);
    if (!panel) {
        // Switched at once; the in-game interface comes back as after an animated close, or it
        // would stay hidden with nothing left to bring it back.
        canvas->gameObject()->SetActive(false);
        if (isTurnOffPersistentCanvases) SetPersistentCanvases(true, isStoreCanvas);
        return;
    }
    // Drops what is left of an opening animation, so closing starts from the size the panel has
    // now.
    tw::Kill(panel);
    eng::Ref<UICanvas> target(canvas);
    eng::Ref<UICanvases> self(this);
    eng::Ref<eng::GameObject> panelRef(canvas->scalingPanel);
    tw::Scale(panel, 1.2f, kSettle).OnComplete([=] {
        eng::GameObject* p = panelRef.Get();
        if (!p) return;
        // The canvas is switched off once the panel is at zero, 0.45 s after the call. A reopening
        // before that kills this chain, so neither the switch-off nor the return of the interface
        // happens.
        tw::Scale(p->transform(), 0.f, kPop).OnComplete([=] {
            if (UICanvas* c = target.Get()) c->gameObject()->SetActive(false);
            if (isTurnOffPersistentCanvases)
                if (UICanvases* s = self.Get()) s->SetPersistentCanvases(true, isStoreCanvas);
        });
    });
}

// ---- the hint line

void UICanvases::ShowHint(const std::string& text) {
    eng::GameObject* hint = HintObject();
    eng::GameObject* panelObj = HintPanel();
    if (!hint || !panelObj) {
        GM_WARN("canvas layer: no hint line in the scene for '", text, "'");
        return;
    }
    // A furniture hint's hide still waiting from an earlier target must not take this line away.
    CancelInvoke("HideHintFurniturePick");
    eng::Transform* panel = panelObj->transform();
    tw::Kill(panel);
    // Back to the normal colour on each show, so an earlier red hint does not tint this one.
    // ShowRedHint therefore colours the line after calling here.
    SetHintColor(false);
    if (eng::ui::Text* line = hintCanvas->hintText.Get()) line->setText(text);
    if (auto* snapshot = engine().GetModule<eng::StateSnapshot>()) snapshot->ReportHint(text, false);
    // Shrunk before it is activated, so the line does not flash up at its old size.
    panel->setLocalScale(eng::Vec3(0.f));
    hint->SetActive(true);
    eng::Ref<UICanvases> self(this);
    // The rack flag falls when the line has run its course, not when a newer show cuts it short:
    // the newer line then carries the flag to its own end.
    PopHint(hint, panelObj, [self] {
        if (UICanvases* s = self.Get()) s->isRackHintShowing = false;
    });
}

void UICanvases::ShowHintFurniturePick(const std::string& text, Furniture* furniture) {
    // Held as a Ref because the piece may be destroyed during the 0.1 s wait.
    eng::Ref<Furniture> piece(furniture);
    Invoke("ShowHintFurniturePick", 0.1f, [this, text, piece] {
        eng::GameObject* hint = HintObject();
        eng::GameObject* panelObj = HintPanel();
        if (!hint || !panelObj) return;
        // Set before the same-piece test, so a changed text for the piece already shown appears
        // without a new pop.
        if (eng::ui::Text* line = hintCanvas->hintText.Get()) line->setText(text);
        if (previousFurniture && previousFurniture.Get() == piece.Get()) return;
        if (!previousFurniture) previousFurniture = piece;
        if (auto* snapshot = engine().GetModule<eng::StateSnapshot>()) snapshot->ReportHint(text, false);
        eng::Transform* panel = panelObj->transform();
        tw::Kill(panel);
        panel->setLocalScale(eng::Vec3(0.f));
        hint->SetActive(true);
        PopHint(hint, panelObj, {});
    });
}

void UICanvases::HideHintFurniturePick() {
    Invoke("HideHintFurniturePick", 0.1f, [this] {
        ReferenceManager* refs = ReferenceManager::Instance();
        // Looked at after the wait: if the crosshair has landed on something by then, the piece is
        // remembered; if it rests on nothing, looking at the same piece again pops the hint anew.
        // A missing registry or interaction manager counts as nothing.
        if (!refs || !refs->InteractionManager || !refs->InteractionManager->currentHitObject)
            previousFurniture = eng::Ref<Furniture>();
        eng::GameObject* hint = HintObject();
        eng::GameObject* panelObj = HintPanel();
        if (!hint || !panelObj) return;
        eng::Transform* panel = panelObj->transform();
        tw::Kill(panel);
        const eng::Vec3 s = panel->localScale();
        // Nothing to shrink when the line is inactive and its scale vector is shorter than 0.00001
        // (squared, 1e-10). An active line still at zero, as at the start of a pop, goes on to be
        // hidden.
        if (!hint->activeSelf() && glm::dot(s, s) < 1e-10f) return;
        eng::Ref<UICanvases> self(this);
        eng::Ref<eng::GameObject> hintRef(hint);
        tw::Scale(panel, 0.f, kHide).OnComplete([=] {
            if (eng::GameObject* h = hintRef.Get()) h->SetActive(false);
            // The colour is reset once the line is gone, so a red hint stays red while it shrinks.
            if (UICanvases* c = self.Get()) c->SetHintColor(false);
        });
    });
}

void UICanvases::SetHintColor(bool red) {
    if (!hintCanvas) return;
    if (eng::ui::Text* line = hintCanvas->hintText.Get())
        line->color = red ? hintCanvas->redTextColor : hintCanvas->normalTextColor;
}

void UICanvases::ShowRedHint(const std::string& text) {
    if (PrefsManager::isHapticsOn() == 1) eng::Haptics::Play(kMediumPulse);
    ShowHint(text);
    // ShowHint has already warned and given up in this case; the snapshot must not report a red
    // hint that was not shown.
    if (!HintObject() || !HintPanel()) return;
    SetHintColor(true);
    // ShowHint has just reported the same text as a normal hint; this second report marks it red.
    if (auto* snapshot = engine().GetModule<eng::StateSnapshot>()) snapshot->ReportHint(text, true);
}

void UICanvases::ShowRedHintRacks(const std::string& text) {
    // Repeated calls would otherwise restart the pop and the haptic pulse each time. The flag
    // falls when the line's full run or ShrinkHint ends.
    if (isRackHintShowing) return;
    isRackHintShowing = true;
    ShowRedHint(text);
}

void UICanvases::ShrinkHint(bool realTime) {
    eng::GameObject* hint = HintObject();
    eng::GameObject* panelObj = HintPanel();
    if (!hint || !panelObj) return;
    eng::Transform* panel = panelObj->transform();
    // Cuts PopHint's chain along with its callback, so the completion below has to clear the rack
    // flag itself.
    tw::Kill(panel);
    eng::Ref<UICanvases> self(this);
    eng::Ref<eng::GameObject> hintRef(hint);
    tw::Scale(panel, 0.f, kHide).SetUpdate(realTime).OnComplete([=] {
        // The canvas layer and the line are checked separately, since either can be gone without
        // the other.
        UICanvases* s = self.Get();
        if (s) s->isRackHintShowing = false;
        if (eng::GameObject* h = hintRef.Get()) h->SetActive(false);
        if (s) s->SetHintColor(false);
    });
}

void UICanvases::HideHint() {
    ShrinkHint(false);
    // The stack's warning banner goes with the hint it repeats.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->boxesStackManager)
        refs->boxesStackManager->HideWarningInst();
}

// Runs on real time, so the hint goes even while game time stands still; unlike HideHint, it
// leaves the warning banner alone.
void UICanvases::HideHintUnscaledTime() { ShrinkHint(true); }

// ---- the box look-at panel

void UICanvases::ShowBoxSpecsCanvas() {
    eng::Transform* panel = PanelOf(boxSpecsCanvas);
    // Unlike Open, this needs a scaling panel: without one the canvas is not shown at all. It also
    // leaves the hint and the persistent canvases alone.
    if (!panel) return;
    // A hide still running would deactivate the canvas at its end.
    tw::Kill(panel);
    panel->setLocalScale(eng::Vec3(0.f));
    boxSpecsCanvas->gameObject()->SetActive(true);
    eng::Ref<eng::GameObject> panelRef(boxSpecsCanvas->scalingPanel);
    tw::Scale(panel, 1.2f, kPop).OnComplete([panelRef] { ScaleIfAlive(panelRef, 1.f, kSettle); });
}

void UICanvases::HideBoxSpecsCanvas() {
    eng::Transform* panel = PanelOf(boxSpecsCanvas);
    if (!panel) return;
    tw::Kill(panel);
    eng::Ref<UICanvas> target(boxSpecsCanvas);
    // A single shrink without the swell that Close begins with; the canvas goes off once it has
    // ended.
    tw::Scale(panel, 0.f, kHide).OnComplete([target] {
        if (UICanvas* c = target.Get()) c->gameObject()->SetActive(false);
    });
}

// ---- button feedback

void UICanvases::VibrateAndSoundBttn(bool playTapSound) {
    // The pulse depends on the haptics setting alone and comes even when no tap sound is asked
    // for.
    if (PrefsManager::isHapticsOn() == 1) eng::Haptics::Play(kLightPulse);
    if (!playTapSound) return;
    // The sound manager obeys "sfx" itself.
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->SoundManager)
        refs->SoundManager->PlayBttnTapSound();
    else
        GM_WARN("canvas layer: no sound manager in the registry for the tap sound");
}

}  // namespace garmora
