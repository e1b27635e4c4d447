#pragma once
// How a customer pays.

namespace garmora {

enum class PaymentType { Cash = 0, Card = 1 };

inline const char* PaymentTypeName(PaymentType t) { return t == PaymentType::Card ? "card" : "cash"; }

}  // namespace garmora
