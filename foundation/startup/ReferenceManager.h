/*
 * Trades direct includes between gameplay classes for one table of plain pointers. A caller takes
 * Instance(), tests it for none, reads a field, tests that for null too, and includes the header
 * of the class it then calls, because those classes are only declared here. The singleton slot is
 * an eng::Ref while the fields are raw pointers: the slot answers none once the registry is
 * destroyed, but a field keeps its old address if its target goes first. Instance() has nothing to
 * return until Awake has run.
 */
#pragma once
// The gameplay scene's registry: one field per scene manager, controller, canvas and shared
// interactable, set when the scene is built. Everyone reaches it through Instance(), which is
// none outside the gameplay scene or before the registry has woken.
//
//   Awake  takes Instance when none is held (a second registry leaves it unchanged).
//   Start  hides the debug panel, then shows it when isDebug is set.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
// A declaration is enough because this header stores only pointers to the class. It has to sit in
// eng, since the same line inside garmora would declare a different class.
class GameObject;
}

namespace garmora {

// Forward declarations keep the headers of these classes out of each file that includes the
// registry, and let those headers include this one in turn without a cycle. A new field needs its
// class declared here first: the qualified ::garmora:: name used below finds only what is already
// declared.
class PlayerController;
class PlayerCamLerp;
class TutorialController;
class GameManager;
class PrefsManager;
class ProductsManager;
class BoxesManager;
class StorageManager;
class DecorManager;
class StoreInteriorManager;
class ShopLevelController;
class FurnitureManager;
class FurniturePlacementManager;
class BoxPlacementManager;
class SellFurnitureCanvas;
class SoundManager;
class QualityManager;
class ContactsManager;
class UICanvases;
class GameplayCanvas;
class TopBarManager;
class ObjectiveController;
class CashDisplayController;
class EnergyDisplayController;
class StoreUIManager;
class LicenseManager;
class PurchaseManager;
class ExpansionManager;
class StorageExpansionManager;
class DayController;
class DayEndManager;
class DayNightSunCycle;
class InteriorLightsController;
class DeliveryController;
class DeliveryManager;
class InteractionManager;
class StoreName;
class OpenCloseSignInteractable;
class CashCounterInteractable;
class StockTableInteractable;
class Interactable;
class CheckOutSystem;
class CheckOutQueueController;
class ProductsSpawner;
class CustomersManager;
class CustomersPoolManager;
class ShoppingController;
class BlackFridayManager;
class ExpressionsManager;
class PedestriansPoolManager;
class CashierManager;
class GiftBoxSpawnManager;
class StoreAlertManager;
class ProgressionObjectiveController;
class TipController;
class EconomyRewardsManager;
class BoxesStackManager;
class BoxesStackRewardedManager;
class SmallStoreTestManager;
class NewLicensesTestManager;
class NewEconomyTestManager;

// Many fields carry the very name of their class, such as PlayerController. Inside the class that
// name then means the field, so the types are written in full as ::garmora::PlayerController*.
// Code in the registry's own methods needs the same full name to reach the type.
class ReferenceManager : public eng::Component {
public:
    // The registry of the loaded gameplay scene; none when absent or destroyed.
    static ReferenceManager* Instance() { return instance_.Get(); }

    // Scene references (empty where the scene has no such object).
    eng::GameObject* EditorTimeScaler = nullptr;
    // Start consults this flag, so it must be set before then; a later assignment changes nothing
    // on screen by itself, and SetDebug is the call for that.
    bool isDebug = false;
    eng::GameObject* EconomyBoostersDebug = nullptr;
    eng::GameObject* DebugToggleBtn = nullptr;
    ::garmora::PlayerController* PlayerController = nullptr;
    ::garmora::PlayerCamLerp* playerCamLerp = nullptr;
    ::garmora::TutorialController* TutorialController = nullptr;
    ::garmora::GameManager* GameManager = nullptr;
    ::garmora::PrefsManager* PrefsManager = nullptr;
    ::garmora::ProductsManager* ProductsManager = nullptr;
    ::garmora::BoxesManager* BoxesManager = nullptr;
    ::garmora::StorageManager* StorageManager = nullptr;
    ::garmora::DecorManager* decorManager = nullptr;
    ::garmora::StoreInteriorManager* storeInteriorManager = nullptr;
    ::garmora::ShopLevelController* shopLevelController = nullptr;
    ::garmora::FurnitureManager* FurnitureManager = nullptr;
    ::garmora::FurniturePlacementManager* furniturePlacementManager = nullptr;
    ::garmora::BoxPlacementManager* boxPlacementManager = nullptr;
    ::garmora::SellFurnitureCanvas* sellFurnitureCanvas = nullptr;
    ::garmora::SoundManager* SoundManager = nullptr;
    ::garmora::QualityManager* QualityManager = nullptr;
    ::garmora::ContactsManager* ContactsManager = nullptr;
    ::garmora::UICanvases* UICanvases = nullptr;
    ::garmora::GameplayCanvas* GameplayCanvas = nullptr;
    ::garmora::TopBarManager* TopBarManager = nullptr;
    ::garmora::ObjectiveController* ObjectiveController = nullptr;
    ::garmora::CashDisplayController* CashDisplayController = nullptr;
    ::garmora::EnergyDisplayController* EnergyDisplayController = nullptr;
    ::garmora::StoreUIManager* StoreUIManager = nullptr;
    ::garmora::LicenseManager* LicenseManager = nullptr;
    ::garmora::PurchaseManager* purchaseManager = nullptr;
    ::garmora::ExpansionManager* expansionManager = nullptr;
    ::garmora::StorageExpansionManager* storageExpansionManager = nullptr;
    ::garmora::DayController* DayController = nullptr;
    ::garmora::DayEndManager* dayEndManager = nullptr;
    ::garmora::DayNightSunCycle* DayNightSunCycle = nullptr;
    ::garmora::InteriorLightsController* InteriorLightsController = nullptr;
    ::garmora::DeliveryController* DeliveryController = nullptr;
    ::garmora::DeliveryManager* DeliveryManager = nullptr;
    ::garmora::InteractionManager* InteractionManager = nullptr;
    ::garmora::StoreName* StoreName = nullptr;
    ::garmora::OpenCloseSignInteractable* OpenCloseStore = nullptr;
    ::garmora::CashCounterInteractable* CheckOutTable = nullptr;
    ::garmora::StockTableInteractable* StockTable = nullptr;
    ::garmora::Interactable* Dumpster = nullptr;
    ::garmora::CheckOutSystem* CheckOutSystem = nullptr;
    ::garmora::CheckOutQueueController* CheckOutQueueController = nullptr;
    ::garmora::ProductsSpawner* ProductsSpawner = nullptr;
    ::garmora::CustomersManager* CustomersManager = nullptr;
    ::garmora::CustomersPoolManager* CustomersPoolManager = nullptr;
    ::garmora::ShoppingController* ShoppingController = nullptr;
    ::garmora::BlackFridayManager* BlackFridayManager = nullptr;
    ::garmora::ExpressionsManager* ExpressionsManager = nullptr;
    ::garmora::PedestriansPoolManager* PedestriansPoolManager = nullptr;
    ::garmora::CashierManager* CashierManager = nullptr;
    ::garmora::GiftBoxSpawnManager* giftBoxSpawnManager = nullptr;
    ::garmora::StoreAlertManager* storeAlertManager = nullptr;
    ::garmora::ProgressionObjectiveController* progressionObjController = nullptr;
    ::garmora::TipController* tipController = nullptr;
    ::garmora::EconomyRewardsManager* economyRewardsManager = nullptr;
    ::garmora::BoxesStackManager* boxesStackManager = nullptr;
    ::garmora::BoxesStackRewardedManager* boxesStackRewManager = nullptr;
    ::garmora::SmallStoreTestManager* smallStoreTestManager = nullptr;
    ::garmora::NewLicensesTestManager* newLicensesTestManager = nullptr;
    ::garmora::NewEconomyTestManager* newEconomyTestManager = nullptr;

    // Shows or hides the debug panel and its toggle button.
    void SetDebug(bool state);
    // Flips the debug panel (bound to the toggle button).
    void ToggleDebug();

    // Decides when Awake runs relative to other components. One that calls Instance() in its own
    // wake-up gets none unless the registry has woken by then, so a change to this order can break
    // such classes without touching their code.
    int ExecutionOrder() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // An inline static is one object shared by all files that include this header, with no
    // definition needed in a .cpp. It starts empty, which lets the first Awake take it.
    static inline eng::Ref<ReferenceManager> instance_;
};

}  // namespace garmora
