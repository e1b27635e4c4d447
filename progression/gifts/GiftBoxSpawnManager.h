#pragma once
// Gift boxes: after the tutorial, from time to time, a full closed product box stands at the spot
// of its category with a countdown over it. Its product is drawn by the store's racks: a category
// as often as racks of it stand in the store, then a product of that category from any licence,
// owned or not. Picking the box asks for a rewarded ad of kind Box; the grant (OnBoxClaimed) puts
// it into the hands as an ordinary box and marks the product as a gift in its licence's file. An
// unclaimed box vanishes one second after its countdown shows "00:00", and the wait begins again.
// Nothing is saved: after a restart the cycle begins with a full wait.
//
//   Start  takes the managers from the registry and the wait from the remote value
//          "GiftBoxDelay", then starts the cycle. It runs at the first activation: the game
//          manager switches the object on once the tutorial is done and "SpawnGiftBox" is on.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class GameObject;
class TextMesh;
class Transform;
}  // namespace eng

namespace garmora {

class Boughtable;
class BoxesManager;
class FurnitureManager;
class LicenseManager;
class PlayerController;
class Product;
class PurchaseManager;
class WearableBox;
struct LicenseData;

class GiftBoxSpawnManager : public eng::Component {
public:
    enum class State { off, waiting, box };
    // The product of the last claimed gift box and the save key its box took.
    struct Claim {
        std::string product;
        int license = 0;
        int indexInLicense = 0;
        int key = 0;
    };

    bool isDebug = false;
    eng::GameObject* rewardedBoxParent = nullptr;  // holds the live box and its countdown
    eng::TextMesh* timeText = nullptr;
    eng::Transform* clothesGiftBoxSpawnPos = nullptr;
    eng::Transform* pursePerfumeGiftBoxSpawnPos = nullptr;
    eng::Transform* shoesGiftBoxSpawnPos = nullptr;
    eng::Transform* capsGlassesGiftBoxSpawnPos = nullptr;
    eng::Transform* beltsGiftBoxSpawnPos = nullptr;
    eng::GameObject* giftBoxAppearedIndication = nullptr;  // the HUD badge "New gift box!"
    int newBoxSpawnDelay = 30;  // game seconds
    int boxStayTime = 60;       // game seconds

    // The draw's result.
    std::vector<ProductType> sessionFurnituresRackTypes;
    ProductType boxProductType = ProductType::clothes;
    LicenseData* license = nullptr;
    Product* product = nullptr;
    int indexInLicense = 0;
    Boughtable* boughtable = nullptr;
    eng::Transform* targetPos = nullptr;

    eng::Ref<WearableBox> wearableBox;        // the live box; empty when none waits
    eng::Ref<WearableBox> cachedWearableBox;  // its hidden copy, claimed when the live one is gone
    int totalSeconds = 90;

    FurnitureManager* furnitureManager = nullptr;
    LicenseManager* licenseManager = nullptr;
    BoxesManager* boxesManager = nullptr;
    PurchaseManager* purchaseManager = nullptr;
    PlayerController* playerController = nullptr;

    // Stops what runs and starts the cycle again with a full wait (nothing during the tutorial).
    void SpawnBox();
    // The rewarded ad of kind Box was watched: grants the live box, or its copy when it is gone.
    void OnBoxClaimed();

    // The draw, in its steps.
    void GetAvailableTypesOfRacks();
    ProductType SelectProductType();
    // A product of the category from all licences, as likely as a licence drawn first and then
    // one of its products; false (nothing drawn) when no licence holds one.
    bool GetLicAndProd(ProductType category);
    eng::Transform* GetTargetPos(ProductType category) const;
    // The whole draw; false when this cycle has nothing to place.
    bool Draw();
    // Places the drawn product's box at its spot and starts the countdown; false when it cannot.
    bool Place();
    void ShowGiftIndication();

    // The draw's own random source, so that gift boxes leave the game's other draws as they were.
    eng::Random& random() { return random_; }

    // The countdown text of t seconds: "01:05", "00:00".
    static std::string CountdownText(int seconds);

    State state() const;
    // Game seconds until the next box while waiting; 0 otherwise.
    float NextIn() const;
    const std::optional<Claim>& lastClaimed() const { return lastClaimed_; }
    // What the live box's countdown shows ("" when none waits).
    std::string TimerText() const;

protected:
    void Start() override;

private:
    eng::Routine Cycle();
    eng::Routine Countdown();
    eng::Routine GrantCopyNextFrame();
    void DestroyBoxIfNotPicked();
    void Grant(WearableBox* box);
    void ClearLive();

    eng::Random random_;
    eng::RoutineHandle cycle_{};
    std::string kindName_;
    float nextAt_ = -1.f;
    std::optional<Claim> lastClaimed_;
};

}  // namespace garmora
