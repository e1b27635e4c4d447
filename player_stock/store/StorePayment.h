#pragma once
// Paying a price in whole dollars from the player's cash, compared and taken in whole cents:
// cash equal to the price pays it, one cent less does not.
namespace garmora {

bool CashCovers(int dollars);
// Takes the price from the cash; the caller has checked CashCovers (inside its own commit when
// what the cash buys is saved with it).
void PayCash(int dollars);
// The same for a price in whole cents.
bool CashCoversCents(long long cents);
void PayCashCents(long long cents);

}  // namespace garmora
