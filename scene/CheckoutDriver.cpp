/*
 * Works the checkout counter through simulated input: buttons clicked by name and screen taps on
 * world objects, both handed to driver_. ServeWith is the loop that ties the steps together. Each
 * pass looks at the till, the panels and the counter, picks one step or a short wait, lets a few
 * frames run and looks again, until the end-of-checkout event has fired and the till reads zero.
 * The first step that fails ends the run, and its reason becomes the result. Snapshot stands
 * apart, turning the queue and till state into JSON without any input.
 */
#include "scene/CheckoutDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "store_operation/checkout/CartItemInteractable.h"
#include "store_operation/checkout/CashChangePanel.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/PosDisplay.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/checkout/QueuePosition.h"

namespace garmora {

namespace {

using R = CheckoutDriver::Result;

// Null when there is no ReferenceManager or it holds no checkout. The pointer is looked up on each
// call and not kept, so callers test it every time.
CheckOutSystem* System() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->CheckOutSystem : nullptr;
}
ProductsSpawner* Spawner() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->ProductsSpawner : nullptr;
}
// True only for a panel that exists and is active together with its parents, so a missing panel
// counts as closed.
bool Open(eng::GameObject* panel) { return panel && panel->activeInHierarchy(); }

// Walks up the parents from go, so a hit on a child's collider counts as a hit on target. A null
// go gives false, which covers a ray that struck nothing.
bool IsOrUnder(const eng::GameObject* go, const eng::GameObject* target) {
    for (const eng::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

// The object's tap point: the centre of its first collider at or under it.
bool TapPoint(eng::GameObject* target, eng::Vec3& out) {
    // A queue taken from the front makes the search breadth-first: the target's own collider wins,
    // then its children's, then deeper ones. Disabled colliders are passed over, but their
    // children are still searched.
    std::vector<eng::Transform*> open{target->transform()};
    while (!open.empty()) {
        eng::Transform* t = open.front();
        open.erase(open.begin());
        if (auto* c = t->gameObject()->GetComponent<eng::Collider>(); c && c->enabled()) {
            // The collider's centre is in local space, so it goes through the transform of the
            // object that carries it, which may be a child of the target.
            out = t->TransformPoint(c->center());
            return true;
        }
        for (eng::Transform* c : t->children())
            if (c->gameObject()->activeInHierarchy()) open.push_back(c);
    }
    return false;
}

// The money amount of a till text ("$7,50").
long long CentsOf(const eng::ui::Text* text) {
    // -1 stands for a missing or unreadable text. It lets callers tell that apart from a real
    // amount of zero.
    if (!text) return -1;
    std::string s = text->VisibleText();
    s.erase(std::remove(s.begin(), s.end(), '$'), s.end());
    const std::optional<float> v = ReadAmount(s);
    return v ? eng::ToCents(*v) : -1;
}

}  // namespace

// Turns the play driver's own result into a Result: any refused click becomes code 1 with the
// driver's message.
R CheckoutDriver::Click(const std::string& name) {
    const eng::PlayDriver::Result r = driver_.Click(name);
    if (!r) return {1, r.error};
    return {};
}

R CheckoutDriver::TapOn(const std::string& name, double restSeconds) {
    eng::GameObject* target = nullptr;
    if (name == "counter-item") {
        ProductsSpawner* spawner = Spawner();
        if (!spawner || !spawner->NextTappableItem()) return {1, "no unscanned item on the counter"};
        // The first unscanned item a tap reaches (one may lie behind another).
        R last;
        // Tries the items in list order and stops at the first tap that gets through. With three
        // unscanned items where the first is hidden behind the second, the first attempt fails,
        // the second succeeds and the third is not tried. If all fail, the reason for the last one
        // is returned. Entries whose object is gone are skipped.
        for (const auto& ref : spawner->cartInteractablesOnTable) {
            CartItemInteractable* item = ref.Get();
            if (!item || item->scanned) continue;
            last = TapAt(item->gameObject(), item->gameObject()->name(), restSeconds);
            if (last) return last;
        }
        return last;
    } else if (name == "payment") {
        CheckOutSystem* system = System();
        CheckoutCustomer* c = system ? system->currentCustomer.Get() : nullptr;
        Payment* pay = c ? c->PaymentOf() : nullptr;
        if (!pay || !pay->gameObject()->activeInHierarchy()) return {1, "the till customer holds out no payment"};
        target = pay->gameObject();
    } else {
        target = engine_.Find(name);
        if (!target) return {1, "no active object named \"" + name + "\""};
    }
    return TapAt(target, name, restSeconds);
}

// Checks everything that could stop a finger before sending any input, so a failure here leaves
// the game untouched and says what is in the way. The order goes from camera to collider, screen
// bounds, interface and finally the ray into the world.
R CheckoutDriver::TapAt(eng::GameObject* target, const std::string& name, double restSeconds) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return {1, "no camera draws the world"};
    eng::Vec3 world;
    if (!TapPoint(target, world)) return {1, "\"" + name + "\" cannot be tapped (it has no collider)"};
    const eng::Vec3 screen = cam->WorldToScreenPoint(world);
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    // A z of zero or less lies at or behind the camera, where x and y could still fall inside the
    // screen. The upper bounds are exclusive: at a width of 1280, x may be 0 but not 1280.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= w || screen.y >= h)
        return {1, "\"" + name + "\" is off screen"};
    const eng::Vec2 point{screen.x, screen.y};
    if (auto* ui = engine_.GetModule<eng::ui::UiSystem>(); ui && ui->IsPointerOverUI(point))
        return {1, "\"" + name + "\" is under the interface"};
    eng::RaycastHit hit;
    const eng::CameraRay ray = cam->ScreenPointToRay(point);
    // The ray is cast through the same screen point the tap will use and reaches as far as the
    // camera draws. Trigger colliders are ignored, so they neither block the tap nor count as
    // being hit.
    if (!eng::Physics::Raycast(ray, &hit, cam->farClipPlane, eng::kAllLayers, eng::QueryTriggerInteraction::Ignore) ||
        !IsOrUnder(hit.gameObject(), target))
        return {1, "a tap on \"" + name + "\" would hit " + (hit.gameObject() ? hit.gameObject()->name() : "nothing")};
    if (restSeconds > 0) {
        driver_.Press(eng::PlayDriver::kTapFinger, point);
        driver_.WaitReal(restSeconds);
        driver_.Release(eng::PlayDriver::kTapFinger, point);
    } else {
        driver_.Tap(point);
    }
    return {};
}

// Works in whole cents to keep float rounding out of the countdown. The amount due is read once,
// then left is counted down here without reading the till again. With 7.50 due and buttons for 5,
// 2 and 0.50, left goes 750, 250, 50, 0 with one click on each, then OK. Nothing due means OK
// alone.
R CheckoutDriver::GiveChange() {
    CheckOutSystem* system = System();
    if (!system || !Open(system->CashPanel) || !system->cashChangePanelScript) return {1, "the change panel is not open"};
    const long long due = CentsOf(system->posDisplay ? system->posDisplay->paymentRemainingText : nullptr);
    if (due < 0) return {1, "the till shows no change due"};
    long long left = due;
    // A copy, so sorting it does not reorder the panel's own list.
    auto buttons = system->cashChangePanelScript->denominationButtons;
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [value, button] : buttons) {
        const long long cents = eng::ToCents(value);
        // A value of zero or less would never bring left down, and the loop below would not end.
        if (cents <= 0 || !button) continue;
        while (left >= cents) {
            if (R r = Click(button->gameObject()->name()); !r) return r;
            left -= cents;
        }
    }
    if (left != 0) return {1, "the change panel cannot make " + TillMoneyText(static_cast<float>(due) / 100.f)};
    return Click("OkBttn");
}

// Types the text as the till shows it instead of formatting the number again. With a comma as
// separator, "$12,30" becomes Key1, Key2, SeparatorKey, Key3, Key0, then OkKey. Characters that
// are neither digit nor separator are skipped without a click.
R CheckoutDriver::TypeAmount() {
    CheckOutSystem* system = System();
    if (!system || !Open(system->CardTerminalObj)) return {1, "the card keypad is not open"};
    const eng::ui::Text* total = system->posDisplay ? system->posDisplay->grandTotalCardText : nullptr;
    if (!total) return {1, "the till shows no card total"};
    std::string amount = total->VisibleText();
    amount.erase(std::remove(amount.begin(), amount.end(), '$'), amount.end());
    const char sep = DecimalSeparator();
    for (char c : amount) {
        R r = c == sep ? Click("SeparatorKey") : c >= '0' && c <= '9' ? Click(std::string("Key") + c) : R{};
        if (!r) return r;
    }
    return Click("OkKey");
}

R CheckoutDriver::TakeLevelUp() {
    ReferenceManager* refs = ReferenceManager::Instance();
    LevelUpCanvas* panel = refs && refs->UICanvases ? refs->UICanvases->levelUpCanvas : nullptr;
    if (!panel || !panel->IsOpen()) return {};
    // The reward panel has to be answered first, but only while it shows and the reward has not
    // been taken.
    if (panel->rewardPanel && panel->rewardPanel->activeInHierarchy() && !panel->rewardTaken)
        if (R r = Click("missRewardBttn"); !r) return r;
    if (driver_.WaitUntilShown("keepPlayingBttn", 10) != eng::PlayDriver::WaitOutcome::Shown)
        return {1, "the level-up pop-up shows no \"Keep Playing\""};
    if (R r = Click("keepPlayingBttn"); !r) return r;
    // Closing may take several frames, so up to 120 are run, ending early once the panel reports
    // itself closed.
    for (int frame = 0; frame < 120 && panel->IsOpen(); ++frame) driver_.Frames(1);
    if (panel->IsOpen()) return {1, "the level-up pop-up did not close"};
    return {};
}

R CheckoutDriver::Serve(double seconds) { return ServeWith(seconds, false); }
R CheckoutDriver::ServeGuided(double seconds) { return ServeWith(seconds, true); }

// The hand is attached under the key it points at, so its parent's name is the button to click.
// One call makes one tap; ServeWith calls again on later passes, when the hand may have moved to
// another key.
R CheckoutDriver::TapGuidedKey() {
    CheckOutSystem* system = System();
    eng::GameObject* hand = system ? system->ShownGuideHand() : nullptr;
    if (!hand || !hand->activeInHierarchy()) return {1, "no guide hand shows while the change or the amount is due"};
    eng::Transform* key = hand->transform()->parent();
    if (!key) return {1, "the guide's hand marks no key"};
    return Click(key->gameObject()->name());
}

R CheckoutDriver::ServeWith(double seconds, bool guided) {
    // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false.
    if (!(seconds > 0) || seconds > 86400) return {2, "SECONDS must be a number above 0 and at most 86400"};
    if (!GameConstants::playerAtCounter) return {1, "the player is not at the counter"};
    bool paid = false;
    // The handler holds a reference to the local paid. From here on the function must leave
    // through the Unsubscribe at the end, so failures inside the loop break instead of returning;
    // otherwise a later checkout would write to a variable that no longer exists.
    CheckOutSystem::OnEndCheckout.Subscribe(this, [&paid] { paid = true; });
    const double deadline = engine_.time().timeAsDouble + seconds;
    // Starts out as the timeout message, which stands if the loop runs to the deadline or the
    // engine is asked to quit. Every break sets its own result first.
    R out{1, "no checkout ended in " + std::to_string(seconds) + " s of game time"};
    // The game clock stands still under a full-screen ad that waits for its Close: give up after
    // as many real seconds of a stopped clock, so such a script fails instead of hanging.
    double lastGameTime = engine_.time().timeAsDouble, stoppedSince = engine_.time().unscaledTimeAsDouble;
    while (engine_.time().timeAsDouble < deadline && !engine_.quitRequested()) {
        if (engine_.time().timeAsDouble != lastGameTime) {
            lastGameTime = engine_.time().timeAsDouble;
            stoppedSince = engine_.time().unscaledTimeAsDouble;
        } else if (engine_.time().unscaledTimeAsDouble - stoppedSince >= seconds) {
            out = {1, "the game clock stood still for " + std::to_string(seconds) +
                          " s (a full-screen ad waiting for its Close?)"};
            break;
        }
        CheckOutSystem* system = System();
        if (!system) {
            out = {1, "no checkout in this scene"};
            break;
        }
        // A pop-up from an earlier checkout is taken first; one this checkout brings up stays.
        if (R r = paid ? R{} : TakeLevelUp(); !r) {
            out = r;
            break;
        }
        // Zero on the till is not enough by itself, because it may also read zero before anything
        // is scanned. It counts only together with paid.
        const bool tillClear = system->posDisplay && system->posDisplay->subTotalText &&
                               system->posDisplay->subTotalText->VisibleText() == TillMoneyText(0);
        if (paid && tillClear) {
            out = {};
            break;
        }
        // At most one step is taken per pass, chosen by what is open now. An open panel comes
        // before scanning, and scanning before tapping the payment, so a checkout can be picked up
        // halfway.
        R step;
        CheckoutCustomer* customer = system->currentCustomer.Get();
        Payment* pay = customer ? customer->PaymentOf() : nullptr;
        ProductsSpawner* spawner = Spawner();
        CartItemInteractable* item = spawner ? spawner->NextTappableItem() : nullptr;
        if (!paid && guided && system->awaitingPayment && (Open(system->CashPanel) || Open(system->CardTerminalObj))) {
            step = TapGuidedKey();
        } else if (!paid && Open(system->CashPanel)) {
            step = GiveChange();
        } else if (!paid && Open(system->CardTerminalObj)) {
            step = TypeAmount();
        } else if (!paid && item && item->Tappable()) {
            step = TapOn("counter-item");
        } else if (!paid && pay && pay->CanTap() && pay->gameObject()->activeInHierarchy() && !pay->payBillCalled) {
            step = TapOn("payment");
        } else {
            // Nothing can be done yet, for instance while the customer is still on the way. After
            // payment every pass ends here until the till clears, so no input reaches the next
            // customer's items.
            driver_.Frames(3);
            continue;
        }
        if (!step) {
            out = step;
            break;
        }
        // Lets the game react to the input before the next pass reads the panels again.
        driver_.Frames(2);
    }
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
    return out;
}

nlohmann::json CheckoutDriver::Snapshot() {
    nlohmann::json out = nlohmann::json::object();
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckOutQueueController* queue = refs ? refs->CheckOutQueueController : nullptr;
    CheckOutSystem* system = refs ? refs->CheckOutSystem : nullptr;
    nlohmann::json slots = nlohmann::json::array(), waiting = nlohmann::json::array();
    if (queue) {
        // One entry per queue position, in the order of AllQueuePositions. Entries start as JSON
        // null, so a free slot stays null: with three positions and only the second taken, slots
        // is null, a name, null. A customer whose position is not in that list is left out.
        std::vector<nlohmann::json> bySlot(queue->AllQueuePositions.size());
        for (CheckoutCustomer* c : queue->AllQueuedCustomers) {
            if (!c || !c->currentQueuePosition) continue;
            const auto& all = queue->AllQueuePositions;
            const auto it = std::find(all.begin(), all.end(), c->currentQueuePosition);
            if (it != all.end()) bySlot[static_cast<std::size_t>(it - all.begin())] = c->CheckoutComponent().gameObject()->name();
        }
        for (auto& s : bySlot) slots.push_back(s);
        for (CheckoutCustomer* c : queue->waitingAtRackCustomers)
            if (c) waiting.push_back(c->CheckoutComponent().gameObject()->name());
    }
    out["slots"] = slots;
    out["waiting"] = waiting;
    out["cursor"] = queue ? queue->currentEmptyQueueIndex : 0;
    // Goes through whole cents because a float widened to double shows its error: 12.3f would
    // print as about 12.30000019, while 1230 / 100.0 prints as 12.3.
    auto money = [](float v) { return eng::ToCents(v) / 100.0; };
    out["subTotal"] = system ? money(system->subTotal) : 0.0;
    const bool paying = system && system->awaitingPayment;
    // Null unless a payment is awaited, so a type left from an earlier customer is not reported.
    // The two change fields below are also null for a card payment.
    out["paymentType"] = paying ? nlohmann::json(PaymentTypeName(system->currentPaymentType)) : nlohmann::json();
    const bool cash = paying && system->currentPaymentType == PaymentType::Cash;
    out["changeDue"] = cash ? nlohmann::json(money(system->RemainingToGive)) : nlohmann::json();
    out["changeGiven"] = cash ? nlohmann::json(money(system->RemainingPayment)) : nlohmann::json();
    out["panel"] = system && Open(system->CashPanel)          ? nlohmann::json("change")
                   : system && Open(system->CardTerminalObj) ? nlohmann::json("card")
                                                              : nlohmann::json();
    out["playerAtCounter"] = GameConstants::playerAtCounter;
    return out;
}

}  // namespace garmora
