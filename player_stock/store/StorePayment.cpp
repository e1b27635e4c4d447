#include "player_stock/store/StorePayment.h"

#include "engine/core/Math.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

bool CashCovers(int dollars) {
    return eng::ToCents(PrefsManager::playerCash()) >= static_cast<long long>(dollars) * 100;
}

void PayCash(int dollars) {
    const long long left = eng::ToCents(PrefsManager::playerCash()) - static_cast<long long>(dollars) * 100;
    PrefsManager::setPlayerCash(static_cast<float>(static_cast<double>(left) / 100.0));
}

}  // namespace garmora
