/*
 * Runs the tip jar: collects tips from served customers, pays them out and moves the claim cycle
 * on. The amount, the cycle state and the period's end live in the preferences; claimState and
 * state are copies, so decisions read StoredState afresh. A served customer leads to a delayed
 * AddTip, which fills the jar and may open the full panel. A claim pays out, stores the next state
 * and starts a period, and Update counts that period down until EndPeriod makes the jar free
 * again.
 */
#include "store_operation/tipjar/TipController.h"

#include <chrono>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "foundation/ui/PopPanel.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/ShopLevelController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/tipjar/TipJarEndTime.h"
#include "store_operation/tipjar/TipJarInteractable.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

bool FeatureOn() { return PrefsManager::isShowTipBox() != 0; }
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
void Show(eng::ui::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace

float TipController::Content() { return PrefsManager::tipAmount(); }

std::string TipController::ContentText() { return MoneyText(Content(), "$"); }

// A stored number other than 1 or 2, or none at all, counts as Free, so an odd value cannot lock
// the jar.
TipController::ClaimState TipController::StoredState() {
    const int v = eng::Prefs().GetInt(kClaimStateKey, 0);
    return v == 1 ? ClaimState::Ad : v == 2 ? ClaimState::Timer : ClaimState::Free;
}

eng::LocalTime TipController::Now() const { return engine().localClock().Now(); }

bool TipController::jarShown() const { return tipJarInteractable && tipJarInteractable->gameObject()->activeSelf(); }

// ---- set-up

void TipController::OnEnable() {
    if (!FeatureOn()) return;
    LevelUpCanvas::onLevelUpShow.Subscribe(this, [this] { ActivateTipBox(); });
    ShopLevelController::OnCustomerServed.Subscribe(this, [this] { OnCustomerCheckoutDone(); });
}

void TipController::OnDisable() {
    if (!FeatureOn()) return;
    LevelUpCanvas::onLevelUpShow.Unsubscribe(this);
    ShopLevelController::OnCustomerServed.Unsubscribe(this);
    if (isCountingDown) WriteEndTime();
}

void TipController::Start() {
    if (!FeatureOn()) return;
    started_ = true;
    // Both claim buttons share one handler, which decides by the stored state and not by the
    // button pressed.
    if (tipClaimBttn) tipClaimBttn->onClick.AddListener([this] { OnTipClaimClicked(); });
    if (tipAdClaimBttn) tipAdClaimBttn->onClick.AddListener([this] { OnTipClaimClicked(); });
    if (tipPanelCloseBttn) tipPanelCloseBttn->onClick.AddListener([this] { CloseTipClaimPanel(); });
    if (tipInformationBttn) tipInformationBttn->onClick.AddListener([this] { ShowInformationPanel(); });
    if (informationPanelCloseBttn) informationPanelCloseBttn->onClick.AddListener([this] { CloseInformationPanel(); });
    // At level 1 the jar waits for the level-up panel, whose event calls the same method.
    if (PrefsManager::shopLevel() > 1) ActivateTipBox();
    // The stored cycle comes first: it may fall back to Free, and UpdateUIState then shows the
    // state that results.
    CheckTimerState();
    UpdateUIState();
}

void TipController::ActivateTipBox() {
    if (canvasRoot && !canvasRoot->activeSelf()) canvasRoot->SetActive(true);
    if (tipJarInteractable && !tipJarInteractable->gameObject()->activeSelf()) tipJarInteractable->gameObject()->SetActive(true);
}

// ---- the cycle on the local clock

void TipController::WriteEndTime() {
    eng::Preferences& prefs = eng::Prefs();
    prefs.SetString(kEndTimeKey, TipJarEndTimeText(targetTime));
    prefs.Save();
}

// Puts the cycle back to Free. The state and the end key are cleared together and saved once,
// because CheckTimerState takes a state without an end for a broken period.
void TipController::EndPeriod() {
    isCountingDown = false;
    remaining = 0;
    eng::Preferences& prefs = eng::Prefs();
    prefs.SetInt(kClaimStateKey, 0);
    prefs.DeleteKey(kEndTimeKey);
    prefs.Save();
}

// Resumes a stored period after a start. A missing, unreadable or past end frees the jar; an end
// too far ahead is shortened and written back; otherwise the countdown goes on.
void TipController::CheckTimerState() {
    claimState = StoredState();
    eng::Preferences& prefs = eng::Prefs();
    if (claimState == ClaimState::Free) return;
    const eng::LocalTime now = Now();
    if (!prefs.HasKey(kEndTimeKey)) {
        // A period with no end would never end (and in Timer no claim shows): free again.
        GM_WARN("TipController: claim state ", static_cast<int>(claimState), " has no ", kEndTimeKey, "; the jar is free again");
        EndPeriod();
        claimState = ClaimState::Free;
        return;
    }
    const std::string text = prefs.GetString(kEndTimeKey);
    const auto read = ReadTipJarEndTime(text, now.utcOffsetSeconds);
    if (!read) {
        GM_WARN("TipController: ", kEndTimeKey, " \"", text, "\" cannot be read; the period ends");
        EndPeriod();
        claimState = ClaimState::Free;
        return;
    }
    targetTime = *read;
    // A clock set back leaves no more than one period to run.
    const auto longest = now.utc + std::chrono::duration_cast<eng::WallClock::duration>(
                                       std::chrono::duration<double>(periodHours * 3600.0));
    // With a 12 hour period, an end stored as 10:00 tomorrow and read at 10:00 today becomes 22:00
    // today. It is cut to whole seconds to match what the text can hold.
    if (targetTime.utc > longest) {
        targetTime.utc = std::chrono::floor<std::chrono::seconds>(longest);
        targetTime.utcOffsetSeconds = now.utcOffsetSeconds;
        WriteEndTime();
    }
    // Compared in UTC, so a changed offset does not move the end. An end that is exactly now
    // counts as over.
    if (now.utc >= targetTime.utc) {
        EndPeriod();
        claimState = ClaimState::Free;
        return;
    }
    isCountingDown = true;
    Update();
}

// Starts a full period from now, replacing any end already set. It does not touch the claim state:
// the caller stores that first, and the save in WriteEndTime follows both changes.
void TipController::StartTimer() {
    const eng::LocalTime now = Now();
    targetTime = now;
    // Going through a double duration keeps fractions of an hour: 0.5 gives 1800 seconds.
    targetTime.utc += std::chrono::duration_cast<eng::WallClock::duration>(std::chrono::duration<double>(periodHours * 3600.0));
    targetTime.utc = std::chrono::floor<std::chrono::seconds>(targetTime.utc);  // as the stored text holds it
    WriteEndTime();
    isCountingDown = true;
    Update();
}

void TipController::Update() {
    if (!isCountingDown) return;
    const auto left = targetTime.utc - Now().utc;
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();  // towards zero
    // The test uses the exact time left, not the truncated seconds: with 0.4 s to go the text
    // already reads 00:00:00, but the period is still running.
    if (left <= eng::WallClock::duration::zero()) {
        SetText(timerText, "00:00:00");
        EndPeriod();
        UpdateUIState();
        return;
    }
    remaining = seconds;
    // For example 41696 seconds give 11 hours, 2096 / 60 = 34 minutes and 56 seconds: 11:34:56.
    SetText(timerText, TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60));
}

void TipController::LateUpdate() {
    if (!jarShown()) return;
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    const eng::Vec3 eye = camera->transform()->position();
    for (eng::TextMesh* label : tipAmountJarTexts) {
        if (!label) continue;
        eng::Vec3 away = label->transform()->position() - eye;
        // Dropping the height keeps the label upright however high the camera is.
        away.y = 0.f;
        // With the camera straight above or below there is no horizontal direction, and
        // normalizing a zero vector would spoil the rotation, so the label keeps its last one. The
        // limit is a squared length, so it means 0.001 units.
        if (glm::dot(away, away) < 1e-6f) continue;
        label->transform()->setRotation(eng::LookRotation(glm::normalize(away)));
    }
}

// Redraws the claim panel from the stored state; of the two claim buttons and the timer, only the
// one that fits the state is shown.
void TipController::UpdateUIState() {
    state = StoredState();
    Show(tipClaimBttn, state == ClaimState::Free);
    Show(tipAdClaimBttn, state == ClaimState::Ad);
    if (timerGO) timerGO->SetActive(state == ClaimState::Timer);
    SetText(tipAmountPanelText, ContentText());
}

// ---- tips

void TipController::OnCustomerCheckoutDone() {
    // The controller may be gone when the delay is over, so the call goes through a Ref and does
    // nothing if that comes back null.
    eng::Ref<TipController> self(this);
    Invoke("AddTip", tipDelay, [self] {
        if (TipController* c = self.Get()) c->AddTip();
    });
}

void TipController::ShowLabels(float dollars) {
    tipAmountToShow = MoneyText(dollars, "+ $");
    for (eng::TextMesh* label : tipAmountJarTexts)
        if (label) label->text = tipAmountToShow;
}

void TipController::PlayJarAnimation() {
    ++tipJarAnimationPlays;
    if (tipDropSource && !tipDropClip.empty() && PrefsManager::isSfxOn() == 1) tipDropSource->PlayOneShot(tipDropClip);
    if (!tipJarInteractable) return;
    eng::Transform* jar = tipJarInteractable->transform();
    // A second tip can arrive during the pop. Without ending the old tween and resetting the
    // scale, the new one would start from a half-grown jar.
    tw::Kill(jar);
    jar->setLocalScale(eng::Vec3{1.f});
    tw::NewSequence(jar).Append(tw::Scale(jar, 1.15f, 0.12f)).Append(tw::Scale(jar, 1.f, 0.18f));
}

// Works out one customer's tip and puts it in the jar. The sums are done in whole cents so that
// float errors do not pile up: 3 items at 0.55 are 3 * 55 = 165 cents, or 1.65 dollars.
void TipController::AddTip() {
    if (PrefsManager::shopLevel() < 2) return;
    const long long contentCents = eng::RoundToWholeCents(Content());
    const long long maxCents = eng::RoundToWholeCents(maxTipAmount);
    const long long tipCents = static_cast<long long>(productsBought) * eng::RoundToWholeCents(perItem);
    tipAmount = static_cast<float>(tipCents / 100.0);
    updatedTipAmount = static_cast<float>((contentCents + tipCents) / 100.0);
    const float roll = draw ? draw() : eng::Random::Global().Value();
    // A roll below tipChance gives nothing, so this is the chance of no tip: at 0.8 four customers
    // in five would leave none.
    if (roll < tipChance) return;
    if (contentCents >= maxCents) return;
    eng::Ref<TipController> self(this);
    auto fullPanelLater = [this, self] {
        Invoke("ShowTipClaimPanelJarFull", fullPanelDelay, [self] {
            if (TipController* c = self.Get()) c->ShowTipClaimPanelJarFull();
        });
    };
    // Only the part that fits is added and shown. With 69.50 in a jar of 70 and a tip of 1.65,
    // 6950 + 165 exceeds 7000, so the label says 0.50 and the content becomes 70.00.
    if (contentCents + tipCents > maxCents) {
        PlayJarAnimation();
        toBeAddedTipAmount = static_cast<float>((maxCents - contentCents) / 100.0);
        ShowLabels(toBeAddedTipAmount);
        PrefsManager::setTipAmount(static_cast<float>(maxCents / 100.0));
        SetText(hintTipAmountText, ContentText());
        fullPanelLater();
        return;
    }
    // A tip that fills the jar exactly needs no cutting but still brings up the full panel.
    if (contentCents + tipCents == maxCents) fullPanelLater();
    PlayJarAnimation();
    ShowLabels(tipAmount);
    PrefsManager::setTipAmount(static_cast<float>((contentCents + tipCents) / 100.0));
    SetText(hintTipAmountText, ContentText());
}

// ---- claims

void TipController::OnTipClaimClicked() {
    // An empty jar ends here, before the cycle is touched, so a free claim is not used up for
    // nothing.
    if (eng::RoundToWholeCents(Content()) <= 0) {
        if (UICanvases* ui = UICanvases::Instance()) ui->ShowRedHint(kEmptyJarText);
        return;
    }
    switch (StoredState()) {
        case ClaimState::Free: OnTipClaimed(); break;
        case ClaimState::Ad:
            // No money is paid in this branch. The reward type is set before the ad is requested,
            // and the payout itself is the work of OnTipClaimed.
            AdRewardDispatcher::RewardAdType = RewardedAdType::tipClaim;
            GameConstants::ResetDeliveryRewardedInProgressStatus();
            if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd();
            break;
        case ClaimState::Timer: break;
    }
}

void TipController::OnTipClaimed() {
    // The state is taken before the cycle moves on, since it decides which step follows and how
    // the income is reported.
    state = StoredState();
    // The content has to be paid before it is set to zero, as both use the same preference.
    PrefsManager::AddPlayerCash(Content());
    PrefsManager::setTipAmount(0.f);
    CloseTipClaimPanel();
    if (state == ClaimState::Ad) {
        eng::Prefs().SetInt(kClaimStateKey, static_cast<int>(ClaimState::Timer));
        // The lock counts from the claim and not from the end of the ad period: an ad claim 5
        // hours in still locks the jar for a full period.
        StartTimer();
        GameEventsAnalytics::Report_CurrencySource("RewardedVideo", RewardedAdTypeName(AdRewardDispatcher::RewardAdType),
                                                   "InGameTips", "InGameTip");
    } else if (state == ClaimState::Free) {
        eng::Prefs().SetInt(kClaimStateKey, static_cast<int>(ClaimState::Ad));
        StartTimer();
        GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameCustomer", "InGameTips", "InGameTip");
    }
    SetText(hintTipAmountText, ContentText());
    // The jar is empty now, so the next time it fills the full panel may open by itself again.
    GameConstants::isTipJarFullPanelShownOnce = false;
    UpdateUIState();
}

// ---- panels

void TipController::ShowTipClaimPanel() {
    // Compared in cents, so a float a hair under the maximum still counts as full.
    const bool full = eng::RoundToWholeCents(Content()) >= eng::RoundToWholeCents(maxTipAmount);
    if (jarImage) jarImage->sprite = full ? fullJarSprite : normalJarSprite;
    SetText(titleText, full ? kFullTitle : kCollectedTitle);
    UpdateUIState();
    TipClaimPanelState(true);
}

void TipController::ShowTipClaimPanelJarFull() {
    // During the lock no claim is possible, so the panel stays shut. The flag is left unset then,
    // and a later call can still open it.
    if (GameConstants::isTipJarFullPanelShownOnce || StoredState() == ClaimState::Timer) return;
    SetText(titleText, kFullOnceTitle);
    if (jarImage) jarImage->sprite = fullJarSprite;
    UpdateUIState();
    TipClaimPanelState(true);
    GameConstants::isTipJarFullPanelShownOnce = true;
}

void TipController::CloseTipClaimPanel() {
    // OnTipClaimed calls this whether or not the panel is open; the guard keeps a closed panel
    // from being popped out and SetCanvases from being called without an opening before it.
    if (claimPanelOpen_) TipClaimPanelState(false);
}

void TipController::TipClaimPanelState(bool open) {
    claimPanelOpen_ = open;
    PopPanelRealTime(open, claimPanelInner, claimPanelBG);
    if (UICanvases* ui = UICanvases::Instance()) ui->SetCanvases(!open, popUpCanvases);
}

void TipController::ShowInformationPanel() { InformationPanelState(true); }
void TipController::CloseInformationPanel() { InformationPanelState(false); }

// Leaves the other canvases alone: the button that opens this panel lies inside the claim panel,
// whose opening has already dealt with them.
void TipController::InformationPanelState(bool open) {
    informationOpen_ = open;
    PopPanelRealTime(open, informationPanelBG, informationPanelBG);
}

}  // namespace garmora
