#include "foundation/ui/UICanvases.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"

namespace garmora {

namespace tw = eng::tween;

namespace {
constexpr float kPop = 0.35f, kSettle = 0.1f, kHold = 2.f, kHide = 0.15f;
const char* const kTapClip = "ui/tap";

eng::Transform* PanelOf(const UICanvas* c) { return c && c->scalingPanel ? c->scalingPanel->transform() : nullptr; }

// The next step of an animation, run only while the panel's object still exists.
void ScaleIfAlive(const eng::Ref<eng::GameObject>& panel, float to, float duration) {
    if (eng::GameObject* p = panel.Get()) tw::Scale(p->transform(), to, duration);
}
}  // namespace

eng::GameObject* UICanvases::HintObject() const {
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
    if (gameplayCanvas) gameplayCanvas->SetActive(on);
    if (fpcCanvas) fpcCanvas->SetActive(on && !GameConstants::playerAtCounter);
    if (topBarCanvas && !isStoreCanvas) topBarCanvas->SetActive(on);
}

void UICanvases::Open(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    if (isTurnOffPersistentCanvases) SetPersistentCanvases(false, isStoreCanvas);
    if (eng::Transform* panel = PanelOf(canvas)) {
        // A close still running on this panel would deactivate the canvas at its end.
        tw::Kill(panel);
        panel->setLocalScale(eng::Vec3(0.f));
        canvas->gameObject()->SetActive(true);
        eng::Ref<eng::GameObject> panelRef(canvas->scalingPanel);
        tw::Scale(panel, 1.2f, kPop).OnComplete([panelRef] { ScaleIfAlive(panelRef, 1.f, kSettle); });
    } else {
        canvas->gameObject()->SetActive(true);
    }
    HideHint();
}

void UICanvases::Close(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas) {
    eng::Transform* panel = PanelOf(canvas);
    if (!panel) {
        // Switched at once, and the in-game interface comes back as after an animated close.
        canvas->gameObject()->SetActive(false);
        if (isTurnOffPersistentCanvases) SetPersistentCanvases(true, isStoreCanvas);
        return;
    }
    tw::Kill(panel);
    eng::Ref<UICanvas> target(canvas);
    eng::Ref<UICanvases> self(this);
    eng::Ref<eng::GameObject> panelRef(canvas->scalingPanel);
    tw::Scale(panel, 1.2f, kSettle).OnComplete([=] {
        eng::GameObject* p = panelRef.Get();
        if (!p) return;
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
    eng::Transform* panel = panelObj->transform();
    tw::Kill(panel);
    hintCanvas->hintTextColor = hintCanvas->normalTextColor;
    hintCanvas->hintText = text;
    panel->setLocalScale(eng::Vec3(0.f));
    hint->SetActive(true);
    eng::Ref<UICanvases> self(this);
    eng::Ref<eng::GameObject> hintRef(hint);
    eng::Ref<eng::GameObject> panelRef(panelObj);
    tw::Scale(panel, 1.2f, kPop).OnComplete([=] {
        eng::GameObject* p = panelRef.Get();
        if (!p) return;
        tw::Scale(p->transform(), 1.f, kSettle);
        tw::Scale(p->transform(), 1.2f, kSettle).SetDelay(kHold).OnComplete([=] {
            eng::GameObject* q = panelRef.Get();
            if (!q) return;
            tw::Scale(q->transform(), 0.f, kPop).OnComplete([=] {
                if (eng::GameObject* h = hintRef.Get()) h->SetActive(false);
                if (UICanvases* s = self.Get()) s->isRackHintShowing = false;
            });
        });
    });
}

void UICanvases::ShowRedHint(const std::string& text) {
    if (PrefsManager::isHapticsOn() == 1) ++mediumHapticPulses;
    ShowHint(text);
    if (hintCanvas) hintCanvas->hintTextColor = hintCanvas->redTextColor;
}

void UICanvases::ShowRedHintRacks(const std::string& text) {
    if (isRackHintShowing) return;
    isRackHintShowing = true;
    ShowRedHint(text);
}

void UICanvases::ShrinkHint(bool realTime) {
    eng::GameObject* hint = HintObject();
    eng::GameObject* panelObj = HintPanel();
    if (!hint || !panelObj) return;
    eng::Transform* panel = panelObj->transform();
    tw::Kill(panel);
    eng::Ref<UICanvases> self(this);
    eng::Ref<eng::GameObject> hintRef(hint);
    tw::Scale(panel, 0.f, kHide).SetUpdate(realTime).OnComplete([=] {
        UICanvases* s = self.Get();
        if (s) s->isRackHintShowing = false;
        if (eng::GameObject* h = hintRef.Get()) h->SetActive(false);
        if (s && s->hintCanvas) s->hintCanvas->hintTextColor = s->hintCanvas->normalTextColor;
    });
}

void UICanvases::HideHint() { ShrinkHint(false); }

void UICanvases::HideHintUnscaledTime() { ShrinkHint(true); }

// ---- the box look-at panel

void UICanvases::ShowBoxSpecsCanvas() {
    eng::Transform* panel = PanelOf(boxSpecsCanvas);
    if (!panel) return;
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
    tw::Scale(panel, 0.f, kHide).OnComplete([target] {
        if (UICanvas* c = target.Get()) c->gameObject()->SetActive(false);
    });
}

// ---- button feedback

void UICanvases::VibrateAndSoundBttn(bool playTapSound) {
    if (PrefsManager::isHapticsOn() == 1) ++lightHapticPulses;
    if (!playTapSound || PrefsManager::isSfxOn() != 1) return;
    if (auto* audio = engine().GetModule<eng::audio::AudioModule>()) audio->PlayOneShot(kTapClip);
}

}  // namespace garmora
