/*
 * Runs the gift box cycle: wait, draw a product, place its box, count down, remove it if
 * unclaimed, and wait again. One coroutine, Cycle, drives this, and the draw's result stays in
 * member fields that Place and later Grant read. Place builds two boxes, a live one and a hidden
 * copy, so a claim can still be met after the live box has expired. OnBoxClaimed stops the cycle,
 * grants one of the two and starts a fresh wait. Start must run first, since it fetches the
 * managers the other steps use.
 */
#include "progression/gifts/GiftBoxSpawnManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/licenses/LicenseManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

namespace tw = eng::tween;

void GiftBoxSpawnManager::Start() {
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        furnitureManager = refs->FurnitureManager;
        licenseManager = refs->LicenseManager;
        boxesManager = refs->BoxesManager;
        purchaseManager = refs->purchaseManager;
        playerController = refs->PlayerController;
    }
    // Falls back to the singleton when the registry is absent or holds no licence manager; without
    // one, each draw fails for want of candidates.
    if (!licenseManager) licenseManager = LicenseManager::Instance();
    // An out-of-range remote value waits as long as an int can, never a negative time.
    newBoxSpawnDelay = static_cast<int>(std::clamp<long long>(BackendCall::giftBoxSpawnDelay, 0, INT_MAX));
    if (isDebug) GM_ERROR("Gift box spawn delay = ", newBoxSpawnDelay);
    if (rewardedBoxParent) rewardedBoxParent->SetActive(false);
    SpawnBox();
}

void GiftBoxSpawnManager::SpawnBox() {
    if (GameConstants::isTutorial) return;
    // The old cycle is stopped before a new one starts, so two cycles never place boxes side by
    // side.
    if (cycle_) StopCoroutine(cycle_);
    cycle_ = StartCoroutine(Cycle());
    if (isDebug) GM_ERROR("Spawn Box Cor Started");
}

eng::Routine GiftBoxSpawnManager::Cycle() {
    for (;;) {
        // Holds the due time only during the wait. Setting it back to -1 afterwards makes NextIn
        // report 0 instead of a time already past.
        nextAt_ = eng::Time::time() + static_cast<float>(newBoxSpawnDelay);
        co_await eng::WaitSeconds{static_cast<float>(newBoxSpawnDelay)};
        nextAt_ = -1.f;
        // A failed draw or placing goes back to a full wait; there is no immediate second try.
        if (!Draw() || !Place()) continue;
        co_await Countdown();
        // Reached when the countdown runs out. A claim stops this coroutine first, so a granted
        // box is not destroyed here.
        DestroyBoxIfNotPicked();
    }
}

// ---- the draw

void GiftBoxSpawnManager::GetAvailableTypesOfRacks() {
    // Gets one entry per rack, with duplicates kept on purpose, because they are the weights of
    // the category draw. Two clothes racks and one shoes rack give clothes two entries out of
    // three.
    sessionFurnituresRackTypes.clear();
    if (furnitureManager)
        for (const eng::Ref<Furniture>& piece : furnitureManager->sessionFurnitureList) {
            if (!piece || !piece->racksHolder) continue;
            for (const Rack* rack : piece->racksHolder->racksComponents)
                if (rack) sessionFurnituresRackTypes.push_back(rack->storableProductType);
        }
    if (isDebug) GM_ERROR("Session Racks Fetched");
}

ProductType GiftBoxSpawnManager::SelectProductType() {
    // A store with no racks still gets a gift, drawn from clothes.
    if (sessionFurnituresRackTypes.empty()) return ProductType::clothes;
    const int n = static_cast<int>(sessionFurnituresRackTypes.size());
    return sessionFurnituresRackTypes[static_cast<std::size_t>(random_.Range(0, n))];
}

bool GiftBoxSpawnManager::GetLicAndProd(ProductType category) {
    // A licence drawn first and then one of its products, kept when it is of the category: each
    // product of the category weighs one over its licence's product count.
    struct Candidate {
        LicenseData* license;
        int index;
        float weight;
    };
    std::vector<Candidate> candidates;
    float total = 0.f;
    if (licenseManager)
        for (LicenseData* l : licenseManager->allLicenses) {
            if (!l || l->products.empty()) continue;
            // Divides by the licence's whole product count, not just the matching ones. A licence
            // with 4 products, one of them shoes, adds one shoes candidate of 0.25; a licence with
            // 2 shoes products adds two of 0.5, for a total of 1.25.
            const float weight = 1.f / static_cast<float>(l->products.size());
            for (std::size_t i = 0; i < l->products.size(); ++i) {
                const Product* p = l->products[i].product;
                if (!p || p->productType != category || !p->boughtable) continue;
                candidates.push_back({l, static_cast<int>(i), weight});
                total += weight;
            }
        }
    if (candidates.empty()) return false;
    float pick = random_.Range(0.f, total);
    // The last candidate is the default, in case rounding in the subtractions leaves pick at or
    // above the final weight.
    const Candidate* chosen = &candidates.back();
    for (const Candidate& c : candidates) {
        // Walks the weights until pick falls inside one. With weights 0.25, 0.5, 0.5 and a pick of
        // 0.6, the first is passed, 0.35 remains, and the second is chosen.
        if (pick < c.weight) {
            chosen = &c;
            break;
        }
        pick -= c.weight;
    }
    // Written only on success, so a failed draw leaves the earlier licence and product in place
    // for Grant, should the copy of an expired box be claimed later.
    license = chosen->license;
    indexInLicense = chosen->index;
    product = license->products[static_cast<std::size_t>(indexInLicense)].product;
    boughtable = product->boughtable;
    if (isDebug) GM_ERROR("Product Selected");
    return true;
}

eng::Transform* GiftBoxSpawnManager::GetTargetPos(ProductType category) const {
    switch (category) {
        case ProductType::clothes: return clothesGiftBoxSpawnPos;
        case ProductType::purseAndPerfume: return pursePerfumeGiftBoxSpawnPos;
        case ProductType::shoes: return shoesGiftBoxSpawnPos;
        case ProductType::capsAndGlasses: return capsGlassesGiftBoxSpawnPos;
        case ProductType::belt: return beltsGiftBoxSpawnPos;
    }
    // A category without a case gets no spot, and Place then skips the cycle, just as it does for
    // a spot left null.
    return nullptr;
}

bool GiftBoxSpawnManager::Draw() {
    GetAvailableTypesOfRacks();
    boxProductType = SelectProductType();
    if (!GetLicAndProd(boxProductType)) {
        GM_INFO("gift box: no licence holds a ", ProductTypeName(boxProductType), " product; this cycle is skipped");
        return false;
    }
    targetPos = GetTargetPos(boxProductType);
    return true;
}

// ---- placing

bool GiftBoxSpawnManager::Place() {
    if (!boughtable || boughtable->boughtableType != BoughtableType::wearable || !targetPos || !purchaseManager) {
        GM_WARN("gift box: no ", targetPos ? "box template" : "spot", " for ", ProductTypeName(boxProductType),
                "; this cycle is skipped");
        return false;
    }
    // Called twice with the same product and spot, for the live box and its copy. A box without a
    // wearable part is destroyed at once, so a failed build leaves nothing standing in the store.
    auto build = [&]() -> WearableBox* {
        Box* box = purchaseManager->BuildBox(boughtable, targetPos->position(), targetPos->rotation());
        if (!box || !box->wearableBox) {
            if (box) engine().Destroy(box->gameObject());
            return nullptr;
        }
        // The name must be taken before the box is renamed "GiftBox", because Grant passes the
        // original one on when it records the box.
        kindName_ = box->gameObject()->name();
        box->gameObject()->setName("GiftBox");
        purchaseManager->PlaceBoxOnSurface(box->transform(), box);
        if (BoxInteractable* interactable = box->boxInteractable) interactable->MakeRewardedBox();
        if (rewardedBoxParent) box->transform()->SetParent(rewardedBoxParent->transform(), true);
        return box->wearableBox;
    };
    // Shown before building, so the live box is attached to an active parent; a failed build hides
    // it again.
    if (rewardedBoxParent) rewardedBoxParent->SetActive(true);
    WearableBox* live = build();
    if (!live) {
        if (rewardedBoxParent) rewardedBoxParent->SetActive(false);
        return false;
    }
    wearableBox = live;
    // The copy of an earlier, expired box is given up only once a new live box exists. When
    // placing fails, that older copy stays claimable.
    if (cachedWearableBox) engine().Destroy(cachedWearableBox->gameObject());
    if (WearableBox* copy = build()) {
        // Hidden straight away, since it stands at the same spot as the live box.
        copy->gameObject()->SetActive(false);
        cachedWearableBox = copy;
    }
    if (timeText && rewardedBoxParent) {
        // The countdown floats over the box.
        timeText->transform()->setPosition(live->transform()->position() + eng::Vec3{0.f, 0.6f, 0.f});
    }
    totalSeconds = boxStayTime;
    // Set here so the first text shown is already right; Countdown then starts from the same
    // boxStayTime.
    if (timeText) timeText->text = CountdownText(totalSeconds);
    if (isDebug) GM_ERROR("Box Spawned");
    ShowGiftIndication();
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->SoundManager)
        refs->SoundManager->PlayCustomerEnteringShop();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->Send_DesignEvent("GiftBox_Spawned");
    return true;
}

void GiftBoxSpawnManager::ShowGiftIndication() {
    eng::GameObject* badge = giftBoxAppearedIndication;
    if (!badge) return;
    eng::Transform* t = badge->transform();
    // Ends a sequence still running on the badge, which would otherwise work against the new one
    // on the same scale.
    tw::Kill(t);
    t->setLocalScale(eng::Vec3{0.f});
    badge->SetActive(true);
    // Each step starts the next when it completes: grow to 1.2, settle at 1, stay for 2 seconds,
    // swell again, shrink to 0 and switch off. The whole takes 0.35 + 0.1 + 2 + 0.1 + 0.35 = 2.9
    // seconds.
    tw::Scale(t, 1.2f, 0.35f).OnComplete([t, badge] {
        tw::Scale(t, 1.f, 0.1f).OnComplete([t, badge] {
            tw::Scale(t, 1.2f, 0.1f).SetDelay(2.f).OnComplete([t, badge] {
                tw::Scale(t, 0.f, 0.35f).OnComplete([badge] { badge->SetActive(false); });
            });
        });
    });
}

// ---- countdown and expiry

std::string GiftBoxSpawnManager::CountdownText(int seconds) {
    char text[16];
    // Minutes are not wrapped into hours; the longest stay the table accepts, 600 seconds, shows
    // as "10:00".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

eng::Routine GiftBoxSpawnManager::Countdown() {
    // Zero is included, so a stay of 60 takes 61 one-second waits, the last of them with "00:00"
    // on show.
    for (totalSeconds = boxStayTime; totalSeconds >= 0; --totalSeconds) {
        if (timeText) timeText->text = CountdownText(totalSeconds);
        co_await eng::WaitSeconds{1.f};
    }
}

void GiftBoxSpawnManager::DestroyBoxIfNotPicked() {
    if (timeText) timeText->text = CountdownText(0);
    if (WearableBox* box = wearableBox.Get()) {
        ReferenceManager* refs = ReferenceManager::Instance();
        // The interaction manager lets go of the box before it is destroyed, so that it does not
        // keep a target that is about to vanish.
        if (refs && refs->InteractionManager && box->boxInteractable)
            refs->InteractionManager->ResetRaycastIfInteractableIs(box->boxInteractable);
        engine().Destroy(box->gameObject());
    }
    // Drops the live box but leaves cachedWearableBox alone, so a reward that arrives after the
    // expiry can still be granted from the copy.
    wearableBox.Reset();
    if (rewardedBoxParent) rewardedBoxParent->SetActive(false);
    if (isDebug) GM_ERROR("Box Destroyed On Unclaimed");
}

// ---- the claim

void GiftBoxSpawnManager::OnBoxClaimed() {
    if (isDebug) GM_ERROR("Box Claimed After Rew Ad Watched");
    // Must come before the grant: a countdown still running could otherwise destroy the box after
    // it has been handed over.
    StopAllCoroutines();
    cycle_ = {};
    if (WearableBox* live = wearableBox.Get()) {
        Grant(live);
        // One claim gives one box, so the unused copy goes.
        if (cachedWearableBox) engine().Destroy(cachedWearableBox->gameObject());
    } else if (WearableBox* copy = cachedWearableBox.Get()) {
        // The copy wakes first: its box starts in the next frame, then goes into the hands.
        copy->transform()->SetParent(nullptr, true);
        // The copy has to leave its parent before this, as the parent is hidden after an expiry
        // and an inactive parent would keep the copy inactive too.
        copy->gameObject()->SetActive(true);
        StartCoroutine(GrantCopyNextFrame());
        wearableBox.Reset();
        if (rewardedBoxParent) rewardedBoxParent->SetActive(false);
        // SpawnBox stops only the routine in cycle_, so the grant started above keeps running
        // beside the new wait.
        SpawnBox();
        return;
    } else {
        GM_WARN("gift box: a reward came with no gift box to grant");
    }
    if (rewardedBoxParent) rewardedBoxParent->SetActive(false);
    ClearLive();
    SpawnBox();
}

eng::Routine GiftBoxSpawnManager::GrantCopyNextFrame() {
    // Two frames pass, not one, so that the grant follows the frame in which the woken box starts.
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    if (WearableBox* copy = cachedWearableBox.Get()) Grant(copy);
    cachedWearableBox.Reset();
}

void GiftBoxSpawnManager::Grant(WearableBox* box) {
    if (BoxInteractable* interactable = box->boxInteractable) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycastIfInteractableIs(interactable);
        interactable->OnRewardedBoxClaimPicked();
    }
    // Has to run before the claim is filled in below, which reads the box's save key.
    if (purchaseManager) purchaseManager->KeyAndRecordBox(box, kindName_);
    Claim claim;
    if (license) {
        // The gift mark is set before the licence is saved, so the saved licence includes it.
        if (ProductLicense* entry = license->EntryAt(indexInLicense)) entry->isClaimedAsGift = true;
        claim.license = license->myLicenseNum;
        if (SaveData* save = SaveData::Instance()) save->SaveIntoJsonLicense(license);
    }
    claim.product = product ? product->productName : std::string();
    claim.indexInLicense = indexInLicense;
    claim.key = box->boxDataKVP.first;
    lastClaimed_ = claim;
}

void GiftBoxSpawnManager::ClearLive() {
    // Only the references are dropped; the granted box itself lives on as an ordinary one.
    wearableBox.Reset();
    cachedWearableBox.Reset();
}

// ---- what the harness reads

GiftBoxSpawnManager::State GiftBoxSpawnManager::state() const {
    // An inactive object or a running tutorial counts as off, even if a box reference is still
    // held.
    if (!gameObject()->activeInHierarchy() || GameConstants::isTutorial) return State::off;
    return wearableBox ? State::box : State::waiting;
}

float GiftBoxSpawnManager::NextIn() const {
    if (state() != State::waiting || nextAt_ < 0.f) return 0.f;
    // Clamped at 0 for the moment when the due time has passed but the cycle has not yet resumed.
    return std::max(0.f, nextAt_ - eng::Time::time());
}

std::string GiftBoxSpawnManager::TimerText() const { return wearableBox && timeText ? timeText->text : std::string(); }

}  // namespace garmora
