/*
 * Runs a customer's payment from the moment it is held out until it is back in the hand. Enabling
 * the object picks cash or card, a tap leads to PayBill, and that passes an amount to the checkout
 * system and locks the payment against further taps. The end of the checkout is heard through an
 * event, which sends a card back towards the counter. GetRemainings then hides the card and
 * ResetMe restores the parent and poses that Start recorded, so Start must have run before a
 * reset.
 */
#include "store_operation/checkout/Payment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "engine/ui/Selectable.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/CheckoutSounds.h"
#include "store_operation/checkout/CurrencyHolder.h"

namespace garmora {

namespace {
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

CheckOutSystem* Payment::System() {
    if (!checkOutSystem)
        if (ReferenceManager* refs = ReferenceManager::Instance()) checkOutSystem = refs->CheckOutSystem;
    return checkOutSystem;
}

void Payment::Start() {
    myParent_ = transform()->parent();
    myLocalPos_ = transform()->localPosition();
    myLocalRot_ = transform()->localRotation();
    if (CashMesh) {
        cashLocalPos_ = CashMesh->transform()->localPosition();
        cashLocalRot_ = CashMesh->transform()->localRotation();
    }
    if (CardMesh) {
        cardLocalPos_ = CardMesh->transform()->localPosition();
        cardLocalRot_ = CardMesh->transform()->localRotation();
    }
}

void Payment::OnEnable() {
    PresentCashOrCard();
    // Removing any earlier subscription first keeps a repeated enable from handling the end of a
    // checkout twice.
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
    CheckOutSystem::OnEndCheckout.Subscribe(this, [this] { OnCheckoutComplete(); });
}

void Payment::OnDisable() { CheckOutSystem::OnEndCheckout.Unsubscribe(this); }

// Clears payBillCalled as well, so showing the object again makes it ready for a new payment.
void Payment::PresentCashOrCard() {
    payBillCalled = false;
    const int served = PrefsManager::customersServed();
    if (GameConstants::isTutorial && (served == 0 || served == 1))
        paymentType = served == 0 ? PaymentType::Cash : PaymentType::Card;
    else
        paymentType = engine().random().Range(0, 2) == 0 ? PaymentType::Cash : PaymentType::Card;
    Show(CashMesh, paymentType == PaymentType::Cash);
    Show(CardMesh, paymentType == PaymentType::Card);
    if (CheckOutSystem* system = System(); system && system->isGiveChangeTutActive()) system->PointAtPayment(gameObject());
}

bool Payment::CanTap() const { return canInteract && GameConstants::playerAtCounter; }

void Payment::onMouseDown() {
    if (!CanTap()) return;
    // A tap that lands on a button or panel must not also pay through it.
    if (UICanvases* ui = UICanvases::Instance(); ui && ui->isMouseOverUI()) return;
    PayBill();
}

// For each bill the candidate is the next multiple of it strictly above the whole-dollar part,
// which also covers the cents. 12.50 has 12 as that part and gives 13, 15 and 20, then 20 again
// from the twenty, which is skipped, and 50. A whole bill has its exact amount in place of the
// first entry: 20 gives 20, 25, 30, 40, 50.
std::vector<int> Payment::PossiblePayments(float totalBill, const std::vector<int>& bills) {
    std::vector<int> out;
    const bool isWhole = std::floor(totalBill) == totalBill;
    const int required = static_cast<int>(std::floor(totalBill));
    for (std::size_t i = 0; i < bills.size(); ++i) {
        const int b = bills[i];
        int candidate = 0;
        if (i == 0 && isWhole)
            candidate = required;
        else if (b > 0)
            candidate = required + b - required % b;
        else
            continue;
        if (std::find(out.begin(), out.end(), candidate) == out.end()) out.push_back(candidate);
    }
    return out;
}

int Payment::CalculatePayment(float totalBill, bool ensureChange) {
    possiblePayments = PossiblePayments(totalBill, availableBills);
    // With no usable bills the total is rounded up, so 12.50 is paid with 13.
    if (possiblePayments.empty()) return static_cast<int>(std::ceil(totalBill));
    int selected = possiblePayments[static_cast<std::size_t>(
        engine().random().Range(0, static_cast<int>(possiblePayments.size())))];
    // Only a whole bill paid exactly can match here, since the other candidates lie above the
    // whole-dollar part. An offer of 20 for a bill of 20 becomes 21 to 23, which leaves change to
    // give.
    if (ensureChange && selected == static_cast<int>(std::floor(totalBill)))
        selected += engine().random().RangeInclusive(1, 3);
    return selected;
}

void Payment::PayBill() {
    CheckOutSystem* system = System();
    if (!system || payBillCalled) return;
    // Set before anything moves, so a second tap during the card's way to the reader cannot pay
    // again.
    payBillCalled = true;
    system->PointAtPayment(nullptr);
    if (ReferenceManager* refs = ReferenceManager::Instance())
        if (refs->GameplayCanvas && refs->GameplayCanvas->leaveCashCounterBttn)
            refs->GameplayCanvas->leaveCashCounterBttn->gameObject()->SetActive(false);
    currentPayingCustomer = system->currentCustomer.Get();
    // The card's callbacks run after this method has returned, so they hold a checked reference
    // and do nothing if the payment is gone by then.
    eng::Ref<Payment> self(this);
    if (paymentType == PaymentType::Card) {
        eng::GameObject* pos1 = system->cardHolderPOs1;
        eng::GameObject* pos2 = system->cardHolderPOs2;
        eng::Transform* card = CardMesh ? CardMesh->transform() : nullptr;
        auto receive = [self] {
            Payment* p = self.Get();
            if (!p || !p->System()) return;
            p->System()->ReceivePayment(p->System()->subTotal, PaymentType::Card);
        };
        // Without a card mesh or reader poses there is nothing to animate, and the payment is
        // received at once so the checkout still goes on.
        if (!card || !pos1 || !pos2) {
            receive();
        } else {
            // The first leg takes cardMoveTime, then come a 0.3 s wait and a 0.2 s push into the
            // reader. With the default of 0.3 the amount is received about 0.8 s after the tap,
            // and the subtotal is read at that moment.
            eng::tween::Move(card, pos1->transform()->position(), cardMoveTime).OnComplete([self, card, pos1, pos2, receive] {
                if (!self) return;
                if (SoundManager* s = CheckoutSounds()) s->PlayCardInsertion();
                eng::tween::RotateQuaternion(card, pos1->transform()->rotation(), 0.1f);
                eng::tween::Move(card, pos2->transform()->position(), 0.2f).SetDelay(0.3f).OnComplete(receive);
            });
        }
    } else {
        const bool tut = system->isGiveChangeTutActive();
        // While the give-change guide is active the offer must exceed the bill, or there would be
        // no change to practise on.
        const float offer = static_cast<float>(CalculatePayment(system->subTotal, tut));
        // The checkout has the cash before the bills start to move; their flight to the counter is
        // only for show.
        system->ReceivePayment(offer, PaymentType::Cash);
        if (CashMesh && system->CurrencyHolder) {
            eng::Ref<eng::GameObject> cash(CashMesh);
            eng::tween::Move(CashMesh->transform(), system->CurrencyHolder->transform()->position(), 0.4f)
                .OnComplete([cash] {
                    if (cash) cash->SetActive(false);
                });
        }
    }
    transform()->SetParent(nullptr, true);  // stays where it is in the world
    // Stays false until ResetMe, so CanTap refuses taps for the rest of this checkout.
    canInteract = false;
    // For a card on its way to the reader this comes before the checkout has received the amount.
    if (CheckoutCustomer* c = currentPayingCustomer) c->OnPayAcceptByPlayer();
}

void Payment::OnCheckoutComplete() {
    // Cash has nothing to hand back here; its mesh is hidden when it reaches the counter.
    if (paymentType != PaymentType::Card || !CardMesh) return;
    CheckOutSystem* system = System();
    if (!system || !system->CurrencyHolder) return;
    eng::tween::Move(CardMesh->transform(), system->CurrencyHolder->DropPoint()->transform()->position(), 0.3f);
    eng::tween::Rotate(CardMesh->transform(), eng::Vec3{-53.831f, -5.301f, -83.443f}, 0.2f);
}

void Payment::GetRemainings() {
    Show(CardMesh, false);
    ResetMe();
}

void Payment::ResetMe() {
    payBillCalled = false;
    canInteract = true;
    // The parent comes first because the stored positions and rotations are relative to it.
    transform()->SetParent(myParent_, false);
    transform()->setLocalPosition(myLocalPos_);
    transform()->setLocalRotation(myLocalRot_);
    if (CashMesh) {
        CashMesh->transform()->setLocalPosition(cashLocalPos_);
        CashMesh->transform()->setLocalRotation(cashLocalRot_);
    }
    if (CardMesh) {
        CardMesh->transform()->setLocalPosition(cardLocalPos_);
        CardMesh->transform()->setLocalRotation(cardLocalRot_);
    }
}

}  // namespace garmora
