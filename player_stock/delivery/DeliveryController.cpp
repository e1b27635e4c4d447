/*
 * Counts bought orders down one after another and turns each into boxes at the drop points. An
 * order enters through StartDelivery and waits in a queue with parallel lists of waits and
 * positions; WaitAndDeliver counts the front one down, brings the truck and starts the next. A due
 * order moves to dropping_, where its own routine hands over boxes and ClaimBox counts them off.
 * Saves write dropping_ first and the queue behind it. StartSavedDeliveries rebuilds the queue
 * from such a record, drops what fell due during the time away and resumes the rest.
 */
#include "player_stock/delivery/DeliveryController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/delivery/TruckController.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/storage/StorageManager.h"
#include "progression/boughtable/Boughtable.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
void SetFill(eng::ui::Image* i, float f) {
    if (i) i->setFillAmount(f);
}
void SetButtons(eng::ui::CanvasGroup* g, float alpha, bool interactable) {
    if (!g) return;
    g->alpha = alpha;
    g->interactable = interactable;
}
void TapFeedback() {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
}

// The six lists of a saved queue that say what each order is.
struct SavedOrderLists {
    // These are references, so an append writes straight into the lists of the controller or of a
    // record. Each append must push one value to all six, or index i stops meaning the same order
    // in each.
    std::vector<int>& indices;
    std::vector<int>& licenseNos;
    std::vector<int>& quantities;
    std::vector<bool>& furniture;
    std::vector<bool>& storageFurniture;
    std::vector<bool>& decor;
};

// Appends one order: its template's index, its licence (-1 for furniture and decor), its
// quantity and its kind.
void AppendSavedOrder(const SavedOrderLists& lists, const Boughtable* b, int quantity) {
    bool furniture = false, storage = false, decor = false;
    int index = 0, license = -1;
    if (b && b->boughtableType == BoughtableType::wearable && b->product) {
        index = b->product->indexInLicense;
        license = b->product->licenseNum;
    } else if (b && b->boughtableType == BoughtableType::furniture && b->furniture) {
        furniture = true;
        storage = b->furniture->isStorageFurniture;
        // SavedBoughtable reads the same storage flag to choose the list this index belongs to.
        index = storage ? b->furniture->myIndexInStorageFurnitureManager : b->furniture->myIndexInFurnitureManager;
    } else if (b && b->boughtableType == BoughtableType::decor && b->decor) {
        // Decor raises the furniture flag as well, because SavedBoughtable takes an entry without
        // it for a product and looks for a licence.
        furniture = decor = true;
        index = b->decor->myIndexInDecorManager;
    } else {
        // The entry is still written, to keep these lists as long as those of the waits and
        // positions. With no furniture flag and licence -1 it matches no item, so a restore leaves
        // it out.
        GM_WARN("delivery: saving an order whose line has no item of its type");
    }
    lists.indices.push_back(index);
    lists.licenseNos.push_back(license);
    lists.quantities.push_back(quantity);
    lists.furniture.push_back(furniture);
    lists.storageFurniture.push_back(storage);
    lists.decor.push_back(decor);
}
}  // namespace

// The first item pointer set decides the name, whatever boughtableType says. A null line gives an
// empty string, so the log calls can pass one.
std::string BoughtableItemName(const Boughtable* b) {
    if (!b) return {};
    if (b->product) return b->product->productName;
    if (b->furniture) return b->furniture->furnitureName;
    if (b->decor) return b->decor->decorName;
    return {};
}

std::string BoughtableItemPicture(const Boughtable* b) {
    if (!b) return {};
    if (b->product) return b->product->productRender;
    if (b->furniture) return b->furniture->furnitureRender;
    if (b->decor) return b->decor->decorRender;
    return {};
}

void DeliveryController::Start() {
    Show(DeliveryPanel, false);
    Show(deliveryQueueCounterPanel, false);
    // With startFirstDelivery false, the next order bought can start a countdown of its own.
    startFirstDelivery = deliveryInProgress = isDeliveryInstant = false;
    deliveryTime = initialDeliveryTime;
}

// A manager assigned to this controller wins over the registry's. Both may be missing, so callers
// test the result.
PurchaseManager* DeliveryController::Maker() const {
    if (purchaseManager) return purchaseManager;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->purchaseManager : nullptr;
}

::garmora::TruckController* DeliveryController::Truck() const {
    // The member has the same name as its type, so inside this class the type has to be written
    // with its namespace.
    return TruckController;
}

DeliveryManager* DeliveryController::Saver() const {
    if (deliveryManager) return deliveryManager;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->DeliveryManager : nullptr;
}

// ---- the queue

void DeliveryController::StartDelivery(const OrderedBoughtable& orderedBoughtable) {
    if (!orderedBoughtable.second || orderedBoughtable.first < 1) {
        GM_WARN("delivery: refused an order of ", orderedBoughtable.first, " of ",
                orderedBoughtable.second ? BoughtableItemName(orderedBoughtable.second) : std::string("nothing"));
        return;
    }
    // An order put in the live queue now would be lost, since PopulateSavedBoughtables clears that
    // queue when the restore runs.
    DeliveryManager* saver = Saver();
    if (saver && saver->restorePending()) {
        // The saved queue is not back yet: the order joins the record being restored, behind it.
        saver->QueueBehindRestore(orderedBoughtable);
        return;
    }
    QueueDelivery(orderedBoughtable);
    // An order bought while the truck brings a restored queue at once waits for the run to end.
    if (IsDeliveringAll()) return;
    // Only an order that finds the queue idle starts a countdown; later ones are picked up when
    // WaitAndDeliver finishes with the order ahead. After a reset the first order is queued at
    // position 0, so setting deliveryCount to 0 gives the countdown the same wait as the list.
    if (!startFirstDelivery) {
        startFirstDelivery = true;
        deliveryCount = 0;
        deliveryTime = initialDeliveryTime;
        StartDelivery();
    }
}

void DeliveryController::QueueDelivery(const OrderedBoughtable& orderedBoughtable) {
    queuedOrderedBoughtables.push_back(orderedBoughtable);
    // The position is used before it is raised: with two orders counted, the third gets the wait
    // for position 2, is stored as 2, and the count becomes 3. All three lists must grow together.
    boughtableDeliveryTimes.push_back(WaitFor(deliveryQueueCount));
    boughtableDeliveryCounts.push_back(deliveryQueueCount);
    ++deliveryQueueCount;
}

void DeliveryController::StartDelivery() {
    if (queuedOrderedBoughtables.empty()) {
        GM_WARN("delivery: no queued order to count down");
        return;
    }
    UpdateDeliveryQueueCounter();
    deliveryTime = WaitFor(deliveryCount);
    SetEnergyCost(deliveryTime);
    isDeliveryInstant = false;
    Show(InstantDeliveryInd, false);
    SetButtons(BottomBtnsCanvasGroup, 1.f, true);
    Show(BottomBtns, true);
    Boughtable* first = queuedOrderedBoughtables.front().second;
    if (isDebug) GM_ERROR("StartDelivery Called for : ", BoughtableItemName(first));
    // Two countdowns would both take orders from the front of the queue, so a running one is
    // stopped. WaitAndDeliver clears the handle before it calls this method and so is not stopped
    // by its own call.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(WaitAndDeliver(first));
}

void DeliveryController::UpdateDeliveryQueueCounter() {
    const std::size_t count = queuedOrderedBoughtables.size();
    // The order being counted down is left out of the number: three queued orders show "+2", and a
    // single one hides the panel.
    if (count > 1) {
        SetText(deliveryQueueCountTxt, "+" + std::to_string(count - 1));
        Show(deliveryQueueCounterPanel, true);
    } else {
        Show(deliveryQueueCounterPanel, false);
    }
}

void DeliveryController::SetEnergyCost(float deliverTime) {
    // The price goes by started minutes: 60 s is one minute and costs initialEnergyCost, 61 s
    // rounds up to two and adds one energyIncrement. At 0 s the minute count is 0, which takes one
    // increment off, and the lower bound keeps the price from going negative.
    minutes = static_cast<int>(std::ceil(deliverTime / 60.f));
    currentEnergyCost = static_cast<float>(std::max(0, initialEnergyCost + energyIncrement * (minutes - 1)));
    SetText(currentEnergyCostTxt, std::to_string(static_cast<int>(currentEnergyCost)));
}

std::string DeliveryController::FormatTime(float timeInSeconds) {
    // Negative and non-finite times show as 00:00. Fractions are cut, so 125.9 s reads 02:05, and
    // minutes do not roll over into hours: 3600 s reads 60:00.
    const float t = std::isfinite(timeInSeconds) ? std::max(0.f, timeInSeconds) : 0.f;
    const int m = static_cast<int>(std::floor(t / 60.f));
    const int s = static_cast<int>(std::floor(std::fmod(t, 60.f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

// Takes one order through its countdown, the drop and the truck's stay. The caller must have set
// deliveryTime; the argument only supplies the icon, while the order delivered is whatever stands
// at the front of the queue when time is up.
eng::Routine DeliveryController::WaitAndDeliver(Boughtable* boughtable) {
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    GameConstants::processingSavedDeliveries = false;
    deliveryInProgress = true;
    // The truck leaves early enough to arrive as the time runs out: with a wait of 60 s and a
    // reach time of 10 s it sets off after 50 s. If the wait is shorter than the reach time this
    // is negative, and the first pass of the loop sends the truck.
    truckMoveTime = deliveryTime - truckReachTime;
    // Each countdown has its own number, so a reward asked for during one cannot be spent on a
    // later one.
    ++countdownSerial_;
    counting_ = true;

    Show(DeliveryPanel, true);
    Show(InstantDeliveryInd, false);
    SetButtons(BottomBtnsCanvasGroup, 1.f, true);
    Show(BottomBtns, true);
    SetText(titleText, "NEXT DELIVERY IN");
    if (productIcon) productIcon->sprite = BoughtableItemPicture(boughtable);

    truckMoveInvoked = false;
    remainingTime = deliveryTime;
    // DeliverInstantly ends this loop from outside by setting remainingTime to 0. The wait in
    // progress still finishes, the subtraction gives -1 and the test fails, so the drop follows at
    // the end of that wait.
    while (remainingTime > 0) {
        SetText(timerText, FormatTime(remainingTime));
        SetFill(timerFillImage, deliveryTime > 0 ? remainingTime / deliveryTime : 0.f);
        // The flag keeps the truck from being sent again on each later pass, where the time
        // condition stays true.
        if (!truckMoveInvoked && deliveryTime - remainingTime >= truckMoveTime) {
            truckMoveInvoked = true;
            MoveTruck_In(false);
        }
        co_await eng::WaitSeconds{waitForSecond};
        remainingTime -= 1;
        SetEnergyCost(remainingTime);
    }

    // Delivered: the order's boxes start dropping and it waits, with what is left of it, in the
    // dropping list until its last box exists.
    counting_ = false;
    SetText(timerText, "00:00");
    SetFill(timerFillImage, 0.f);
    SetText(titleText, "DELIVERED!");
    SetButtons(BottomBtnsCanvasGroup, 0.75f, false);
    if (!queuedOrderedBoughtables.empty()) {
        const OrderedBoughtable order = queuedOrderedBoughtables.front();
        currentBoughtable = order.second;
        currentBoughtableQuantity = order.first;
        // A bigger order keeps the truck longer: 10 boxes add 2 seconds to truckStopTime.
        currentTruckStopTime = truckStopTime + 0.2f * static_cast<float>(order.first);
        // Read before the front entries are erased, because the dropping order keeps its position
        // for later saves.
        const int position = boughtableDeliveryCounts.empty() ? deliveryCount : boughtableDeliveryCounts.front();
        queuedOrderedBoughtables.erase(queuedOrderedBoughtables.begin());
        if (!boughtableDeliveryTimes.empty()) boughtableDeliveryTimes.erase(boughtableDeliveryTimes.begin());
        if (!boughtableDeliveryCounts.empty()) boughtableDeliveryCounts.erase(boughtableDeliveryCounts.begin());
        // The order leaves the queue and enters dropping_ with no wait in between, so a save made
        // at a later pause finds it in one of the two places. This has to come before SaveNow
        // below.
        StartDrop(order.second, order.first, position, midDeliveryWait);
    } else {
        currentBoughtable = nullptr;
        currentBoughtableQuantity = 0;
        currentTruckStopTime = truckStopTime;
    }
    // Raised before the next StartDelivery, which works out the next order's wait from it.
    ++deliveryCount;
    if (ReferenceManager* refs = ReferenceManager::Instance())
        if (refs->SoundManager) refs->SoundManager->PlayBoxDelivered();
    SaveNow();
    co_await eng::WaitRealSeconds{currentTruckStopTime};

    SetButtons(BottomBtnsCanvasGroup, 1.f, true);
    Show(BottomBtns, true);
    MoveTruck_Out(isDeliveryInstant);
    countdown_ = {};  // this routine ends here; the next countdown is a new one
    // The queue is tested after the truck's stay, so an order bought during that stay is found
    // here and gets its countdown. Only an empty queue resets startFirstDelivery and lets the next
    // purchase begin a new run.
    if (queuedOrderedBoughtables.empty()) {
        ResetDeliveries(false);
    } else if (deliveryInProgress) {
        deliveryInProgress = false;
        StartDelivery();
    }
}

// Empties the queue and returns the counters and flags to idle. The argument also decides what
// happens to boxes still dropping and whether SaveNow may write afterwards.
void DeliveryController::ResetDeliveries(bool processingSavedDeliveries) {
    Show(DeliveryPanel, false);
    Show(InstantDeliveryInd, false);
    startFirstDelivery = deliveryInProgress = isDeliveryInstant = false;
    counting_ = false;
    deliveryQueueCount = 0;
    queuedOrderedBoughtables.clear();
    boughtableDeliveryTimes.clear();
    boughtableDeliveryCounts.clear();
    // With false, orders already dropping carry on, which WaitAndDeliver needs because boxes of
    // the last order may still be due when it resets. With true, a claim that comes in later finds
    // no order and ClaimBox refuses it.
    if (processingSavedDeliveries) {
        // The saved record takes the boxes not yet made over; none of them is made here.
        for (auto& d : dropping_) StopCoroutine(d.routine);
        dropping_.clear();
    }
    GameConstants::processingSavedDeliveries = processingSavedDeliveries;
}

// ---- boxes

void DeliveryController::DeliverBoughtable(Boughtable* boughtable, int quantity) {
    // Skips the queue and the countdown: the boxes start dropping now, recorded at the current
    // deliveryCount.
    StartDrop(boughtable, quantity, deliveryCount, midDeliveryWait);
}

void DeliveryController::StartDrop(Boughtable* boughtable, int quantity, int position, float interval) {
    if (!boughtable || quantity < 1) {
        GM_WARN("delivery: nothing to drop (", quantity, " of ", BoughtableItemName(boughtable), ")");
        return;
    }
    DroppingOrder d;
    d.id = nextDropId_++;
    d.boughtable = boughtable;
    // The two counts fall at different moments: toHandOver when a box is asked for, boxesLeft when
    // it is claimed. Saves use boxesLeft, so a box asked for but not yet claimed is still owed
    // after a restart.
    d.boxesLeft = d.toHandOver = quantity;
    d.deliveryCountAt = position;
    d.interval = interval;
    dropping_.push_back(d);
    const std::uint64_t id = d.id;
    // The order is listed before its routine starts, because the routine finds it by id. It is
    // looked up again afterwards instead of kept by pointer, which allows for the order having
    // been finished and erased by then.
    eng::RoutineHandle h = StartCoroutine(DropBoxes(id));
    if (DroppingOrder* live = FindDrop(id)) live->routine = h;
}

// Orders are named by id because adding to or erasing from dropping_ can move its elements. A
// pointer returned here is good only until the next such change.
DeliveryController::DroppingOrder* DeliveryController::FindDrop(std::uint64_t id) {
    auto it = std::find_if(dropping_.begin(), dropping_.end(), [id](const DroppingOrder& d) { return d.id == id; });
    return it == dropping_.end() ? nullptr : &*it;
}

eng::Routine DeliveryController::DropBoxes(std::uint64_t dropId) {
    // The order is looked up again on each pass, since it may have been claimed in full or
    // withdrawn during the wait; the loop then simply ends.
    while (DroppingOrder* d = FindDrop(dropId)) {
        if (d->toHandOver <= 0) co_return;
        // The count and the gap are dealt with before DeliverOne, whose claim can erase the order
        // when its last box is made. The pointer must not be used after that call.
        --d->toHandOver;
        const float gap = d->interval;
        DeliverOne(d->boughtable, [this, dropId] { return ClaimBox(dropId); });
        // A gap of 0, which the catch-up after a restore uses, hands over all the boxes without a
        // pause.
        if (gap > 0) co_await eng::WaitRealSeconds{gap};
    }
}

bool DeliveryController::ClaimBox(std::uint64_t dropId) {
    DroppingOrder* d = FindDrop(dropId);
    if (!d) return false;  // withdrawn: the saved record holds this box now
    // The last claim removes the order: for an order of 3, the third call brings boxesLeft to 0
    // and erases the entry.
    if (--d->boxesLeft <= 0)
        dropping_.erase(std::remove_if(dropping_.begin(), dropping_.end(),
                                       [dropId](const DroppingOrder& o) { return o.id == dropId; }),
                        dropping_.end());
    // Saved after each box, so the record holds just the boxes still to come.
    SaveNow();
    return true;
}

// Passes no claim, so the box belongs to no order and nothing is counted off for it.
void DeliveryController::Deliver(Boughtable* boughtable) { DeliverOne(boughtable, {}); }

void DeliveryController::DeliverOne(Boughtable* boughtable, std::function<bool()> claim) {
    eng::Transform* at = nullptr;
    const int count = static_cast<int>(deliveryPositions.size());
    if (count > 0) {
        int index = PrefsManager::deliveryPosIndex();
        // Wraps an index that does not fit the list, negative ones included: with 4 drop points, 6
        // becomes 2 and -1 becomes 3.
        if (index < 0 || index >= count) index = ((index % count) + count) % count;
        at = deliveryPositions[static_cast<std::size_t>(index)];
        // The index moves on with each box and not with each order, so successive boxes go to the
        // drop points in turn.
        PrefsManager::setDeliveryPosIndex((index + 1) % count);
    }
    // Reached when the list is empty, but also when the chosen entry in it is null.
    if (!at) {
        GM_WARN("delivery: no drop point; the box is made at the delivery controller");
        at = transform();
    }
    deliveryPos = at;
    if (PurchaseManager* maker = Maker()) {
        maker->Deliver(boughtable, at, std::move(claim));
    } else {
        GM_WARN("delivery: no purchase manager to make the box of ", BoughtableItemName(boughtable));
        // The box is claimed even though none is made; otherwise the order would stay in dropping_
        // and in each later save.
        if (claim) claim();
    }
    if (GameConstants::isTutorial && OnUseEnergyTutorialDone.Count() > 0) OnUseEnergyTutorialDone.Invoke();
}

// ---- instant delivery

bool DeliveryController::DeliverInstantly() {
    if (!IsCountingDown()) {
        GM_WARN("delivery: no countdown is running to deliver at once");
        return false;
    }
    // WaitAndDeliver reads this flag again when it sends the truck away, so arrival and departure
    // are of the same kind.
    isDeliveryInstant = true;
    remainingTime = 0;
    SetFill(timerFillImage, 0.f);
    MoveTruck_In(true);
    ShowHideInstantDeliveryInd();
    return true;
}

void DeliveryController::DeliverInstantly_OnEnergy() {
    // Tested before the energy is looked at, so nothing is charged when there is no countdown to
    // cut short.
    if (!IsCountingDown()) {
        GM_WARN("delivery: the energy delivery needs a running countdown");
        return;
    }
    const float cost = currentEnergyCost;
    // Having exactly the price is enough: with 5 energy and a price of 5 the balance becomes 0.
    if (cost <= static_cast<float>(PrefsManager::energy())) {
        DeliverInstantly();
        PrefsManager::setEnergy(PrefsManager::energy() - static_cast<int>(std::ceil(cost)));
        GameEventsAnalytics::Report_CurrencySink("InstantDeliveryCost");
    } else if (UICanvases* c = UICanvases::Instance()) {
        c->ShowRedHint("Not enough energy!");
    }
    TapFeedback();
}

void DeliveryController::ShowInstantDeliveryAd() {
    if (!IsCountingDown()) {
        GM_WARN("delivery: the rewarded delivery needs a running countdown");
        return;
    }
    // Asked as every rewarded asker asks; the reward comes back through
    // OnDeliverInstantlyRewardClaimed, and counts for this countdown only.
    adCountdown_ = countdownSerial_;
    AdRewardDispatcher::AskFor(RewardedAdType::Delivery);
}

void DeliveryController::OnDeliverInstantlyRewardClaimed() {
    // A 0 in adCountdown_ means that no reward is awaited, and clearing it below makes one request
    // pay out once. A reward asked for in countdown 3 and claimed in countdown 4 does not match
    // and delivers nothing.
    const bool forThisCountdown = adCountdown_ != 0 && adCountdown_ == countdownSerial_;
    adCountdown_ = 0;
    if (!forThisCountdown || !IsCountingDown()) {
        GM_WARN("delivery: an instant-delivery reward came after its countdown ended; nothing to deliver");
        return;
    }
    DeliverInstantly();
    TapFeedback();
}

void DeliveryController::ShowHideInstantDeliveryInd() {
    Show(BottomBtns, false);
    if (!InstantDeliveryInd) return;
    InstantDeliveryInd->SetActive(true);
    // The indicator pops in from nothing each time it is played.
    eng::Transform* t = InstantDeliveryInd->transform();
    // An earlier pop that is still running is stopped, or two tweens would drive the same scale.
    eng::tween::Kill(t);
    t->setLocalScale(eng::Vec3(0.f));
    eng::tween::Scale(t, 1.f, 0.25f);
}

// ---- the truck

void DeliveryController::MoveTruck_In(bool isInstant) {
    if (::garmora::TruckController* t = Truck()) t->DriveToStore(isInstant);
}

void DeliveryController::MoveTruck_Out(bool isInstant) {
    if (::garmora::TruckController* t = Truck()) t->DriveFromStore(isInstant);
}

// ---- saving

void DeliveryController::SaveNow() {
    if (GameConstants::processingSavedDeliveries) return;  // a restore owns the file meanwhile
    if (DeliveryManager* saver = Saver()) saver->SaveDeliveryData(false);
}

// Rebuilds the six order lists from the live state, so what they held before is lost. Dropping
// orders go in first, the order in which SetDeliverySaveData joins the waits and positions.
void DeliveryController::PopulateSavingDataLists() {
    boughtableIndices.clear();
    boughtableLicenseNos.clear();
    boughtableBoxesQuantity.clear();
    isFurniture.clear();
    isStorageFurniture.clear();
    isDecor.clear();
    if (queuedOrderedBoughtables.empty() && dropping_.empty()) {
        boughtableDeliveryTimes.clear();
        boughtableDeliveryCounts.clear();
        deliveryCount = 0;
        return;
    }
    const SavedOrderLists lists{boughtableIndices, boughtableLicenseNos, boughtableBoxesQuantity,
                                isFurniture, isStorageFurniture, isDecor};
    // Saved with what is left, not what was bought: an order of 5 with 2 boxes claimed is written
    // as 3.
    for (const DroppingOrder& d : dropping_) AppendSavedOrder(lists, d.boughtable, d.boxesLeft);
    for (const OrderedBoughtable& o : queuedOrderedBoughtables) AppendSavedOrder(lists, o.second, o.first);
    // The front order is saved with the rest of its wait: 40 s into a wait of 120 s it is written
    // as 80. Once its countdown has ended remainingTime is 0 or less, and the next order keeps its
    // full wait.
    if (remainingTime > 0 && !queuedOrderedBoughtables.empty() && !boughtableDeliveryTimes.empty())
        boughtableDeliveryTimes[0] = remainingTime;
}

void DeliveryController::AppendToRecord(DeliveryData& deliveryData, const OrderedBoughtable& order, float wait,
                                        int position) const {
    // Adds to the given record alone and leaves the live lists as they are. The wait and the
    // position are pushed along with the other six values because StartSavedDeliveries rejects a
    // record whose eight lists differ in length.
    AppendSavedOrder({deliveryData.boughtableIndices, deliveryData.boughtableLicenseNos,
                      deliveryData.boughtableBoxesQuantity, deliveryData.isFurniture, deliveryData.isStorageFurniture,
                      deliveryData.isDecor},
                     order.second, order.first);
    deliveryData.boughtableDeliveryTimes.push_back(wait);
    deliveryData.boughtableDeliveryCounts.push_back(position);
}

void DeliveryController::SetDeliverySaveData(DeliveryData& deliveryData) {
    // Must run first: it can reset deliveryCount and it writes the remaining wait of the front
    // order, both of which are copied below.
    PopulateSavingDataLists();
    deliveryData.deliveryCount = deliveryCount;
    deliveryData.deliveryTime = remainingTime;
    deliveryData.boughtableIndices = boughtableIndices;
    deliveryData.boughtableLicenseNos = boughtableLicenseNos;
    deliveryData.boughtableBoxesQuantity = boughtableBoxesQuantity;
    // Orders whose boxes are being dropped are due now (a wait of 0), ahead of the queue.
    deliveryData.boughtableDeliveryTimes.assign(dropping_.size(), 0.f);
    // With two orders dropping and two queued with 80 s and 180 s to wait, the record reads 0, 0,
    // 80, 180, in step with the order lists built above.
    deliveryData.boughtableDeliveryTimes.insert(deliveryData.boughtableDeliveryTimes.end(),
                                                boughtableDeliveryTimes.begin(), boughtableDeliveryTimes.end());
    deliveryData.boughtableDeliveryCounts.clear();
    for (const DroppingOrder& d : dropping_) deliveryData.boughtableDeliveryCounts.push_back(d.deliveryCountAt);
    deliveryData.boughtableDeliveryCounts.insert(deliveryData.boughtableDeliveryCounts.end(),
                                                 boughtableDeliveryCounts.begin(), boughtableDeliveryCounts.end());
    deliveryData.isFurniture = isFurniture;
    deliveryData.isStorageFurniture = isStorageFurniture;
    deliveryData.isDecor = isDecor;
}

// ---- the catch-up of a restored record

void DeliveryController::StartSavedDeliveries(int savedDeliveryCount, const std::vector<int>& indices,
                                              const std::vector<int>& licenseNos,
                                              const std::vector<int>& boxesQuantity,
                                              const std::vector<float>& deliveryTimes,
                                              const std::vector<int>& deliveryCounts,
                                              const std::vector<bool>& furniture,
                                              const std::vector<bool>& storageFurniture,
                                              const std::vector<bool>& decor) {
    if (indices.empty()) {
        GM_DEBUG("No Bought-ables in Saved Data");
        return;
    }
    const std::size_t n = indices.size();
    // Index i has to mean the same order in all eight lists, so a record with one length off is
    // given up whole. Resetting also lowers processingSavedDeliveries, after which SaveNow writes
    // again.
    if (licenseNos.size() != n || boxesQuantity.size() != n || deliveryTimes.size() != n ||
        deliveryCounts.size() != n || furniture.size() != n || storageFurniture.size() != n || decor.size() != n) {
        GM_WARN("delivery: the saved order lists have unequal lengths; nothing is restored");
        ResetDeliveries(false);
        return;
    }
    deliveryCount = savedDeliveryCount;
    boughtableIndices = indices;
    boughtableLicenseNos = licenseNos;
    boughtableBoxesQuantity = boxesQuantity;
    boughtableDeliveryTimes = deliveryTimes;
    boughtableDeliveryCounts = deliveryCounts;
    isFurniture = furniture;
    isStorageFurniture = storageFurniture;
    isDecor = decor;
    // Unknown orders are removed before the time away is worked off, so their waits do not delay
    // the orders behind them.
    PopulateSavedBoughtables();
    DeliverElapsedTimeBoughtables();
}

Boughtable* DeliveryController::SavedBoughtable(std::size_t i) {
    const int index = boughtableIndices[i];
    // An index outside the list gives null instead of reading past its end, which covers content
    // that has shrunk since the save.
    auto at = [index](const auto& list) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                           : nullptr;
    };
    // Decor and storage pieces carry the furniture flag too, so this test has to come first. What
    // passes all three tests is plain furniture.
    if (!isFurniture[i]) {
        const int license = boughtableLicenseNos[i];
        if (!productsManager || license < 0 || static_cast<std::size_t>(license) >= productsManager->productsList.size())
            return nullptr;
        Product* p = at(productsManager->productsList[static_cast<std::size_t>(license)].LicenseProducts);
        return p ? p->boughtable : nullptr;
    }
    if (isStorageFurniture[i]) {
        Furniture* f = storageManager ? at(storageManager->allStorageFurniturePrefabs) : nullptr;
        return f ? f->boughtable : nullptr;
    }
    if (isDecor[i]) {
        Decor* d = decorManager ? at(decorManager->allDecorPrefabs) : nullptr;
        return d ? d->boughtable : nullptr;
    }
    Furniture* f = furnitureManager ? at(furnitureManager->allFurniturePrefabs) : nullptr;
    return f ? f->boughtable : nullptr;
}

void DeliveryController::PopulateSavedBoughtables() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // The managers are fetched anew before the loop because SavedBoughtable searches their lists;
    // a missing one makes its orders unknown.
    productsManager = refs ? refs->ProductsManager : nullptr;
    furnitureManager = refs ? refs->FurnitureManager : nullptr;
    storageManager = refs ? refs->StorageManager : nullptr;
    decorManager = refs ? refs->decorManager : nullptr;
    queuedOrderedBoughtables.clear();
    // Orders whose template is gone (or that bring nothing) leave every list, which stay parallel.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < boughtableIndices.size(); ++i) {
        boughtable = SavedBoughtable(i);
        const int quantity = boughtableBoxesQuantity[i];
        if (!boughtable || quantity < 1) {
            GM_WARN("delivery: a saved order of ", quantity, " names no known item (", isFurniture[i] ? "template " : "licence ",
                    isFurniture[i] ? boughtableIndices[i] : boughtableLicenseNos[i],
                    isFurniture[i] ? "" : ", index " + std::to_string(boughtableIndices[i]), "); it is left out");
            continue;
        }
        orderedBoughtable = {quantity, boughtable};
        queuedOrderedBoughtables.push_back(orderedBoughtable);
        // The lists are packed in place. The write index is never ahead of the read index, so no
        // unread entry is overwritten: if the second of three orders is unknown, the third moves
        // into its slot and the lists are cut to two.
        boughtableIndices[kept] = boughtableIndices[i];
        boughtableLicenseNos[kept] = boughtableLicenseNos[i];
        boughtableBoxesQuantity[kept] = quantity;
        boughtableDeliveryTimes[kept] = boughtableDeliveryTimes[i];
        boughtableDeliveryCounts[kept] = boughtableDeliveryCounts[i];
        isFurniture[kept] = isFurniture[i];
        isStorageFurniture[kept] = isStorageFurniture[i];
        isDecor[kept] = isDecor[i];
        ++kept;
    }
    for (auto* list : {&boughtableIndices, &boughtableLicenseNos, &boughtableBoxesQuantity, &boughtableDeliveryCounts})
        list->resize(kept);
    boughtableDeliveryTimes.resize(kept);
    for (auto* list : {&isFurniture, &isStorageFurniture, &isDecor}) list->resize(kept);
}

void DeliveryController::GetElapsedTimeInSeconds() {
    DeliveryManager* saver = Saver();
    savedTime = ParseDeliveryClockTime(saver ? saver->deliveryDataForSaving.savedClockTimeString : std::string());
    currentTime = engine().localClock().Now().utc;
    if (savedTime == eng::WallClock::time_point::min()) {
        // No readable save time: everything saved is due.
        timeDifference = eng::WallClock::duration::max();
        // No sum of waits can exceed the largest float, so DeliverElapsedTimeBoughtables takes its
        // deliver-all branch.
        elapsedSeconds = std::numeric_limits<float>::max();
        return;
    }
    // The subtraction is done in double because a float as large as a present-day Unix time moves
    // in steps of 128 seconds.
    const double seconds = std::chrono::duration<double>(currentTime.time_since_epoch()).count() -
                           std::chrono::duration<double>(savedTime.time_since_epoch()).count();
    timeDifference = currentTime - savedTime;
    if (seconds < 0) {
        // A clock set back is no absence: the orders keep the waits they were saved with.
        GM_WARN("delivery: the clock is ", -seconds, " s before the saved time; counted as no time away");
        elapsedSeconds = 0;
        return;
    }
    // Limited before the cast, so the value fits a float.
    elapsedSeconds = static_cast<float>(std::min(seconds, static_cast<double>(std::numeric_limits<float>::max())));
}

void DeliveryController::CalculateTotalDeliveryTimeInSeconds() {
    totalDeliverySeconds = 0;
    for (float t : boughtableDeliveryTimes) totalDeliverySeconds += t;
}

float DeliveryController::GetSavedDeliveriesTimeInSeconds() {
    totalOfflineDeliveriesTime = 0;
    for (float t : boughtableDeliveryTimes) totalOfflineDeliveriesTime += t;
    return totalOfflineDeliveriesTime;
}

void DeliveryController::DeliverElapsedTimeBoughtables() {
    GetElapsedTimeInSeconds();
    CalculateTotalDeliveryTimeInSeconds();
    GM_DEBUG("Total Elapsed Time : in Seconds ", elapsedSeconds);
    GM_DEBUG("Total Queued Delivery Time : in Seconds ", totalDeliverySeconds);
    // The waits run one after another, so their sum is what the time away is measured against;
    // reaching it exactly counts as all due.
    if (elapsedSeconds >= totalDeliverySeconds) {
        GM_DEBUG("Elapsed Time >= Queued Delivery Time : in Seconds : DELIVER ALL");
        DeliverAll();
        return;
    }
    // The walk is bounded by the lists: running off their end means every order was due.
    for (std::size_t i = 0; i < boughtableDeliveryTimes.size() && !queuedOrderedBoughtables.empty(); ++i) {
        // Each due order uses up its wait. After 100 s away with saved waits of 60, 60 and 60, the
        // first order drops, 40 s remain, and the second is left with 20 s to go.
        const float wait = boughtableDeliveryTimes[i];
        if (elapsedSeconds >= wait) {
            const OrderedBoughtable order = queuedOrderedBoughtables.front();
            const int position = boughtableDeliveryCounts.empty() ? deliveryCount : boughtableDeliveryCounts.front();
            // Orders and positions are taken from the front as the walk goes on, while the waits
            // stay put because i still indexes them.
            queuedOrderedBoughtables.erase(queuedOrderedBoughtables.begin());
            if (!boughtableDeliveryCounts.empty()) boughtableDeliveryCounts.erase(boughtableDeliveryCounts.begin());
            StartDrop(order.second, order.first, position, 0.f);
            elapsedSeconds -= wait;
            continue;
        }
        remainingDeliveryTime = wait - elapsedSeconds;
        // Drops the waits of the i orders already delivered, which puts this list back in step
        // with the queue. The front entry keeps its full wait; the shorter one travels in
        // remainingTime, and a save writes it in.
        boughtableDeliveryTimes.erase(boughtableDeliveryTimes.begin(),
                                      boughtableDeliveryTimes.begin() + static_cast<std::ptrdiff_t>(i));
        DeliverRemainingQueuedDeliveries(remainingDeliveryTime);
        return;
    }
    for (const OrderedBoughtable& order : queuedOrderedBoughtables) StartDrop(order.second, order.first, deliveryCount, 0.f);
    queuedOrderedBoughtables.clear();
    boughtableDeliveryTimes.clear();
    boughtableDeliveryCounts.clear();
    DeliverRemainingQueuedDeliveries(0);
}

void DeliveryController::DeliverRemainingQueuedDeliveries(float deliveryRemainingTime) {
    // WaitAndDeliver starts from deliveryTime, so the timer bar begins full at the shortened wait.
    deliveryTime = remainingTime = deliveryRemainingTime;
    GM_DEBUG("DeliverRemainingQueued : Next Delivery Time in Seconds : ", deliveryTime);
    UpdateDeliveryQueueCounter();
    SetEnergyCost(deliveryTime);
    isDeliveryInstant = false;
    if (queuedOrderedBoughtables.empty()) {
        ResetDeliveries(false);
        return;
    }
    // Marks the queue as running, so an order bought now is only appended and does not start a
    // second countdown.
    startFirstDelivery = true;
    // The front order's saved position becomes the current one. With position 3 at the front and
    // two orders queued, the next order bought gets position 5.
    if (!boughtableDeliveryCounts.empty()) deliveryCount = boughtableDeliveryCounts.front();
    // Orders bought from now on are queued behind the restored ones, with the waits their
    // countdowns will have.
    deliveryQueueCount = deliveryCount + static_cast<int>(queuedOrderedBoughtables.size());
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(WaitAndDeliver(queuedOrderedBoughtables.front().second));
}

void DeliveryController::DeliverAll() {
    if (deliverAll_) StopCoroutine(deliverAll_);
    // Every order of the run is due: a save while the truck drives in keeps them due.
    std::fill(boughtableDeliveryTimes.begin(), boughtableDeliveryTimes.end(), 0.f);
    // A remainder above 0 would be written over the first of these waits at the next save.
    remainingTime = 0;
    // The number of orders is fixed now, so one bought while the truck drives in is not part of
    // this run.
    deliverAll_ = StartCoroutine(DeliverAllRoutine(queuedOrderedBoughtables.size()));
}

eng::Routine DeliveryController::DeliverAllRoutine(std::size_t orders) {
    MoveTruck_In(true);
    co_await eng::WaitRealSeconds{truckReachTimeInstant};
    // The queue may have become shorter during the wait, so the count is limited again before it
    // is used as an index.
    orders = std::min(orders, queuedOrderedBoughtables.size());
    for (std::size_t k = 0; k < orders; ++k) {
        const OrderedBoughtable& order = queuedOrderedBoughtables[k];
        if (isDebug) GM_DEBUG("Delivered :", BoughtableItemName(order.second), " ", order.first, " Times.");
        StartDrop(order.second, order.first, k < boughtableDeliveryCounts.size() ? boughtableDeliveryCounts[k] : deliveryCount,
                  0.f);
    }
    MoveTruck_Out(true);
    deliverAll_ = {};
    GM_DEBUG("DELIVER-ALL COMPLETED!");
    // Removes only this run's orders, limited for each list by its own length. With 3 orders in
    // the run and 1 bought meanwhile, the new one moves to the front.
    const auto drop = [orders](auto& list) {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(orders, list.size())));
    };
    drop(queuedOrderedBoughtables);
    drop(boughtableDeliveryTimes);
    drop(boughtableDeliveryCounts);
    if (queuedOrderedBoughtables.empty()) {
        ResetDeliveries(false);
        co_return;
    }
    // Orders bought during the run start their countdown now, as a new queue.
    startFirstDelivery = true;
    // StartDelivery works out the wait from deliveryCount, so it takes the new front order's own
    // position and with it the wait that order was queued with.
    deliveryCount = boughtableDeliveryCounts.empty() ? 0 : boughtableDeliveryCounts.front();
    StartDelivery();
}

void DeliveryController::StopDeliveryRoutines() {
    // All routines stop together, and the handles are cleared so that no later stop is given an
    // old one. The queue and dropping_ keep their orders, so a save made afterwards still holds
    // what is owed.
    StopAllCoroutines();
    countdown_ = {};
    deliverAll_ = {};
    counting_ = false;
    for (DroppingOrder& d : dropping_) d.routine = {};
}

}  // namespace garmora
