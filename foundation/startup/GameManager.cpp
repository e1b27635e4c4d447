/*
 * Brings up the optional parts of the gameplay scene and offers a few test grants. Start and the
 * remote-values event call the same two activation methods, and each tests its own conditions on
 * every call. Values may therefore arrive before or after Start, and repeated calls do no harm.
 * WrapText stands apart and uses no state of the object.
 */
#include "foundation/startup/GameManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/level/ShopLevelController.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdLauncher.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

void GameManager::OnEnable() {
    BackendCall::onRemoteValuedFetched.Subscribe(this, [this] {
        ActivateGiftBoxSpawnManager();
        ActivateTipController();
    });
}

void GameManager::OnDisable() { BackendCall::onRemoteValuedFetched.Unsubscribe(this); }

void GameManager::Start() {
    // Entered from the loading screen: the app-open ad that would follow the splash is skipped.
    if (GameConstants::isComingFromSplash) {
        if (AppOpenAdLauncher* launcher = AppOpenAdLauncher::instance()) launcher->CancelNextAppOpen();
        // Cleared even when there is no launcher, so a later entry that does not pass the loading
        // screen is not taken for one that did.
        GameConstants::isComingFromSplash = false;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
    ActivateGiftBoxSpawnManager();
    ActivateTipController();
}

void GameManager::ActivateGiftBoxSpawnManager() {
    // Both conditions can turn true after Start, which is why a failed test only returns and
    // leaves the spawner for the next call.
    if (PrefsManager::tutorialCompleted() == 0 || !BackendCall::isSpawnGiftBox) return;
    if (!giftBoxSpawnManager || giftBoxSpawnManager->activeInHierarchy()) return;
    giftBoxSpawnManager->SetActive(true);
}

void GameManager::ActivateTipController() {
    if (PrefsManager::isShowTipBox() == 0) return;
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->tipController) refs->tipController->gameObject()->SetActive(true);
}

void GameManager::GiveTestingCash() { PrefsManager::setPlayerCash(PrefsManager::playerCash() + 5000.f); }

void GameManager::GiveTestingEnergy() { PrefsManager::setEnergy(PrefsManager::energy() + 500); }

void GameManager::GiveTestingShopLvl() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->shopLevelController) refs->shopLevelController->LevelUp_Testing(1);
}

// Splits at each space, then fills lines greedily. With a limit of 10, "red green blue" puts "red"
// (3) and "green" (3 + 1 + 5 = 9) on one line; "blue" would make 9 + 1 + 4 = 14, so it starts the
// next.
std::string GameManager::WrapText(const std::string& input, int maxLineLength) {
    if (maxLineLength < 1 || input.empty()) return input;
    std::vector<std::string> words;
    std::string::size_type start = 0;
    for (;;) {
        auto sp = input.find(' ', start);
        // Two spaces in a row give an empty word, which keeps the double space when both
        // neighbours stay on the same line.
        words.push_back(input.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (sp == std::string::npos) break;
        start = sp + 1;
    }
    std::string out;
    long lineLength = 0;
    for (const std::string& w : words) {
        const long len = static_cast<long>(w.size());
        if (lineLength + 1 + len > maxLineLength) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            lineLength += 1;
        }
        out += w;
        lineLength += len;
    }
    return out;
}

}  // namespace garmora
