/*
 * Runs the store's day from the morning to the day-end report and on to the next morning. The
 * phase is held in a few flags, some of them members and some shared in GameConstants, and the
 * clock moves only while isDayStarted is set. StartDay sets it going, Update ends the day at
 * endTime, a poll then waits for the last customers before the end button appears, and StartNewDay
 * resets the managers and raises the day number. A save reduces the flags to one DayState, from
 * which Start can rebuild the phase. The rest shows the prompts and the open-store switch that go
 * with the phases.
 */
#include "store_operation/day/DayController.h"

#include "progression/daystart/DayStartPopUpsCanvas.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/InteriorLightsController.h"
#include "player_stock/interior/StoreInteriorManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/attribution/AttributionEvents.h"
#include "engine/services/AnalyticsServices.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

// EndDay and Check_ShowEndDay_Objective cancel the poll by the name it was started under.
constexpr const char* kEndDayPoll = "Check_ShowEndDay_Objective";
constexpr const char* kShopOpenBtnAnim = "ShopOpenBtnAnim";
constexpr float kPollEvery = 3.f;
constexpr float kPopBig = 1.2f, kPopSlow = 0.35f, kPopFast = 0.1f;
constexpr float kSwitchOnHold = 0.4f;

ReferenceManager* Refs() { return ReferenceManager::Instance(); }

// The game-events reports of a day's start: its status, then the economy variants.
void ReportDayStarted(int day) {
    GameEventsAnalytics::Report_DayStatus(day, ProgressionStatus::Started);
    GameEventsAnalytics::Report_SmallStoreStatus(day, PrefsManager::isSmallStoreActive());
    GameEventsAnalytics::Report_NewLicensesStatus(day, PrefsManager::isNewLicensesActive());
    GameEventsAnalytics::Report_NewEconomyStatus(day, PrefsManager::isNewEconomyActive());
}

void DesignEvent(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}

bool TutorialCompleted() { return PrefsManager::tutorialCompleted() == 1; }

void Lights(bool on) {
    if (ReferenceManager* refs = Refs(); refs && refs->InteriorLightsController)
        refs->InteriorLightsController->SetInteriorLight(on);
}

OpenCloseSignInteractable* Sign() {
    ReferenceManager* refs = Refs();
    return refs ? refs->OpenCloseStore : nullptr;
}

// Money for the day report: two decimals, a point as separator.
std::string F2(float v) {
    // 48 characters hold even the longest float: a sign, 39 digits, the separator, two decimals
    // and the end mark make 44.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string DayController::ClockText(float t) {
    // 13.5 gives whole 13, h 1 and m 30, so "1:30 PM". 24 wraps to 0 and reads "12:00 AM", the
    // text at the end of a day that runs to 24.
    const double whole = std::floor(static_cast<double>(t));
    const int full = static_cast<int>(std::fmod(whole, 24.0));
    int h = full % 12;
    if (h == 0) h = 12;
    // Rounding down keeps the minutes at 59 at most: 9.999 reads 9:59, where rounding to nearest
    // would make it 9:60.
    const int m = static_cast<int>(std::floor((static_cast<double>(t) - whole) * 60.0));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d %s", h, m, full > 11 ? "PM" : "AM");
    return buf;
}

std::string DayController::DayText(int day) {
    // Two digits are the least width, not a limit: 7 gives "07" and 123 gives "123".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", day);
    return buf;
}

void DayController::UpdateTimeDisplayAMPM() {
    // The same arithmetic as in ClockText, kept as separate fields. A change to one must be made
    // in both, or the fields and the shown text disagree.
    const double whole = std::floor(static_cast<double>(timeOfDay));
    fullHours = static_cast<int>(std::fmod(whole, 24.0));
    hours = fullHours % 12 == 0 ? 12 : fullHours % 12;
    minutes = static_cast<int>(std::floor((static_cast<double>(timeOfDay) - whole) * 60.0));
    period = fullHours > 11 ? "PM" : "AM";
    timeString = ClockText(timeOfDay);
    if (timeDisplayText) timeDisplayText->setText(timeString);
}

void DayController::UpdateDayDisplay() {
    dayString = DayText(PrefsManager::currentDay());
    if (dayDisplayText) dayDisplayText->setText(dayString);
}

// ---------------------------------------------------------------- scene start and the clock

bool DayController::IsUsable(const DayTimeData& d) const {
    // Both ends of the time range count as valid because saves use them: a fresh morning is stored
    // at startTime and an ended day at endTime. The finite test is needed besides the range, since
    // NaN would slip through both comparisons.
    const int state = static_cast<int>(d.dayState);
    if (state < 0 || state > 4 || !std::isfinite(d.timeOfDay) || d.timeOfDay < startTime || d.timeOfDay > endTime ||
        d.noOfCustomersAtCheckout < 0)
        return false;
    // Only the "filled" phases had customers at the checkout; a count elsewhere would make the
    // day wait for people who are not there.
    const bool filled = d.dayState == DayState::activeCheckoutFilled || d.dayState == DayState::endedCheckoutFilled;
    return filled || d.noOfCustomersAtCheckout == 0;
}

void DayController::Start() {
    started_ = true;
    // Written as negated comparisons so that NaN is refused as well. The three values are replaced
    // together, which keeps them consistent with each other, and this happens before IsUsable
    // measures a saved time against them.
    if (!(dayDuration > 0) || !(endTime > startTime) || !std::isfinite(startTime) || !std::isfinite(endTime)) {
        GM_ERROR("day: refusing a day of ", dayDuration, " s from ", startTime, " to ", endTime,
                 " h; using 120 s from 9 to 24 h");
        dayDuration = 120.f;
        startTime = 9.f;
        endTime = 24.f;
    }
    ReferenceManager* refs = Refs();
    Lights(false);
    if (refs && refs->PedestriansPoolManager) refs->PedestriansPoolManager->ActivatePedestrians();
    if (refs && refs->CustomersPoolManager) refs->CustomersPoolManager->MakeNewCustomersPool();
    if (refs && refs->ShoppingController) refs->ShoppingController->VacateAllBuyPositions();
    shownServeInShopFirstUrgentInst = false;

    SaveData* save = SaveData::Instance();
    dayTimeDataSave = save ? save->GetDayTimeDataFromJson() : std::nullopt;
    if (dayTimeDataSave && !IsUsable(*dayTimeDataSave)) {
        // Kept aside for whoever looks into it; the day starts a fresh morning.
        const DayTimeData& d = *dayTimeDataSave;
        // save is not null here: without it dayTimeDataSave would be empty.
        save->MoveDamagedAside(SaveData::kDayTimeFile, "DayTimeData",
                               eng::Log::Concat("it holds no day to resume (state ", static_cast<int>(d.dayState),
                                                ", time ", d.timeOfDay, ", ", d.noOfCustomersAtCheckout,
                                                " at the checkout)"));
        // d refers into dayTimeDataSave, so this is emptied only after the message has been built.
        dayTimeDataSave.reset();
    }

    if (dayTimeDataSave) {
        RestoreSavedDay(*dayTimeDataSave);
    } else {
        ResetDay();
        if (refs && refs->DayNightSunCycle) refs->DayNightSunCycle->ResetSunCycle();
        if (TutorialCompleted())
            Show_OpenStoreUrgentInst(false);
        else if (PrefsManager::tutorialStep() > 0 && refs && refs->ObjectiveController)
            refs->ObjectiveController->ShowWelcomeObjective();
    }
    // Comes after both branches, once the phase of the day is settled.
    if (refs && refs->CashierManager) refs->CashierManager->InitializeCashiers();
}

void DayController::RestoreSavedDay(const DayTimeData& d) {
    ReferenceManager* refs = Refs();
    timeOfDay = d.timeOfDay;
    // Set before the closing SaveDaysData, which derives a filled or empty phase from this count.
    GameConstants::noOfCustomersAtCheckout = d.noOfCustomersAtCheckout;
    if (refs && refs->CustomersPoolManager) refs->CustomersPoolManager->UpdateCheckCount();
    if (refs && refs->dayEndManager) refs->dayEndManager->LoadDayEndStatsData();
    UpdateDayDisplay();
    UpdateTimeDisplayAMPM();

    auto loadCheckoutCustomers = [&] {
        if (refs && refs->CustomersManager) refs->CustomersManager->LoadInstCOCData();
    };
    switch (d.dayState) {
        // A filled phase brings its customers back and then goes on as the empty one does. The
        // same holds for the ended phases below, where the loading has to come before EndDay
        // starts the poll that waits for those customers.
        case DayState::activeCheckoutFilled: loadCheckoutCustomers(); [[fallthrough]];
        case DayState::activeCheckoutEmpty:
            // StartDay leaves timeOfDay alone, so the clock goes on from the restored hour.
            StartDay();
            if (PrefsManager::isStoreOpen() == 1) {
                if (OpenCloseSignInteractable* sign = Sign()) sign->OpenStore(false);
            } else if (TutorialCompleted()) {
                Show_OpenStoreUrgentInst(false);
            }
            break;
        case DayState::endedCheckoutFilled: loadCheckoutCustomers(); [[fallthrough]];
        case DayState::endedCheckoutEmpty:
            if (refs && refs->DayNightSunCycle) refs->DayNightSunCycle->ResetSunCycle();
            // Repeats the steps of a day's end, among them the poll, which leads to the end button
            // again once the shop is empty.
            EndDay();
            break;
        case DayState::newDaysMorning:
            // StartDay is not called directly for this phase, so with the store still closed the
            // clock stays at the restored time.
            if (PrefsManager::isStoreOpen() == 1) {
                if (OpenCloseSignInteractable* sign = Sign()) sign->OpenStore(false);
            } else if (TutorialCompleted()) {
                Show_OpenStoreUrgentInst(false);
            }
            break;
    }
    // d may be the very value inside dayTimeDataSave, which this call overwrites, so nothing may
    // read d after it.
    SaveDaysData();
}

// The boxes, racks and furniture as the day leaves them (not on a restored day's end: the
// managers may not have loaded yet).
void DayController::WriteStockFiles() {
    if (SaveData* save = SaveData::Instance()) save->WriteTrackedFiles();
}

void DayController::Update() {
    if (!isDayStarted) return;
    // The test comes before the step, so the day ends in the frame after the clock reaches
    // endTime. EndDay clears isDayStarted, which keeps this branch from running again.
    if (!(timeOfDay < endTime)) {
        EndDay();
        WriteStockFiles();
        return;
    }
    // dayDuration is the number of seconds for 24 clock hours. At 120, one second adds 0.2 h, or
    // 12 minutes on the display, and the way from 9 to 24 takes 75 s.
    timeOfDay += 24.f / dayDuration * eng::Time::deltaTime();
    UpdateTimeDisplayAMPM();
}

// ---------------------------------------------------------------- the day

void DayController::StartDay() {
    ReferenceManager* refs = Refs();
    // Neither the time nor the day number is set here, which lets RestoreSavedDay use this method
    // for a day already under way.
    GameConstants::isDayActive = true;
    isDayStarted = true;
    if (refs && refs->DayNightSunCycle) refs->DayNightSunCycle->TriggerSunCycle();
    if (refs && refs->TutorialController) refs->TutorialController->TriggerLicensePurchaseTutorial();
    if (refs && refs->CashierManager) refs->CashierManager->OnDayStarted();  // the shift timer resumes
    const int day = PrefsManager::currentDay();
    DesignEvent("Day_Start_" + std::to_string(day));
    ReportDayStarted(day);
}

void DayController::EndDay() {
    ReferenceManager* refs = Refs();
    // The day-end panels follow at once: the design is left without bringing the HUD back.
    if (refs && refs->storeInteriorManager) refs->storeInteriorManager->LeaveInteriorDesign(false, false);
    GameConstants::isDayActive = false;
    GameConstants::isDayEnded = true;
    isDayStarted = false;
    // The last clock step can overshoot: at 120 s a day, a frame of 0.05 s adds 0.01 h. IsUsable
    // refuses a saved time above endTime, so the clock is set back to it.
    timeOfDay = endTime;
    UpdateTimeDisplayAMPM();
    if (GameConstants::isLicenseTutorial && refs && refs->TutorialController)
        refs->TutorialController->DeActivateUnlockLicenseTut(true);
    if (OpenCloseSignInteractable* sign = Sign()) {
        sign->CloseStore(false);
        // The sign stays locked until StartNewDay makes it interactable again.
        sign->SetInteractable(false);
    }
    Lights(true);
    // Cancelling first leaves a single poll running even if the day is ended twice.
    CancelInvoke(kEndDayPoll);
    InvokeRepeating(kEndDayPoll, 0.f, kPollEvery, [this] { Check_ShowEndDay_Objective(); });
    if (refs && refs->CashierManager) refs->CashierManager->OnDayEnded();  // the shift timer stops
    if (PrefsManager::cashierLicense() == 1 && refs && refs->CashierManager) {
        // A std::exception from here is logged and goes no further, so the reports below are still
        // sent.
        try {
            refs->CashierManager->LeaveSceneDayEnded();
        } catch (const std::exception& e) {
            GM_WARN("day: the job seekers could not leave: ", e.what());
        }
    }
    DesignEvent("Day_End_" + std::to_string(PrefsManager::currentDay()));
    GameEventsAnalytics::Report_DayStatus(PrefsManager::currentDay(), ProgressionStatus::Completed);
}

void DayController::Check_ShowEndDay_Objective() {
    // Returning without a cancel keeps the poll alive, so it can still act once the tutorial flag
    // clears.
    if (!GameConstants::isDayEnded || GameConstants::isTutorial) return;
    ReferenceManager* refs = Refs();
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    if (pool) pool->UpdateCheckCount();
    // Without a pool the count is 0, and the end button still appears.
    customersInShop = pool ? pool->checkCount : 0;
    if (customersInShop <= 0) {
        CancelInvoke(kEndDayPoll);
        ShowDayEndBtn();
    } else if (!shownServeInShopFirstUrgentInst) {
        // The poll comes round every 3 s while customers remain; this flag limits the prompt to
        // once a day, and StartNewDay clears it.
        shownServeInShopFirstUrgentInst = true;
        Show_CustomersAtCheckoutUrgentInst(!PrefsManager::HasKey(GameConstants::endDayTutShownPref));
    }
}

void DayController::ShowDayEndBtn() {
    ReferenceManager* refs = Refs();
    CancelInvoke();
    if (dayEndBtn) dayEndBtn->SetActive(true);
    if (refs && refs->CashierManager) refs->CashierManager->FinishIdleForTheWholeDayCashiersWork();
    if (refs && refs->CheckOutSystem) refs->CheckOutSystem->ResetCheckOut();
    // A missing key marks the first day end: the hand is shown and the prompt is called with true.
    // Writing the key below makes later days take the plain branch.
    if (PrefsManager::HasKey(GameConstants::endDayTutShownPref)) {
        Show_EndDayUrgentInst(false);
    } else {
        if (dayEndBtnHand) dayEndBtnHand->SetActive(true);
        Show_EndDayUrgentInst(true);
        // Reaches storage with the next save of the preference store.
        eng::Prefs().SetInt(GameConstants::endDayTutShownPref, 1);
    }
    // A cashier hired by a rewarded ad ends its shift with the day.
    if (refs && refs->CashierManager) refs->CashierManager->OnDayEndButtonShown();
    DesignEvent("Day_End_Button_Show_" + std::to_string(PrefsManager::currentDay()));
}

void DayController::DayEndPressed() {
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController) refs->ObjectiveController->CompleteAndCloseObjective();
    if (dayEndBtn) dayEndBtn->SetActive(false);
    if (dayEndBtnHand) dayEndBtnHand->SetActive(false);
    DayEndManager* stats = refs ? refs->dayEndManager : nullptr;
    if (stats) {
        // The figures are calculated before they are shown. isDayEnded stays set throughout this
        // method, because StartNewDay refuses to run without it.
        stats->CalculateDayStats();
        stats->DisplayDayStats();
    }
    UICanvases* canvases = UICanvases::Instance();
    if (canvases) canvases->VibrateAndSoundBttn(true);
    if (canvases && stats && stats->dayEndUiCanvas) canvases->NewCanvasState(stats->dayEndUiCanvas, true, true, false);
    DesignEvent("Day_End_Button_Pressed_" + std::to_string(PrefsManager::currentDay()));
    // An expansion pop-up still open closes unbought.
    if (ExpansionManager* expansions = refs ? refs->expansionManager : nullptr)
        if (ExpansionPopUpCanvas* popUp = expansions->expansionPopUpCanvas; popUp && popUp->IsOpen()) popUp->SetPanels();
}

void DayController::StartNewDay() {
    // The canvas takes 0.45 s to close: a second tap meanwhile must not start another day.
    if (!GameConstants::isDayEnded) return;
    ReferenceManager* refs = Refs();
    DayEndManager* stats = refs ? refs->dayEndManager : nullptr;
    UICanvases* canvases = UICanvases::Instance();
    if (canvases && stats && stats->dayEndUiCanvas) canvases->NewCanvasState(stats->dayEndUiCanvas, false, true, false);
    OpenCloseSignInteractable* sign = Sign();
    if (PrefsManager::isStoreOpen() == 1 && sign) sign->CloseStore(false);
    // Must come before the day number rises and before ResetDayStats, because it reports the
    // finished day's number and the served count held by the stats manager.
    SendAttribution_DayCompleted();
    PrefsManager::setCurrentDay(PrefsManager::currentDay() + 1);
    // Cleared before SaveDaysData below, since CurrentDayState would otherwise store the new
    // morning as an ended day. It also makes the guard at the top turn a second call away.
    GameConstants::isDayEnded = false;
    shownServeInShopFirstUrgentInst = false;
    if (dayEndBtn) dayEndBtn->SetActive(false);
    if (dayEndBtnHand) dayEndBtnHand->SetActive(false);
    if (stats) stats->ResetDayStats();
    if (refs && refs->ShoppingController) {
        // The stocked racks are read again first, as the positions freed next are those of the
        // racks in that list.
        refs->ShoppingController->ResetAllFilledRacks();
        refs->ShoppingController->VacateAllBuyPositions();
    }
    if (refs && refs->CustomersPoolManager) refs->CustomersPoolManager->MakeNewCustomersPool();
    // A new day's checkout: an empty line and counter; a player at the counter comes back, with
    // the change panel and the keypad closed.
    if (refs && refs->CheckOutQueueController) refs->CheckOutQueueController->ResetAllQueuePositions();
    if (refs && refs->ProductsSpawner) refs->ProductsSpawner->ResetProductSpawner();
    if (refs && refs->CheckOutSystem) {
        for (eng::GameObject* panel : {refs->CheckOutSystem->CashPanel, refs->CheckOutSystem->CardTerminalObj})
            if (panel) panel->SetActive(false);
    }
    if (refs && refs->CheckOutTable && GameConstants::playerAtCounter) refs->CheckOutTable->OnLeaveCashCounter();
    if (sign) sign->SetInteractable(true);
    ResetDay();
    // With the flags reset, this stores newDaysMorning at startTime, so a game closed from here on
    // resumes in the new day, not the old one.
    SaveDaysData();
    WriteStockFiles();
    if (refs && refs->DayNightSunCycle) refs->DayNightSunCycle->ResetSunCycle();
    Lights(false);
    if (refs && refs->PedestriansPoolManager) refs->PedestriansPoolManager->ActivatePedestrians();
    if (canvases) canvases->VibrateAndSoundBttn(true);
    // Yesterday's job seekers go, today's cashiers are set up, and the re-hire offer follows.
    if (refs && refs->CashierManager) refs->CashierManager->OnNewDay();
    if (canvases && canvases->dayStartPopUpsCanvas) canvases->dayStartPopUpsCanvas->ShowDayStartPopUps();
    // Daily box stacking ends; a lifetime claim is found again at once.
    if (refs && refs->boxesStackManager) refs->boxesStackManager->ResetDailyStackingStatus();
    if (refs && refs->BlackFridayManager) refs->BlackFridayManager->ResetPopUpTrigger();  // the sale is offered again
    Show_OpenStoreUrgentInst(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
    // Read after the increase, so these reports carry the new day's number, unlike the
    // day-completed report above.
    const int day = PrefsManager::currentDay();
    DesignEvent("Day_StartNewDay_" + std::to_string(day));
    ReportDayStarted(day);
}

void DayController::ResetDay() {
    // Shared by a fresh scene start and StartNewDay. isDayEnded is not touched here; StartNewDay
    // clears it itself beforehand.
    GameConstants::isDayActive = false;
    isDayStarted = false;
    timeOfDay = startTime;
    if (dayEndBtn) dayEndBtn->SetActive(false);
    if (dayEndBtnHand) dayEndBtnHand->SetActive(false);
    if (ReferenceManager* refs = Refs(); refs && refs->dayEndManager) refs->dayEndManager->ResetDayStats();
    UpdateDayDisplay();
    UpdateTimeDisplayAMPM();
}

void DayController::SendAttribution_DayCompleted() {
    ReferenceManager* refs = Refs();
    // Rounded to two decimals and then up to a whole number: 12.344 becomes 12.34 and then 13,
    // while 12.001 becomes 12 and stays 12. Without the first rounding a stray thousandth would
    // add a full unit.
    dayPlayTime = std::nearbyint(static_cast<double>(GameEventsAnalytics::GetDayPlayTime()) * 100.0) / 100.0;
    dPlayTime = static_cast<float>(std::ceil(dayPlayTime));
    dayCashSpentStr = F2(PrefsManager::dayCashSpent());
    dayCashEarnedStr = F2(PrefsManager::dayCashEarned());
    playerCashStr = F2(PrefsManager::playerCash());
    const int served = refs && refs->dayEndManager ? refs->dayEndManager->daysServedCustomers : 0;
    AttributionEvents::Report_Day_Completed(PrefsManager::shopLevel(), PrefsManager::currentDay(), dayCashSpentStr,
                                            dayCashEarnedStr, playerCashStr, PrefsManager::dayEnergySpent(),
                                            PrefsManager::dayEnergyEarned(), PrefsManager::energy(), served,
                                            std::to_string(static_cast<long long>(dPlayTime)),
                                            PrefsManager::dayRewardedCount(), PrefsManager::dayInterCount());
    // The day's counters are zeroed only after the report has read them, so the next day counts
    // from nothing.
    PrefsManager::setDayCashSpent(0);
    PrefsManager::setDayCashEarned(0);
    PrefsManager::setDayEnergySpent(0);
    PrefsManager::setDayEnergyEarned(0);
    GameEventsAnalytics::ClearDayPlayTime();
    PrefsManager::setDayRewardedCount(0);
    PrefsManager::setDayInterCount(0);
}

void DayController::PositionPlayerAt_StoreFront() {
    ReferenceManager* refs = Refs();
    if (refs && refs->PlayerController && storeFrontPlayerPos) refs->PlayerController->TakePlayerTo(storeFrontPlayerPos);
}

// ---------------------------------------------------------------- saving

DayState DayController::CurrentDayState() const {
    const bool empty = GameConstants::noOfCustomersAtCheckout <= 0;
    // isDayEnded outranks isDayStarted: with both set, the next test answers with an ended phase.
    if (isDayStarted && !GameConstants::isDayEnded)
        return empty ? DayState::activeCheckoutEmpty : DayState::activeCheckoutFilled;
    if (GameConstants::isDayEnded) return empty ? DayState::endedCheckoutEmpty : DayState::endedCheckoutFilled;
    if (!isDayStarted && !GameConstants::isDayActive) return DayState::newDaysMorning;
    // Reached when the day is active but neither started nor ended; the phase saved last is then
    // kept.
    return dayStateSave;
}

void DayController::SaveDaysData() {
    GameConstants::isCheckOutEmpty = GameConstants::noOfCustomersAtCheckout <= 0;
    // The phase and the stored count come from the same number, so in a running or ended day a
    // count above 0 goes with a filled phase, as IsUsable demands.
    dayStateSave = CurrentDayState();
    DayTimeData d;
    d.SetDayTimeData(dayStateSave, timeOfDay, GameConstants::noOfCustomersAtCheckout);
    dayTimeDataSave = d;
    if (SaveData* save = SaveData::Instance()) save->SaveIntoJsonDayTime(d);
}

void DayController::OnApplicationPause(bool paused) {
    // Before the start callback there is no day to save yet (the file may hold one to restore).
    if (paused && started_) SaveDaysData();
}

// ---------------------------------------------------------------- urgent objectives

void DayController::Show_OpenStoreUrgentInst(bool doComplete) {
    ReferenceManager* refs = Refs();
    if (ObjectiveController* o = refs ? refs->ObjectiveController : nullptr) {
        if (doComplete)
            o->CompleteAndUpdateObjective(dayResetInst, ObjectiveType::urgent);
        else
            o->UpdateObjective(dayResetInst, ObjectiveType::urgent, true);
    }
    // The switch needs both its setting and a completed tutorial. Clearing once makes
    // OnOpenStorePressed accept a press again.
    if (PrefsManager::isOpenShopBtnON() == 1 && TutorialCompleted()) {
        once = false;
        ShowOpenStoreBtn();
    }
}

void DayController::Show_CustomersAtCheckoutUrgentInst(bool doComplete) {
    ReferenceManager* refs = Refs();
    if (ObjectiveController* o = refs ? refs->ObjectiveController : nullptr) {
        if (doComplete)
            o->CompleteAndUpdateObjective(dealCustomersInst, ObjectiveType::urgent);
        else
            o->UpdateObjective(dealCustomersInst, ObjectiveType::urgent, true);
    }
    // The prompt about waiting customers replaces the one to open the store, so the switch goes
    // too.
    if (PrefsManager::isOpenShopBtnON() == 1) HideOpenStoreBtn();
}

void DayController::Show_EndDayUrgentInst(bool doComplete) {
    ReferenceManager* refs = Refs();
    if (ObjectiveController* o = refs ? refs->ObjectiveController : nullptr) {
        if (doComplete)
            o->CompleteAndUpdateObjective(endDayInst, ObjectiveType::urgent);
        else
            o->UpdateObjective(endDayInst, ObjectiveType::urgent, true);
    }
    if (PrefsManager::isOpenShopBtnON() == 1) HideOpenStoreBtn();
}

// ---------------------------------------------------------------- the open-store toggle

void DayController::SetToggleLook(bool on) {
    if (knobImg) knobImg->color = on ? onSprite : offSprite;
    if (onTitleObj) onTitleObj->SetActive(on);
    if (offTitleObj) offTitleObj->SetActive(!on);
}

void DayController::ShowOpenStoreBtn() {
    // A running ShopOpenBtnAnim would shrink and hide the button after its wait, so it is stopped
    // before the button is shown.
    StopAllCoroutines();
    if (!openStoreBtn) return;
    openStoreBtn->SetActive(true);
    PopBtn(true, openStoreBtn);
    // ShopOpenBtnAnim leaves the switch in its on state, so it is put back to off whenever it is
    // shown.
    if (openStoreToggleSwitch) openStoreToggleSwitch->ChangeHandleState(false);
    SetToggleLook(false);
}

void DayController::HideOpenStoreBtn() {
    StopAllCoroutines();
    if (openStoreBtn) {
        // Ends a pop still under way, so that it does not go on scaling a hidden button.
        tw::Kill(openStoreBtn->transform());
        openStoreBtn->SetActive(false);
    }
}

void DayController::OnOpenStorePressed() {
    // Further presses do nothing until Show_OpenStoreUrgentInst clears the flag.
    if (once) return;
    once = true;
    if (OpenCloseSignInteractable* sign = Sign()) sign->OpenStore(true);
}

void DayController::PlayShopOpenBtnAnim() {
    StopAllCoroutines();
    StartCoroutine(ShopOpenBtnAnim());
}

eng::Routine DayController::ShopOpenBtnAnim() {
    if (openStoreToggleSwitch && openStoreToggleSwitch->gameObject()->activeInHierarchy()) {
        openStoreToggleSwitch->ChangeHandleState(true);
        SetToggleLook(true);
    }
    co_await eng::WaitRealSeconds{kSwitchOnHold};
    // Tested after the wait, not before it, because the button may have been hidden in the
    // meantime.
    if (openStoreBtn && openStoreBtn->activeInHierarchy()) PopBtn(false, openStoreBtn);
    // The progression goal shows again once the switch is out of the way.
    if (ReferenceManager* refs = Refs(); refs && refs->progressionObjController)
        refs->progressionObjController->InvokeProgressionObjective();
}

void DayController::PopBtn(bool state, eng::GameObject* btn) {
    if (!btn) return;
    eng::Transform* t = btn->transform();
    // Two tweens on one scale would work against each other, so an earlier pop is stopped first.
    tw::Kill(t);
    // The callbacks run later, when the button may no longer exist, so each of them asks this
    // reference anew.
    eng::Ref<eng::GameObject> ref(btn);
    if (state) {
        // The way in starts from nothing: 0 to 1.2 in 0.35 s, then back to 1 in 0.1 s.
        t->setLocalScale(eng::Vec3(0.f));
        tw::Scale(t, kPopBig, kPopSlow).SetUpdate(true).OnComplete([ref] {
            if (eng::GameObject* g = ref.Get()) tw::Scale(g->transform(), 1.f, kPopFast).SetUpdate(true);
        });
    } else {
        // The way out runs in reverse: up to 1.2 in 0.1 s, then down to 0 in 0.35 s. Only then is
        // the button deactivated, or the shrinking would not be seen.
        tw::Scale(t, kPopBig, kPopFast).SetUpdate(true).OnComplete([ref] {
            eng::GameObject* g = ref.Get();
            if (!g) return;
            tw::Scale(g->transform(), 0.f, kPopSlow).SetUpdate(true).OnComplete([ref] {
                if (eng::GameObject* h = ref.Get()) h->SetActive(false);
            });
        });
    }
}

}  // namespace garmora
