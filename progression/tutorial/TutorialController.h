#pragma once
// The tutorials' controller. The first-time tutorial leads a new player through the first day one
// step at a time: each step shows its instruction on the objective line, lights its object, turns
// the camera towards it and waits for one action that another part of the game reports through a
// hook (On...Done). Every completion writes the next resume point into "TutorialStepCounter"
// before the next step is called by name, so a quit resumes where it was left (OnTutorialStart).
// The licence-purchase tutorial's gate is asked on every change of the player's cash while that
// tutorial is not done.
//
//   Start  with "TutorialCompleted" set: ads may show, the first box and the tutorial pool stay
//          off and only the licence tutorial's gate runs. Otherwise the registry's references
//          are taken, the camera is locked, the store button hidden, the interactables taken
//          from the step records, and OnTutorialStart is called initialDelay s later.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "progression/tutorial/Tutorial.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace eng::ui {
class Button;
}  // namespace eng::ui

namespace garmora {

class BoxInteractable;
class CustomersPoolManager;
class DayController;
class DeliveryController;
class Furniture;
class GameplayCanvas;
class Interactable;
class ObjectiveController;
class Product;
class ShoppingController;
class StoreUIManager;
class ProductCard;
class TutorialCanvas;
class TutorialCustomers;
class UICanvases;

class TutorialController : public eng::Component {
public:
    using Clock = eng::WallClock;

    // Scene values.
    bool isDebug = false;
    float initialDelay = 1.f;      // from start to the first step
    float rotateTime = 1.f;        // every camera turn
    int tutorialCheckOuts = 3;     // tutorial customers to serve at the counter
    int orderProductIndex = 0;     // the product card the order step asks for
    int firstLicensePrice = 250;   // cash needed before the licence tutorial starts
    int licenseCard = 1;           // the licence card the licence tutorial points at
    int licenseCardLicenseNum = 1; // the licence its licence card sells
    // Step delays of the steps without a record of their own.
    float lookAroundStartDelay = 1.f;
    float moveAroundStartDelay = 1.f;
    float orderProductStartDelay = 0.5f;
    float useEnergyStartDelay = 0.5f;
    float compTutStartDelay = 2.f;
    float stockOnNewFurnitureTutStartDelay = 1.f;
    float stockDeliveredBoxTutStartDelay = 1.5f;  // the delivered box lands 1 s after the drop
    // Instruction terms of those steps and of the completion.
    std::string welcomePanelInstAND;
    std::string lookAroundInstLocalizedStr;
    std::string moveAroundInstLocalizedStr;
    std::string orderProductInstLocalizedStr;
    std::string useEnergyInstLocalizedStr;
    std::string completeTutInstTxt;
    std::string unlockLicenseInstTxt = "Tutorial/UnlockLicense";
    std::string stockDeliveredBoxInstTxt;
    std::string stockOnNewFurnitureInstTxt;

    // Scene references (empty where the scene has none).
    eng::GameObject* player = nullptr;
    eng::Transform* storeFrontPlayerPos = nullptr;
    eng::Transform* checkoutTablePlayerPos = nullptr;
    eng::Transform* stockTablePlayerPos = nullptr;
    eng::GameObject* eventSystem = nullptr;  // input is taken only while it is active
    CustomersPoolManager* CustomerPoolManagerTut = nullptr;  // the tutorial's own customer pool
    // The tutorial customers' start, their count on the objective line and the regular
    // customers after them (store_operation/customers/TutorialCustomers.h).
    TutorialCustomers* tutorialCustomers = nullptr;
    eng::GameObject* settingsOffBtnObj = nullptr;
    eng::Transform* playerCamRoot = nullptr;
    eng::Transform* tutCamera = nullptr;
    eng::Transform* welcomeLookatTarget = nullptr;
    eng::GameObject* welcomePanel = nullptr;
    eng::GameObject* lookAroundPanel = nullptr;
    eng::GameObject* lookAroundControls = nullptr;
    eng::GameObject* moveAroundPanel = nullptr;
    eng::GameObject* moveAroundControls = nullptr;
    eng::GameObject* setPriceIndHand = nullptr;
    eng::GameObject* buyBtnHighlighter = nullptr;  // round the cart's Buy while the order waits
    TutorialCanvas* canvas = nullptr;               // the tutorial's pointers over other canvases
    eng::ui::Button* objectiveLineTap = nullptr;    // the objective line's tap of the objectives step
    std::vector<eng::GameObject*> ExtraRacks;

    // The step records.
    Tutorial Tut_StoreName, Tut_FollowObjective, Tut_PickBox, Tut_OpenBox, Tut_PlaceClothes, Tut_Dumpster,
        Tut_SetPrice, Tut_OpenStore, Tut_CheckOutCounter, Tut_LeaveCheckOutCounter, Tut_StockTable;

    // Taken from the step records at start.
    Interactable* pickBox = nullptr;
    eng::Ref<BoxInteractable> firstBox;
    Furniture* firstFurniture = nullptr;
    Interactable* setPrice = nullptr;
    Interactable* dumpster = nullptr;
    Interactable* openStore = nullptr;
    Interactable* checkOutCounter = nullptr;
    Interactable* stockTable = nullptr;
    Product* firstBoxProduct = nullptr;  // what the first box holds, a box's worth
    class ProductCard* ProductCard = nullptr;  // the card the order step asks for

    // Copied from the registry by GetRefs.
    ShoppingController* shoppingController = nullptr;
    CustomersPoolManager* customersPoolManager = nullptr;
    ObjectiveController* objectiveController = nullptr;
    StoreUIManager* storeUIManager = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;
    UICanvases* uiCanvases = nullptr;
    DeliveryController* deliveryController = nullptr;
    DayController* dayController = nullptr;

    // Attribution: the current interval's start, the last interval (rounded up) and its text.
    Clock::time_point tutorialStartTime{};  // construction: Awake, from the local clock
    float tutPlayTime = 0;
    double tutorialPlayTime = 0;
    std::string playTimeStr;
    std::string currentPerformedCOsStr;

    // Raised once when the main tutorial completes (either completion).
    static inline eng::StaticEvent<> onTutorialComplete;

    // What the harness reads: the last step operation run, the last attribution report.
    std::string lastShown;
    int lastAttributionId = 0;
    std::string lastAttributionName;
    bool completedOnce = false;  // onTutorialComplete was raised by this controller
    bool isTurning() const { return turning_; }

    // ---- shared operations
    void GetRefs();
    void OnTutorialStart();
    void OnTutorialComplete(bool showDirectAd);
    void OnTutorialComplete_SmallStore();
    void SendAttribution_TutorialComplete(int stepId, const std::string& stepName);
    // UTC now on the game's local clock.
    Clock::time_point Now() const;
    // Seconds from startTime to now (UTC).
    double CalculateTutorialStepPlayTime(Clock::time_point startTime) const;
    void RotateTutCameraTowards(eng::Transform* target, bool enableControlsAfterWards);
    void RotateTutCameraTowards(eng::Transform* target);
    void SetTutorialHighlighters(const Tutorial& tutorial, bool state);
    void SetAllInteractables(bool state);
    void SetStoreTabBtns(bool state);
    void HideExtraRacks();
    void ShowExtraRacks(bool interactable);
    void PositionPlayerAt_StoreFront();
    void PositionPlayerAt_CheckOutTablePos();
    void PositionPlayerAt_StockTable();
    void SetPlayerPosition(eng::Transform* playerTransform, eng::Transform* targetTransform);
    void ShowAfterTutorialDirectAd();
    void TriggerAds();
    void AddDirectAdShowOnPriceSetOk();

    // ---- the steps (instruction: Activate_...; completion: On...Done)
    void Activate_WelcomeInstTut();
    void OnWelcomeInstTapped();
    void Activate_FollowObjectivesTut();
    void OnFollowObjectivesInstTapped();
    // A tap on the objective line: it ends the objectives step while that step shows.
    void OnObjectiveLineTapped();
    // The objective line takes taps, or not.
    void SetObjectiveLineTappable(bool state);
    void Activate_LookAroundTut();
    void OnLookAroundDone();
    void Activate_MoveAroundTut();
    void OnMoveAroundDone();
    // The first box shows, filled the first time.
    void ActivateFirstBox();
    void Activate_PickBoxTut();
    void OnPickBoxDone();
    void Activate_OpenBoxTut();
    void OnOpenBoxDone();
    void Activate_PlaceItemsTut();
    void OnPlaceClothesDone();
    void Activate_DumpBoxTut();
    void OnDumpBoxDone();
    void Activate_SetPriceTut();
    void OnSetPricePanelOpen();
    void OnPriceSetDone();
    void Activate_OpenStoreTut();
    void OnOpenStoreDone();
    void Activate_CheckOutCounterTut();
    void OnEnteringCheckOutTableDone();
    // A checkout of the counter step was made: the checkout count is kept for the line.
    void UpdatePerformedCOsObjText();
    // The counter step's checkouts are all done: the leave-counter step follows.
    void ActivateLeaveCounterTut();
    void Activate_LeaveCounterTut();
    void OnLeaveCheckOutCounterDone();
    void Activate_OpenStockTableTut();
    void OnOpenStockStore();
    void Activate_OrderProductTut();
    void OnProductAddedInCart();
    void OnCartCleared();
    void OnOrderProductDone();
    void Activate_UseEnergyTut();
    void OnUseEnergyTutDone();
    void Activate_CompleteTut();
    // ---- the small store's branch (the small store without the new licences)
    // The small store applies; and the new licences on top of it.
    static bool SmallStoreBranch();
    void CompleteTutorial_Default();
    void AdvanceTut_PickDeliveredBox();
    void Activate_PickDeliveredBoxTut();
    // A box picked at stored step 15 in the small store.
    void OnDeliveredBoxPicked();
    void ActivatePlaceOnNewRackTut();
    // The bag rack stocked or the box discarded (or no delivered box to point at).
    void OnPlaceOnNewRackTutDone();
    void OnPlaceOnNewRackComplete_SmallStore();
    eng::Ref<eng::GameObject> deliveredBox;      // the last box the delivery spawned in the tutorial
    eng::GameObject* deliveredBoxIndArrow = nullptr;
    eng::GameObject* bagRack = nullptr;
    eng::GameObject* bagRackInd = nullptr;

    // The resume routines of the box steps and the tutorial customers (their steps' own work).
    void PickFirstBoxTut();
    void PickAndOpenFirstBoxTut();
    void PickOpenAndEmptyFirstBoxTut();
    // The first box's items less those already on the tutorial rack, none below 0: what a resume
    // at the place step leaves in the box.
    static int ItemsLeftInFirstBox(int boxCount, int rackOccupiedTillIndex);
    void ActivateTutorialCustomers();

    // ---- licence-purchase tutorial
    // Starts the licence-purchase tutorial when every condition holds; marks it done when its
    // licence is already owned.
    void TriggerLicensePurchaseTutorial();
    // The beginning of the licence-purchase tutorial.
    void Activate_UnlockLicenseTut();
    void ShowUnlockLicenseTutObj();
    // The licence-purchase tutorial ends: its hands and listeners gone, the store button's usual
    // handler back; closeObj closes the objective line too (the day ended while it ran).
    void DeActivateUnlockLicenseTut(bool closeObj);
    // The store canvas's tabs: the licences tab's and the card's hands point back.
    void SetLicenseTabHandActive();
    // The licences tab's page buttons: the hand on its licences page shown or hidden.
    void SetLicenseInnerTabHandActive(bool state);
    void OnLicenseTabBtnPressed();
    void OnLicenseCardBtnPressed();
    void Turn_LicenseTabHandOff();
    // A licence was bought while the licence tutorial ran.
    void OnUnlockLicenseDone();
    // The card the licence tutorial leads to (null without the licences tab).
    class LicenseCard* TargetLicenseCard() const;

    // The harness's "tutorial" section.
    nlohmann::json Snapshot() const;

protected:
    void Awake() override;
    void Start() override;
    // Keeps the licence tutorial's hands on their elements while those show.
    void Update() override;
    void OnDisable() override;

private:
    // The shared pattern of a step's instruction: the objective line, the record's highlights
    // and the camera turn (controls back afterwards), then the analytics start.
    void ShowStep(const char* operation, const Tutorial& record, const std::string& term, const char* analyticsName);
    // The shared pattern of a completion: the record's highlights off, the next resume point
    // written, the analytics completion and attribution, then the next step by name.
    void CompleteStep(const Tutorial* record, int nextStep, const char* analyticsName, int attributionId,
                      const char* attributionName, const std::string& next, float delay);
    // Calls the step operation named after delay seconds of game time.
    void CallStep(const std::string& name, float delay);
    void StartAnalytics(const char* name);
    void CompleteAnalytics(const char* name);
    void ShowControls(bool state);
    // Turns the tutorial camera from the player's view to the target over rotateTime with no
    // input taken, then gives the view back and runs afterwards; false (nothing done) without a
    // target or cameras.
    bool TurnCamera(eng::Transform* target, std::function<void()> afterwards);
    // Shows or hides an element of the tutorial's canvas; showing one shows the canvas too.
    void ShowElement(eng::GameObject* element, bool on);
    void RefundTutorialOrder();
    // The checkout queue reset and the regular customers let in (the resumes past the checkouts).
    void StartRegularCustomers();
    // Shows a pointer on what it marks; none hides it.
    void Point(eng::GameObject* pointer, eng::GameObject* target);
    // The first box into the hand, open, its buttons hidden (the resume routines' shared part).
    void PickAndOpenFirstBox(int itemsToKeep, float openAfter);
    void UnsubscribeOrderSteps();

    // The licence tutorial's hands as its steps want them; each draws only while its element shows.
    struct LicenseHands {
        bool store = false, tab = false, innerTab = false, card = false;
    } licenseHands_;
    std::vector<std::pair<eng::ui::Button*, std::uint64_t>> licenseListeners_;
    bool inLicenseGate_ = false;
    void RefreshLicenseHands();

    bool turning_ = false;
    bool orderSubscribed_ = false;
    int priceOkListener_ = 0;
    int directAdListener_ = 0;
    std::string pendingCall_;
    double pendingAt_ = 0;
};

}  // namespace garmora
