/*
 * Gathers every problem found in the asset folder into one list of messages, so that a single run
 * shows them all instead of stopping at the first. ContentErrors registers the scene behaviours,
 * then runs the checks of each table and canvas, each adding its messages to the same list.
 * CheckEveryJsonFile comes last and reads that list to decide which files still need a plain
 * parse. An empty list means that no check found anything to report.
 */
#include "foundation/behaviours/SceneBehaviours.h"
#include "foundation/misc/DebugPanel.h"
#include "foundation/startup/AppSettings.h"
#include "progression/storename/StoreNameScene.h"
#include "services/review/RateUsScene.h"
#include "foundation/startup/StartupScene.h"
#include "player_stock/storage/StorageRoomTable.h"
#include "player_stock/storage/StorageScene.h"
#include "scene/ContentCheck.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/ui/CanvasFile.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "engine/ads/LocalAdNetwork.h"
#include "scene/PauseMenu.h"
#include "engine/services/LocalConsent.h"
#include "engine/services/LocalNotificationService.h"
#include "services/consent/ConsentSettings.h"
#include "services/notifications/Notification.h"
#include "services/ads/AdsScene.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsSettings.h"
#include "engine/localization/Localization.h"
#include "foundation/settings/LocalizationsManager.h"
#include "foundation/settings/SettingsScene.h"
#include "scene/PictureCheck.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/ui/CanvasLayer.h"
#include "player_stock/delivery/DeliveryScene.h"
#include "player_stock/interaction/GameplayHud.h"
#include "player_stock/player/DesktopControls.h"
#include "player_stock/player/PlayerBuilder.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/boxes/BoxLookPanel.h"
#include "player_stock/boxes/BoxPlacementCanvas.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/store/DiscardEmptyBoxesCard.h"
#include "player_stock/store/ServicesTabBuilder.h"
#include "player_stock/store/ServicesTabTable.h"
#include "progression/events/SaleScene.h"
#include "progression/gifts/GiftsScene.h"
#include "progression/expansions/ExpansionsScene.h"
#include "player_stock/interior/InteriorScene.h"
#include "progression/economy/EconomySettings.h"
#include "progression/licenses/LicenseCards.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/ProductLooks.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/furniture/SellFurnitureCanvas.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "progression/tutorial/TutorialCanvas.h"
#include "store_operation/checkout/CheckoutScene.h"
#include "store_operation/day/DayCycleSettings.h"
#include "progression/level/LevelUpScene.h"
#include "progression/level/LevelUpTable.h"
#include "progression/level/ShopLevelSettings.h"
#include "progression/tutorial/TutorialSettings.h"
#include "progression/objectives/ObjectiveScene.h"
#include "progression/objectives/GoalsScene.h"
#include "progression/alerts/AlertsScene.h"
#include "store_operation/day/DayScene.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/customers/ShoppingSettings.h"
#include "store_operation/pedestrians/StreetScene.h"
#include "store_operation/preview/PreviewSettings.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierSettings.h"
#include "store_operation/tipjar/TipJarScene.h"
#include "scene/ControlsScene.h"
#include "scene/DesignLabScene.h"

namespace garmora {
namespace {

namespace fs = std::filesystem;

// Every JSON file under assets/ through the one checked parse, so that a file no table reads
// whole still stops the start when it cannot be read, is not JSON, nests too deep or holds a key
// twice. A file a table has already reported is not reported again.
void CheckEveryJsonFile(const fs::path& assetsDir, std::vector<std::string>& errors) {
    // Paths are collected first and parsed afterwards, which allows them to be sorted in between.
    // The error_code overloads are used so that a file system problem does not throw out of the
    // check.
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetsDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json" && !it->is_directory(ec)) files.push_back(it->path());
    // Directory iteration has no defined order; sorting gives the same sequence of messages on
    // every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The path relative to the asset folder, with forward slashes on every platform, such as
        // "characters/harness.json". It is both the start of the messages below and the text
        // searched for in earlier ones.
        const std::string name = fs::relative(file, assetsDir, ec).generic_string();
        // Looks for the name followed by a colon, so this depends on the tables starting their
        // messages with the file in that form. A broken file reported in another form would be
        // listed a second time here.
        const bool reported = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(name + ":") != std::string::npos;
        });
        if (reported) continue;
        const std::optional<std::string> text = eng::ReadTextFile(file);
        eng::json::Json doc;
        std::string why;
        // An unreadable file and one that does not parse get different messages, and a file gives
        // at most one of them. The parsed document is dropped, since only success or failure
        // matters.
        if (!text) errors.push_back(name + ": cannot be read");
        else if (!eng::json::Parse(*text, doc, &why, eng::json::kContentLimits))
            errors.push_back(name + ": not valid JSON: " + why);
    }
}

}  // namespace

// The order of two calls matters: the behaviours are registered before any canvas or layout is
// checked, and the sweep over all JSON files runs after everything else. The checks between them
// each add to the list on their own, and a failed one does not keep the next from running.
std::vector<std::string> ContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors;
    RegisterSceneBehaviours();  // the kinds the canvases and the layout may attach
    // Appends whatever a check returns; an empty list adds nothing, so callers need no test of
    // their own.
    auto add = [&](const std::vector<std::string>& more) { errors.insert(errors.end(), more.begin(), more.end()); };
    // The Load functions return the loaded data along with its errors. Only the errors are kept
    // here and the data is thrown away, so this pass hands no tables to the game.
    add(LoadProductCatalogue(assetsDir).errors);
    add(StoreLayoutErrors(assetsDir));
    add(LoadSoundTable(assetsDir).errors);
    add(LoadDayCycleSettings(assetsDir).errors);
    add(LoadShopLevelSettings(assetsDir).errors);
    add(LoadTutorialSettings(assetsDir).errors);
    add(LoadLevelUpTable(assetsDir).errors);
    // Each canvas file, and the elements its builder binds.
    auto canvas = [&](std::string_view name, std::vector<std::string> (*bindings)(const eng::ui::CanvasSpec&)) {
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(assetsDir, name);
        add(file.errors);
        if (file.spec) add(bindings(*file.spec));
    };
    canvas(kHintCanvasFile, HintCanvasErrors);
    canvas(kBoxSpecsCanvasFile, BoxSpecsCanvasErrors);
    canvas(kTopBarFile, TopBarErrors);
    canvas(kGameplayCanvasFile, GameplayHudErrors);
    canvas(kFpcCanvasFile, FpcCanvasErrors);
    // Several builders bind elements of the store canvas, so their checks are joined into one. The
    // file is then loaded once and its own errors are listed once. The inner errors is a separate
    // local list; capturing the outer one would stop the lambda from converting to a function
    // pointer.
    canvas(kStoreCanvasFile, [](const eng::ui::CanvasSpec& spec) {
        std::vector<std::string> errors = StoreCanvasErrors(spec);
        for (std::string& more : StorageLicenseCardErrors(spec)) errors.push_back(std::move(more));
        for (std::string& more : DiscardEmptyBoxesCardErrors(spec)) errors.push_back(std::move(more));
        for (std::string& more : ServicesTabCanvasErrors(spec)) errors.push_back(std::move(more));
        for (std::string& more : LicenseCardErrors(spec)) errors.push_back(std::move(more));
        return errors;
    });
    canvas(kDeliveryCanvasFile, DeliveryCanvasErrors);
    canvas(kDayHudFile, DayHudErrors);
    canvas(kDayEndCanvasFile, DayEndCanvasErrors);
    add(PictureErrors(assetsDir));
    add(CharacterContentErrors(assetsDir));
    add(ShoppingSettingsErrors(assetsDir));
    canvas(kSetPriceCanvasFile, SetPriceCanvasErrors);
    canvas(kSellFurnitureCanvasFile, SellFurnitureCanvasErrors);
    canvas(kBoxPlacementCanvasFile, BoxPlacementCanvasErrors);
    canvas(kBoxesStackCanvasFile, BoxesStackCanvasErrors);
    add(StackingErrors());
    canvas(kCheckoutCanvasFile, CheckoutCanvasErrors);
    canvas(kTutorialCanvasFile, TutorialCanvasErrors);
    add(CheckoutContentErrors(assetsDir));
    // The box panel's contents, beyond what the canvas layer binds (its file errors are listed once).
    if (const auto box = eng::ui::LoadCanvasFile(assetsDir, kBoxSpecsCanvasFile); box.spec)
        add(BoxSpecsPanelErrors(*box.spec));
    add(BoxLayoutErrors(assetsDir));
    add(ProductLooksErrors(assetsDir));
    add(RackTableErrors(assetsDir));
    add(StorageRoomErrors(assetsDir));
    canvas(kStorageUnlockedPanelFile, StorageUnlockedPanelErrors);
    // This panel and the next are separate files held to the same rules, so a change to
    // LicenceInfoPanelErrors affects both.
    canvas(kCOQueueUnlockedPanelFile, LicenceInfoPanelErrors);
    canvas(kCashiersUnlockedPanelFile, LicenceInfoPanelErrors);
    add(ServicesTabErrors(assetsDir));
    add(EconomySettingsErrors(assetsDir));
    canvas(kLevelUpCanvasFile, LevelUpCanvasErrors);
    canvas(kDebugPanelFile, DebugPanelErrors);
    add(LoadDesktopControls(assetsDir).errors);
    canvas(PauseMenu::kFile, PauseMenu::Errors);
    add(LoadFurnitureCatalogue(assetsDir).errors);
    add(LoadAdsSettings(assetsDir).errors);
    // Canvases that belong to the engine's own services go through the same helper as the game's,
    // each with the check its module provides.
    canvas(eng::ads::kAdCanvasFile, eng::ads::AdCanvasErrors);
    add(LoadNotificationsSettings(assetsDir).errors);
    add(LoadConsentSettings(assetsDir).errors);
    canvas(eng::svc::kConsentFormCanvasFile, eng::svc::ConsentFormCanvasErrors);
    canvas(eng::svc::kPermissionCanvasFile, eng::svc::PermissionCanvasErrors);
    canvas(kAdBreakCanvasFile, AdBreakCanvasErrors);
    canvas(kAdsDebugCanvasFile, AdsDebugCanvasErrors);
    canvas(kBannerDebugCanvasFile, BannerDebugCanvasErrors);
    canvas(kTipJarCanvasFile, TipJarCanvasErrors);
    add(TipJarContentErrors(assetsDir));
    add(ObjectiveContentErrors(assetsDir));
    canvas(kSettingsCanvasFile, SettingsCanvasErrors);
    add(QualityContentErrors(assetsDir));
    // Checks the language list against the names found in the localization folder, so both come
    // from the same assetsDir. The temporary Localization lives until the end of the whole
    // statement, which keeps it alive while LoadLanguageList uses its names.
    add(LoadLanguageList(assetsDir, eng::loc::Localization(assetsDir / "localization").languageNames()).errors);
    add(AppContentErrors(assetsDir));
    canvas(kSplashCanvasFile, SplashCanvasErrors);
    canvas(kLoadingCanvasFile, LoadingCanvasErrors);
    canvas(kNoInternetCanvasFile, NoInternetCanvasErrors);
    add(StreetContentErrors(assetsDir.string()));
    add(AnimPreviewContentErrors(assetsDir));
    add(ControlsContentErrors(assetsDir));
    add(DesignLabContentErrors(assetsDir));
    add(CashierContentErrors(assetsDir));
    canvas(kCashierHireCanvasFile, CashierHireCanvasErrors);
    canvas(kRewardedCashierHireCanvasFile, RewardedCashierHireCanvasErrors);
    canvas(kCashierPopUpCanvasFile, CashierPopUpCanvasErrors);
    add(ExpansionContentErrors(assetsDir));
    add(StoreInteriorContentErrors(assetsDir));
    add(SaleContentErrors(assetsDir));
    add(ObjectiveTextsErrors(assetsDir));
    add(StoreAlertCanvasErrors(assetsDir));
    add(GiftsContentErrors(assetsDir));
    add(StoreNameContentErrors(assetsDir));
    canvas(kRateUsCanvasFile, RateUsCanvasErrors);
    // Has to stay last: it skips files already named in errors, so a table checked after it could
    // report a broken file a second time. It takes the list itself instead of going through add
    // because it reads the earlier messages as well as adding to them.
    CheckEveryJsonFile(assetsDir, errors);
    return errors;
}

// The same checks on the engine's own asset folder; the other overload lets a caller point them at
// a different one.
std::vector<std::string> ContentErrors() { return ContentErrors(eng::AssetsDir()); }

}  // namespace garmora
