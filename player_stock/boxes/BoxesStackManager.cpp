/*
 * Lets the player carry several boxes: a stack besides the box in hand, the award that unlocks it,
 * the counter and the pop-ups. BuildBoxesStack reads the settings file, creates the objects and
 * links them to the offer and the canvas. PushToStack adds a box at the front of the list and
 * PopFromStackToHand takes it from there; the remaining boxes are then tweened to their new places
 * and the counter is refreshed. stackCapacity counts stacked boxes alone, while totalCapacity adds
 * the one in hand. Pushing needs isStackingActive, which an award or the debug start sets.
 */
#include "player_stock/boxes/BoxesStackManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/persist/TextFile.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesStackRewInteractable.h"
#include "player_stock/boxes/BoxesStackRewardedManager.h"
#include "player_stock/boxes/BoxesStackTimer.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/ContentReader.h"
#include "player_stock/store/GameLayers.h"
#include "progression/objectives/ObjectiveController.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

constexpr const char* kStackingFile = "boxes/stacking.json";
constexpr const char* kOfferName = "BoxesStackOffer";  // the store layout's object
const eng::Vec4 kDailyLook{0.98f, 0.78f, 0.2f, 1.f};
const eng::Vec4 kLifeTimeLook{0.62f, 0.38f, 0.92f, 1.f};

// The offer on the store layout's object: targetable, outlined while targeted, with a look for
// each kind of upgrade (boxes stacked on its top, gold for the day, violet for good).
void BuildOffer(eng::Engine& e, BoxesStackRewardedManager& rewarded) {
    eng::GameObject* offer = e.Find(kOfferName);
    if (!offer) {
        GM_ERROR("store layout: no \"", kOfferName, "\"; box stacking has no offer");
        return;
    }
    offer->setLayer(GameLayers::kInteractable);
    offer->AddComponent<eng::BoxCollider>();
    auto* interactable = offer->AddComponent<BoxesStackRewInteractable>();
    auto* outline = offer->AddComponent<eng::Highlight>();
    outline->SetOn(false);
    interactable->highlightState = offer->AddComponent<HighlightState>();
    interactable->highlightState->highlightEffect = outline;
    auto look = [&](const char* name, const eng::Vec4& color) {
        eng::GameObject* holder = e.CreateObject(name, offer->transform());
        // The rise of 0.2 per box equals the height scale, and each box is 0.1 narrower than the
        // one below: centres at 0.62, 0.82 and 1.02, widths 0.8, 0.7 and 0.6.
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* box = e.CreateObject("Box_" + std::to_string(i), holder->transform());
            box->setLayer(GameLayers::kInteractable);
            box->transform()->setLocalPosition({0.f, 0.62f + 0.2f * static_cast<float>(i), 0.f});
            box->transform()->setLocalScale({0.8f - 0.1f * static_cast<float>(i), 0.2f, 0.8f - 0.1f * static_cast<float>(i)});
            box->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
        }
        // Both looks start hidden; the rewarded manager gets the holders, so one call on a holder
        // shows or hides all three boxes.
        holder->SetActive(false);
        return holder;
    };
    rewarded.boxesStackMesh_Daily = look("BoxesStackMesh_Daily", kDailyLook);
    rewarded.boxesStackMesh_LifeTime = look("BoxesStackMesh_LifeTime", kLifeTimeLook);
    rewarded.boxesStackInteractable = offer;
}

// Tolerates null because the canvas objects are bound only when the canvas file could be read.
void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Built on the first call and then shared. BuildBoxesStack fills the members from this table and
// BoxesStackCanvasErrors checks a canvas against it, so renaming or moving an object in the canvas
// means changing its path here.
const eng::ui::BindingTable<BoxesStackManager>& Bindings() {
    namespace ui = eng::ui;
    using M = BoxesStackManager;
    static const ui::BindingTable<M> table = {
        ui::Bind("BoxesStackManager.pickedBoxesGO", &M::pickedBoxesGO, "PickedBoxes"),
        ui::Bind("BoxesStackManager.totalPickedBoxesTxt", &M::totalPickedBoxesTxt,
                 "PickedBoxes/PickedBoxesText"),
        ui::Bind("BoxesStackManager.warnInstGO", &M::warnInstGO, "WarnInst"),
        ui::Bind("BoxesStackManager.warnInstTweenBG", &M::warnInstTweenBG, "WarnInst/WarnInstBG"),
        ui::Bind("BoxesStackManager.warnInstTxt", &M::warnInstTxt, "WarnInst/WarnInstBG/WarnInstText"),
        ui::Bind("BoxesStackManager.stackAwardInstCanvas", &M::stackAwardInstCanvas, "StackAwardInstCanvas"),
        ui::Bind("BoxesStackManager.stackAwardInstTweenBG", &M::stackAwardInstTweenBG, "StackAwardInstCanvas/AwardBG"),
        ui::Bind("BoxesStackManager.stackAwardTitleTxt", &M::stackAwardTitleTxt, "StackAwardInstCanvas/AwardBG/Title"),
        ui::Bind("BoxesStackManager.stackAwardInstTxt", &M::stackAwardInstTxt, "StackAwardInstCanvas/AwardBG/Message"),
        ui::Bind("BoxesStackManager.stackAwardInstOkBtn", &M::stackAwardInstOkBtn, "StackAwardInstCanvas/AwardBG/OkBttn")};
    return table;
}

// A table of its own, since these members belong to the timer component that BuildBoxesStack adds
// to the canvas root.
const eng::ui::BindingTable<BoxesStackTimer>& TimerBindings() {
    namespace ui = eng::ui;
    using T = BoxesStackTimer;
    static const ui::BindingTable<T> table = {
        ui::Bind("BoxesStackTimer.timerGO", &T::timerGO, "Timer"),
        ui::Bind("BoxesStackTimer.timerTweenBG", &T::timerTweenBG, "Timer/TimerBG"),
        ui::Bind("BoxesStackTimer.remainingTimeText", &T::remainingTimeText, "Timer/TimerBG/RemainingTime")};
    return table;
}

}  // namespace

// ---- the stacking table

StackingLoad LoadStackingSettingsFromText(const std::string& text, const std::string& file) {
    // Problems are gathered in load.errors and reading goes on, so one run reports as many as it
    // can. Only text that does not parse returns at once, with the settings still at their
    // defaults.
    StackingLoad load;
    ContentReader r(file, load.errors);
    eng::json::Json doc;
    if (!r.Parse(text, doc)) return load;
    StackingSettings& s = load.settings;
    r.OnlyKeys(doc, "", {"stackPositions", "capacities", "times"});
    if (const auto* list = r.Member(doc, "", "stackPositions")) {
        if (!list->is_array() || list->empty()) {
            r.Error("stackPositions", "must be a list of positions");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string p = ContentReader::At("stackPositions", i);
                const auto& o = (*list)[i];
                // A bad entry is reported and left out, so the entries after it move down one
                // index.
                if (!o.is_object()) {
                    r.Error(p, "must be an object");
                    continue;
                }
                r.OnlyKeys(o, p, {"position", "rotation"});
                eng::Vec3 pos{0.f}, rot{0.f};
                r.Vec3(o, p, "position", true, pos);
                r.Vec3(o, p, "rotation", false, rot);
                // Position and rotation are pushed together because BuildBoxesStack pairs the two
                // lists by index. An entry without a rotation gets zero.
                s.stackPositions.push_back(pos);
                s.stackRotations.push_back(rot);
            }
        }
    }
    if (const auto* c = r.Member(doc, "", "capacities"); c && c->is_object()) {
        r.OnlyKeys(*c, "capacities", {"rewardedAdCapacity", "maxStackCapacity", "capacityIncreaseStep", "debugCapacity"});
        r.Int(*c, "capacities", "rewardedAdCapacity", true, 1, 50, s.rewardedAdCapacity);
        r.Int(*c, "capacities", "maxStackCapacity", true, 1, 50, s.maxStackCapacity);
        r.Int(*c, "capacities", "capacityIncreaseStep", true, 1, 50, s.capacityIncreaseStep);
        r.Int(*c, "capacities", "debugCapacity", true, 1, 50, s.debugCapacity);
        // Equal values pass: a rewarded capacity of 4 accepts a maximum of 4 but not of 3.
        if (s.maxStackCapacity < s.rewardedAdCapacity)
            r.Error("capacities.maxStackCapacity", "must be at least rewardedAdCapacity");
    } else if (c) {
        // Reached only when the section is there but is not an object.
        r.Error("capacities", "must be an object");
    }
    if (const auto* t = r.Member(doc, "", "times"); t && t->is_object()) {
        r.OnlyKeys(*t, "times", {"instPopTime", "instStayTime", "timerPopTime", "initialActivationDelay"});
        r.Float(*t, "times", "instPopTime", true, s.instPopTime, true);
        r.Float(*t, "times", "instStayTime", true, s.instStayTime, true);
        r.Float(*t, "times", "timerPopTime", true, s.timerPopTime, true);
        r.Float(*t, "times", "initialActivationDelay", true, s.initialActivationDelay, true);
    } else if (t) {
        r.Error("times", "must be an object");
    }
    // Each stacked box needs its own position, so 3 positions with a rewarded capacity of 4 are an
    // error. An empty list is passed over here, since a list that is empty or has only bad entries
    // was reported above.
    if (!s.stackPositions.empty() && static_cast<int>(s.stackPositions.size()) < s.rewardedAdCapacity)
        r.Error("stackPositions", "holds " + std::to_string(s.stackPositions.size()) +
                                      " positions, fewer than rewardedAdCapacity " + std::to_string(s.rewardedAdCapacity));
    return load;
}

StackingLoad LoadStackingSettings() {
    return eng::LoadContentFile(eng::AssetsDir() / kStackingFile, LoadStackingSettingsFromText);
}

std::vector<std::string> StackingErrors() { return LoadStackingSettings().errors; }

// Takes only what the manager itself uses. BuildBoxesStack passes the positions, timerPopTime and
// initialActivationDelay on to the objects that need them.
void BoxesStackManager::Apply(const StackingSettings& s) {
    rewardedAdCapacity = s.rewardedAdCapacity;
    maxStackCapacity = s.maxStackCapacity;
    capacityIncreaseStep = s.capacityIncreaseStep;
    debugCapacity = s.debugCapacity;
    instPopTime = s.instPopTime;
    instStayTime = s.instStayTime;
}

// ---- start

void BoxesStackManager::Start() {
    ResetStack();
    // A stack capacity of 1 gives a total of 2: one box stacked and one in hand.
    SetStackCapacity(1);
    UpdateStackCanvas();
    // The debug switch comes after the defaults so that it overrides both the active flag and the
    // capacity just set.
    if (isActivationOnDebug) {
        isStackingActive = isStackingActiveDebug;
        SetStackCapacity(debugCapacity);
        SetActive(boxesStackCanvas, true);
    }
    if (ReferenceManager* refs = ReferenceManager::Instance()) playerController = refs->PlayerController;
}

void BoxesStackManager::ResetStack() {
    currentlyStacked = 0;
    // Tweens still running are killed, or a box that has left the stack would go on gliding to its
    // old place. The boxes themselves are neither destroyed nor put down.
    for (const auto& b : stackedBoxInteractables)
        if (BoxInteractable* box = b.Get()) tw::Kill(box->transform());
    stackedBoxInteractables.clear();
}

// PushToStack checks against stackCapacity, while the counter and the award texts use
// totalCapacity. The two must change together, so set them only through here.
void BoxesStackManager::SetStackCapacity(int capacity) {
    stackCapacity = capacity;
    totalCapacity = capacity + 1;
}

void BoxesStackManager::SetCapacityTo_Default() {
    SetStackCapacity(1);
    UpdateStackCanvas();
}

void BoxesStackManager::SetCapacityTo_Max() {
    SetStackCapacity(maxStackCapacity);
    UpdateStackCanvas();
}

void BoxesStackManager::IncreaseCapacityByStep() {
    // Clamped to the maximum: capacity 4 with a step of 3 and a maximum of 6 gives 6, and the next
    // call finds no change and returns.
    newCapacity = std::min(stackCapacity + capacityIncreaseStep, maxStackCapacity);
    if (newCapacity == stackCapacity) return;
    SetStackCapacity(newCapacity);
    UpdateStackCanvas();
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->InteractionManager)
        refs->InteractionManager->ResetRaycast();
}

// ---- the stack

bool BoxesStackManager::IsStacked(const BoxInteractable* box) const {
    // Testing the argument keeps a null box from matching a reference whose box has been
    // destroyed.
    for (const auto& b : stackedBoxInteractables)
        if (box && b.Get() == box) return true;
    return false;
}

// Returns false and leaves the list alone when stacking is off, the stack is full, the box is null
// or it is already stacked.
bool BoxesStackManager::PushToStack(BoxInteractable* box) {
    if (!isStackingActive) {
        if (isDebug) GM_WARN("STACKING DISABLED! Box NOT pushed to the stack.");
        UpdateStackCanvas();
        return false;
    }
    if (currentlyStacked >= stackCapacity) {
        if (isDebug) GM_WARN("Tried to add a box but the stack is full.");
        return false;
    }
    if (!box || IsStacked(box)) return false;
    // The newest box takes index 0, and with it the first stack position, which moves the others
    // back one place. Pushing A, B and C gives C, B, A, so C comes off first.
    stackedBoxInteractables.insert(stackedBoxInteractables.begin(), eng::Ref<BoxInteractable>(box));
    ++currentlyStacked;
    UpdateStackVisuals();
    return true;
}

void BoxesStackManager::UpdateStackVisuals() {
    // A stacked box destroyed meanwhile (a sold storage unit, a discard) leaves the stack.
    std::erase_if(stackedBoxInteractables, [](const eng::Ref<BoxInteractable>& b) { return !b.Get(); });
    currentlyStacked = static_cast<int>(stackedBoxInteractables.size());
    for (std::size_t i = 0; i < stackedBoxInteractables.size(); ++i) {
        if (i >= stackPositions.size()) {
            if (isDebug) GM_WARN("Not enough stack positions defined.");
            return;
        }
        eng::Transform* t = stackedBoxInteractables[i]->transform();
        const eng::Transform* target = stackPositions[i];
        // A second push or pop within kStackMoveSeconds would otherwise leave two tweens pulling
        // the box towards different places.
        tw::Kill(t);
        // The target is given in local values, so the box ends up on its position only if it hangs
        // under the same parent as the stack positions.
        tw::MoveLocal(t, target->localPosition(), kStackMoveSeconds).SetEase(tw::Ease::OutQuad);
        tw::RotateLocal(t, target->localEulerAngles(), kStackMoveSeconds).SetEase(tw::Ease::OutQuad);
    }
    UpdateStackCanvas();
}

void BoxesStackManager::PopFromStackToHand() {
    // Destroyed boxes go first, so that the count is true and the front entry used below is a live
    // box.
    std::erase_if(stackedBoxInteractables, [](const eng::Ref<BoxInteractable>& b) { return !b.Get(); });
    currentlyStacked = static_cast<int>(stackedBoxInteractables.size());
    if (currentlyStacked == 0) {
        if (isDebug) GM_WARN("Stack is empty. No box to pop.");
        // The refresh can switch the counter on, so hiding it has to come afterwards.
        UpdateStackCanvas();
        SetActive(pickedBoxesGO, false);
        return;
    }
    BoxInteractable* topBox = stackedBoxInteractables.front().Get();
    // The box leaves the list before OnPicked, so IsStacked no longer finds it from there on. The
    // refresh follows OnPicked, so the counter sees the hand as that call left it.
    stackedBoxInteractables.erase(stackedBoxInteractables.begin());
    --currentlyStacked;
    topBox->OnPicked();
    UpdateStackVisuals();
}

void BoxesStackManager::UpdateStackCanvas() {
    SetActive(pickedBoxesGO, isStackingActive);
    if (!isStackingActive) return;
    PlayerController* player = playerController;
    // Start refreshes the counter before it sets playerController, so the player is looked up here
    // when the member is still null.
    if (!player)
        if (ReferenceManager* refs = ReferenceManager::Instance()) player = refs->PlayerController;
    hasBoxInHand = player && player->isCarryingBox;
    // The counter is hidden for as long as a furniture box is the one in hand.
    if (hasBoxInHand && player->carriedBox && player->carriedBox->isFurnitureBox) {
        SetActive(pickedBoxesGO, false);
        return;
    }
    hasStackedBoxes = currentlyStacked > 0;
    // The added one is the box in hand: with 2 stacked, one in hand and a stack capacity of 4 the
    // text reads 3/5. With nothing carried or stacked it reads 0/5.
    totalPicked = hasBoxInHand || hasStackedBoxes ? currentlyStacked + 1 : 0;
    if (totalPickedBoxesTxt)
        totalPickedBoxesTxt->setText(std::to_string(totalPicked) + "/" + std::to_string(totalCapacity));
}

// ---- unlocking

void BoxesStackManager::AwardBoxesStackingReward(bool awardedOnAd) {
    if (boxesStackRewManager) boxesStackRewManager->DeActivate3DInteractable();
    // Set before any text is filled in, because GetRewardedMessage writes totalCapacity into the
    // messages.
    SetStackCapacity(rewardedAdCapacity);
    isStackingActive = true;
    SetActive(boxesStackCanvas, true);
    if (playerController && playerController->isCarryingBox) UpdateStackCanvas();
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->InteractionManager)
        refs->InteractionManager->ResetRaycast();
    Set_StackFullInst_PerCapacity();
    // Only an award earned through an ad stores a claim and opens the panel; other calls just
    // switch stacking on.
    if (awardedOnAd) SetStacking_ShowAwardInst(PrefsManager::boxesStackType());
}

// Boxes already stacked stay in the list. PopFromStackToHand does not look at the active flag, so
// they can still be taken down, while new pushes are refused.
void BoxesStackManager::ResetDailyStackingStatus() {
    PrefsManager::setBoxesStackClaimedForDay(0);
    isStackingActive = false;
    if (boxesStackRewManager) boxesStackRewManager->Activate3DInteractable();
}

std::string BoxesStackManager::GetRewardedMessage(const std::string& templateStr) const {
    std::string out = templateStr;
    const std::string value = std::to_string(totalCapacity);
    // The search goes on behind the inserted number, so inserted text is not searched again. With
    // a total of 5, "{0} of {0}" becomes "5 of 5".
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

void BoxesStackManager::Set_StackFullInst_PerCapacity() { stack_Full_Inst = GetRewardedMessage(stack_Full_Inst); }

void BoxesStackManager::SetInst_Daily() {
    if (stackAwardTitleTxt) stackAwardTitleTxt->setText(stackAwardTitleStr_Daily);
    if (stackAwardInstTxt) stackAwardInstTxt->setText(GetRewardedMessage(stackAwardInstStr_Daily));
}

void BoxesStackManager::SetInst_LifeTime() {
    if (stackAwardTitleTxt) stackAwardTitleTxt->setText(stackAwardTitleStr_LifeTime);
    if (stackAwardInstTxt) stackAwardInstTxt->setText(GetRewardedMessage(stackAwardInstStr_LifeTime));
}

// Type 2 stores a lasting claim and type 1 a claim for the day. Any other value stores nothing and
// keeps the texts as they were, but the panel still opens and time still stops.
void BoxesStackManager::SetStacking_ShowAwardInst(int boxStackType) {
    if (boxStackType == 2) {
        PrefsManager::setBoxesStackClaimedForLifeTime(1);
        SetInst_LifeTime();
    } else if (boxStackType == 1) {
        PrefsManager::setBoxesStackClaimedForDay(1);
        SetInst_Daily();
    }
    // The panel gives back the time scale it found (another pop-up may have stopped time first).
    if (!awardTimeStopped_) {
        // Saved once per showing. A second award with the panel still open would otherwise save
        // the 0 set below, and closing the panel would leave time stopped.
        timeScaleBeforeAward = eng::Time::timeScale();
        awardTimeStopped_ = true;
    }
    eng::Time::setTimeScale(0.f);
    if (UICanvases* c = UICanvases::Current()) {
        c->SetCanvases(false, popUpCanvases);
        c->VibrateAndSoundBttn(false);
    }
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->ObjectiveController)
        if (eng::ui::Canvas* panel = refs->ObjectiveController->ObjectivePanelCanvas) panel->gameObject()->SetActive(false);
    if (stackAwardInstOkBtn) {
        // The button outlives one showing, so without this a second award would add a second
        // listener and one tap would run the handler twice.
        stackAwardInstOkBtn->onClick.RemoveAllListeners();
        // The listener holds a Ref instead of this, so a tap after the manager is gone does
        // nothing.
        eng::Ref<BoxesStackManager> self(this);
        stackAwardInstOkBtn->onClick.AddListener([self] {
            if (BoxesStackManager* s = self.Get()) s->OnAwardInstTapped();
        });
    }
    PopAwardInstIn();
}

void BoxesStackManager::PopAwardInstIn() {
    if (!stackAwardInstCanvas || !stackAwardInstTweenBG) return;
    eng::Transform* bg = stackAwardInstTweenBG->transform();
    tw::Kill(bg);
    stackAwardInstCanvas->SetActive(true);
    bg->setLocalScale(eng::Vec3{0.f});
    // The time scale is 0 while the panel opens, so SetUpdate(true) keeps the tween off game time;
    // otherwise the panel would stay at size zero.
    tw::Scale(bg, 1.f, instPopTime).SetEase(instGOAnimEase).SetUpdate(true);
}

bool BoxesStackManager::IsAwardShowing() const { return stackAwardInstCanvas && stackAwardInstCanvas->activeSelf(); }

void BoxesStackManager::OnAwardInstTapped() {
    // Time runs again from the tap, not from the end of the shrink. If another pop-up had already
    // stopped time, the saved 0 is put back and that pop-up keeps its pause. Without a saved value
    // the scale becomes 1.
    eng::Time::setTimeScale(awardTimeStopped_ ? timeScaleBeforeAward : 1.f);
    awardTimeStopped_ = false;
    PopAwardInstOut();
}

void BoxesStackManager::PopAwardInstOut() {
    // With no background to shrink, the closing step runs directly so that the other canvases
    // still come back.
    if (!stackAwardInstTweenBG) {
        OnAwardInstPoppedOut();
        return;
    }
    eng::Transform* bg = stackAwardInstTweenBG->transform();
    tw::Kill(bg);
    eng::Ref<BoxesStackManager> self(this);
    tw::Scale(bg, 0.f, instPopTime).SetEase(instGOAnimEase).SetUpdate(true).OnComplete([self] {
        if (BoxesStackManager* s = self.Get()) s->OnAwardInstPoppedOut();
    });
}

// The counterpart of the SetCanvases(false) call made when the award was shown. Each way of
// closing the panel has to end here.
void BoxesStackManager::OnAwardInstPoppedOut() {
    SetActive(stackAwardInstCanvas, false);
    if (UICanvases* c = UICanvases::Current()) c->SetCanvases(true, popUpCanvases);
}

// ---- the warning banner

void BoxesStackManager::ShowWarningInst(const std::string& instTxt) { PopInstIn(instTxt); }

// Starts a chain in which each step launches the next on completion: grow over instPopTime, stay
// for instStayTime, shrink over instPopTime, then hide. With 0.3 and 2 seconds the banner is up
// for about 2.6 seconds.
void BoxesStackManager::PopInstIn(const std::string& instTxt) {
    if (warnInstTxt) warnInstTxt->setText(instTxt);
    if (!warnInstGO || !warnInstTweenBG) return;
    eng::Transform* bg = warnInstTweenBG->transform();
    // Stops the chain of an earlier banner, whose last step would otherwise hide the new one too
    // soon.
    tw::Kill(bg);
    warnInstGO->SetActive(true);
    bg->setLocalScale(eng::Vec3{0.f});
    eng::Ref<BoxesStackManager> self(this);
    tw::Scale(bg, 1.f, instPopTime).SetEase(instGOAnimEase).OnComplete([self] {
        if (BoxesStackManager* s = self.Get()) s->PopInstOut();
    });
}

void BoxesStackManager::PopInstOut() {
    if (!warnInstTweenBG) return;
    eng::Ref<BoxesStackManager> self(this);
    tw::Scale(warnInstTweenBG->transform(), 0.f, instPopTime)
        .SetEase(instGOAnimEase)
        .SetDelay(instStayTime)
        .OnComplete([self] {
            if (BoxesStackManager* s = self.Get()) s->OnInstPoppedOut();
        });
}

void BoxesStackManager::HideWarningInst() {
    if (!warnInstGO || !warnInstGO->activeSelf() || !warnInstTweenBG) return;
    // This also drops a shrink that is still waiting out its delay, so only the one started next
    // remains.
    tw::Kill(warnInstTweenBG->transform());
    PopInstOutInstantly();
}

// Leaves out only the stay time; the banner still shrinks over instPopTime before it is hidden.
void BoxesStackManager::PopInstOutInstantly() {
    if (!warnInstTweenBG) return;
    eng::Ref<BoxesStackManager> self(this);
    tw::Scale(warnInstTweenBG->transform(), 0.f, instPopTime).SetEase(instGOAnimEase).OnComplete([self] {
        if (BoxesStackManager* s = self.Get()) s->OnInstPoppedOut();
    });
}

void BoxesStackManager::OnInstPoppedOut() { SetActive(warnInstGO, false); }

// ---- building

std::vector<std::string> BoxesStackCanvasErrors(const eng::ui::CanvasSpec& spec) {
    // Both tables are checked against the same canvas, so one call lists the problems of the
    // manager and of the timer.
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    eng::ui::CheckBindings(spec, TimerBindings(), errors);
    return errors;
}

BoxesStackManager* BuildBoxesStack(eng::Engine& e, ReferenceManager& refs) {
    auto* m = e.CreateObject("BoxesStackManager")->AddComponent<BoxesStackManager>();
    const StackingLoad load = LoadStackingSettings();
    for (const std::string& error : load.errors) GM_ERROR(error);
    // Applied even after errors: values that could not be read are left at their defaults, and
    // building goes on.
    m->Apply(load.settings);
    // The stack positions hang under the camera the carried box hangs under.
    eng::Transform* cam = refs.PlayerController && refs.PlayerController->playerCam
                              ? refs.PlayerController->playerCam->transform()
                              : nullptr;
    for (std::size_t i = 0; i < load.settings.stackPositions.size(); ++i) {
        eng::GameObject* spot = e.CreateObject("StackPosition_" + std::to_string(i), cam);
        spot->transform()->setLocalPosition(load.settings.stackPositions[i]);
        spot->transform()->setLocalEulerAngles(load.settings.stackRotations[i]);
        // Kept in file order, so the first position in the file belongs to the newest stacked box.
        m->stackPositions.push_back(spot->transform());
    }
    auto* rewarded = e.CreateObject("BoxesStackRewardedManager")->AddComponent<BoxesStackRewardedManager>();
    rewarded->initialActivationDelay = load.settings.initialActivationDelay;
    // The two managers are linked both ways, since the stack manager switches the offer on and off
    // through boxesStackRewManager.
    rewarded->boxesStackManager = m;
    m->boxesStackRewManager = rewarded;
    refs.boxesStackRewManager = rewarded;
    BuildOffer(e, *rewarded);
    // If the canvas cannot be read, the manager is still built and registered, only without its UI
    // members.
    if (const auto spec = ReadGameCanvas(kBoxesStackCanvasFile)) {
        const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
        eng::GameObject* root = built.root();
        m->boxesStackCanvas = root;
        eng::ui::ApplyBindings(*m, root, Bindings());
        auto* timer = root->AddComponent<BoxesStackTimer>();
        eng::ui::ApplyBindings(*timer, root, TimerBindings());
        timer->boxesStackManager = m;
        timer->timerPopTime = load.settings.timerPopTime;
        // Listed for the SetCanvases calls made when the award panel opens and closes.
        if (m->stackAwardInstCanvas)
            if (auto* c = m->stackAwardInstCanvas->GetComponent<eng::ui::Canvas>()) m->popUpCanvases.push_back(c);
        // The root stays hidden until an award or the debug start shows it. Its banner, award
        // panel and timer are hidden one by one, so they do not appear along with it.
        SetActive(m->boxesStackCanvas, false);
        SetActive(m->warnInstGO, false);
        SetActive(m->stackAwardInstCanvas, false);
        SetActive(timer->timerGO, false);
    }
    refs.boxesStackManager = m;
    return m;
}

}  // namespace garmora
