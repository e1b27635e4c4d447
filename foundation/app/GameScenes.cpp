#include "foundation/app/GameScenes.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/LookDrag.h"
#include "engine/render/Camera.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/CanvasLayer.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/economy/EconomyManager.h"
#include "progression/level/ShopLevelController.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {

template <class T>
T* Make(eng::Engine& e, const char* name) {
    return e.CreateObject(name)->AddComponent<T>();
}

// Until the player is built: walks the camera with the joystick axes and turns it with the look
// drag, the way the first-person controls will.
//   update: reads this frame's axes and drag (input system set up at BeginFrame).
class PlaceholderWalker : public eng::Component {
public:
    float speed = 3.f;          // metres per second
    float sensitivity = 90.f;   // degrees per half-screen drag
    float pitch = 5.f, yaw = 0.f;

protected:
    void Start() override {
        const eng::Vec3 e = transform()->eulerAngles();
        pitch = eng::DeltaAngle(0.f, e.x);
        yaw = e.y;
    }
    void Update() override {
        auto* input = engine().GetModule<eng::InputSystem>();
        if (!input) return;
        const float dt = engine().time().deltaTime;
        const eng::Vec2 drag = look_.Gather(*input);
        const eng::Vec2 screen = input->screenSize();
        yaw += sensitivity * drag.x / (screen.x * 0.5f);
        pitch = glm::clamp(pitch - sensitivity * drag.y / (screen.y * 0.5f), -47.f, 45.f);
        transform()->setEulerAngles({pitch, yaw, 0.f});
        const eng::Quat heading = eng::Euler(0.f, yaw, 0.f);
        eng::Vec3 move = heading * eng::Vec3{input->GetAxis("HorizontalJ"), 0.f, input->GetAxis("VerticalJ")};
        if (glm::length(move) > 1.f) move = glm::normalize(move);
        transform()->Translate(move * speed * dt);
    }

private:
    eng::LookDrag look_;
};

// Until the player is built: a camera at eye height over the store's player start.
void BuildPlaceholderCamera(eng::Engine& e, const StoreLayout* store) {
    auto* cam = e.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    if (store && store->playerStart) {
        cam->transform()->setPosition(store->playerStart->position() + eng::Vec3{0.f, 1.6f, 0.f});
        cam->transform()->setRotation(store->playerStart->rotation() * eng::Euler(5.f, 0.f, 0.f));
    } else {
        cam->transform()->setPosition({0.f, 1.6f, 0.f});
    }
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<PlaceholderWalker>();
}

void BuildGameplayScene(eng::Engine& e) {
    BuildPlaceholderCamera(e, BuildStore(e));

    auto* refs = Make<ReferenceManager>(e, "ReferenceManager");

    // Product tables: the licence registry and the product templates.
    CatalogueLoad load = LoadProductCatalogue();
    for (const std::string& error : load.errors) GM_ERROR(error);
    ProductsManager* products = nullptr;
    if (load.ok()) {
        products = CreateProductsAndLicenses(e, load.catalogue);
    } else {
        Make<LicenseManager>(e, "LicenseManager");
        products = Make<ProductsManager>(e, "ProductsManager");
    }
    refs->ProductsManager = products;
    refs->LicenseManager = LicenseManager::Instance();

    Make<SaveData>(e, "SaveData");
    Make<EconomyManager>(e, "EconomyManager");
    refs->PrefsManager = Make<PrefsManager>(e, "PrefsManager");

    refs->TutorialController = Make<TutorialController>(e, "TutorialController");
    refs->shopLevelController = Make<ShopLevelController>(e, "ShopLevelController");
    refs->dayEndManager = Make<DayEndManager>(e, "DayEndManager");
    refs->SoundManager = CreateSoundManagerFromAssets(e, eng::AssetsDir());

    // Switched on by GameManager when their conditions hold.
    auto* tipJar = e.CreateObject("TipJar");
    refs->tipController = tipJar->AddComponent<TipController>();
    tipJar->SetActive(false);
    auto* giftBoxSpawner = e.CreateObject("GiftBoxSpawnManager");
    giftBoxSpawner->SetActive(false);

    BuildCanvasLayer(e, *refs);

    auto* game = Make<GameManager>(e, "GameManager");
    game->giftBoxSpawnManager = giftBoxSpawner;
    refs->GameManager = game;
}

}  // namespace

void RegisterGameScenes(eng::Engine& engine) { engine.RegisterScene(kGameplayScene, BuildGameplayScene); }

const std::string& FirstScene() { return kGameplayScene; }

}  // namespace garmora
