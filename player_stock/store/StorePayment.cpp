/*
 * Dollar prices are converted to cents and passed to the cent versions, which compare or subtract
 * as integers and store the remaining cash in dollars.
 */
#include "player_stock/store/StorePayment.h"

#include "engine/core/Math.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

// Widened before multiplying, so a large price can't overflow int.
bool CashCovers(int dollars) { return CashCoversCents(static_cast<long long>(dollars) * 100); }

void PayCash(int dollars) { PayCashCents(static_cast<long long>(dollars) * 100); }

bool CashCoversCents(long long cents) { return eng::ToCents(PrefsManager::playerCash()) >= cents; }

void PayCashCents(long long cents) {
    const long long left = eng::ToCents(PrefsManager::playerCash()) - cents;
    PrefsManager::setPlayerCash(static_cast<float>(static_cast<double>(left) / 100.0));
}

}  // namespace garmora
