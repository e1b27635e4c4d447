// The first-day script played in process, watching every payment the player accepts: the order's
// cost, each checkout's subtotal against its items' prices and against the cash it adds, both
// kinds of payment, the level by the threshold rule, the day saved as a new morning, and the
// same progress after the restart at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "engine/script/Script.h"
#include "engine/script/Snapshot.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PreferenceTable.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "scene/GameScenes.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomerController.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// The macro is a string literal holding the scripts' folder, joined to the file name at compile
// time.
const char* const kScript = GARMORA_PLAY_SCRIPTS "/first_day.script";
constexpr float kStartCash = 500.f;
constexpr int kPerLevel = 5;

// Rounds to whole cents so that money can be compared exactly. A float 19.99 times 100 is about
// 1998.99998; rounding gives 1999, where cutting off the fraction would give 1998.
long long Cents(double dollars) { return std::llround(dollars * 100.0); }

// One accepted checkout, in cents: the till's subtotal, the rise in the player's cash and the sum
// of the item prices worked out by the test. The three are gathered separately so that they can be
// checked against each other.
struct Payment {
    long long subTotal = 0, cashAdded = 0, expected = 0;
    bool card = false;
    long long changeDue = 0;
    std::vector<std::string> items;
};

// The first line's options: --seed N and every --pref KEY=VALUE.
struct ScriptOptions {
    std::uint64_t seed = 12345;
    std::vector<std::string> prefs;
};
// Expects the line to start with "#!", which the caller asserts, and skips those two characters.
// Words other than the two options are passed over: "#!x --seed 7 --pref A=1" gives seed 7 and the
// single preference "A=1".
ScriptOptions ReadOptions(const std::string& firstLine) {
    ScriptOptions o;
    std::istringstream in(firstLine.substr(2));
    for (std::string w; in >> w;) {
        std::string v;
        if (w == "--seed" && in >> v) o.seed = std::stoull(v);
        if (w == "--pref" && in >> v) o.prefs.push_back(v);
    }
    return o;
}

// Boots the game up to twice on one data folder, records every checkout through a static event,
// and leaves the arithmetic to the test body once the script has ended.
class FirstDay : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::Reset(); }

    std::unique_ptr<eng::Engine> Boot(bool writePrefs) {
        eng::EngineOptions eo;
        eo.dataDir = dir.path();
        eo.seed = options.seed;
        auto engine = std::make_unique<eng::Engine>(eo);
        eng::InstallHeadlessModules(*engine);
        // The script's preferences go in before the scene loads, so the scene starts from them.
        // The boot after the restart passes false; writing them again could overwrite the progress
        // that the test wants to find kept.
        if (writePrefs) {
            for (const std::string& p : options.prefs) EXPECT_EQ(WritePreference(engine->prefs(), p), "") << p;
            engine->prefs().Save();
        }
        RegisterGameScenes(*engine);
        engine->LoadScene(kGameplayScene);
        engine->Step(1.f / 60.f);
        Watch();
        return engine;
    }

    // Each accepted payment, as the till and the cash saw it.
    void Watch() {
        // The event is static and outlives an engine. The restart hook unsubscribes before the
        // second Boot subscribes again, which keeps each payment from being recorded twice.
        CheckOutSystem::OnEndCheckout.Subscribe(this, [this] {
            ReferenceManager* refs = ReferenceManager::Instance();
            CheckOutSystem* till = refs->CheckOutSystem;
            Payment p;
            p.subTotal = Cents(till->subTotal);
            p.cashAdded = Cents(PrefsManager::cashAfter) - Cents(PrefsManager::cashBefore);
            p.card = till->currentPaymentType == PaymentType::Card;
            p.changeDue = p.card ? 0 : Cents(till->RemainingToGive);
            // Only the first sale sets this, so it holds the cash after the order was paid and
            // before any income.
            if (payments.empty()) cashBeforeFirstSale = Cents(PrefsManager::cashBefore);
            // Without a customer, or with one that is not a CustomerController, the items stay
            // empty and the expected sum stays 0, which the checks in the test body then report.
            if (CheckoutCustomer* c = till->currentCustomer.Get())
                if (auto* customer = dynamic_cast<CustomerController*>(&c->CheckoutComponent()))
                    for (const Product* item : customer->boughtProducts) {
                        p.items.push_back(item->productName);
                        p.expected += Cents(ExpectedPrice(item->productName));
                    }
            payments.push_back(p);
        });
    }

    // The white tees' price is the one the player set (below market); the black tees were never
    // priced, so they sell at their unit price, as their board shows.
    double ExpectedPrice(const std::string& name) {
        const Product* p = ProductNamed(name);
        if (!p) return -1;
        if (name == "White Basic Tee") {
            // The price lives on the items in the store; the catalogue's template has none.
            for (const Product* item : ReferenceManager::Instance()->engine().FindObjectsOfType<Product>())
                if (item->productName == name && item->hasSetUserPrice) p = item;
            // When no item in the store carries a player-set price, p is still the catalogue's
            // template and this check fails.
            EXPECT_TRUE(p->hasSetUserPrice);
            EXPECT_LT(p->userPrice, p->marketPrice);
            return p->userPrice;
        }
        EXPECT_FALSE(p->hasSetUserPrice) << name;
        return p->unitPrice;
    }
    // Searches the catalogue's license lists and returns the first product with that name, or null
    // when there is none.
    static const Product* ProductNamed(const std::string& name) {
        ReferenceManager* refs = ReferenceManager::Instance();
        for (auto& list : refs->ProductsManager->productsList)
            for (const Product* p : list.LicenseProducts)
                if (p->productName == name) return p;
        return nullptr;
    }

    // Picks out only the progress that a restart must preserve, so other parts of the snapshot may
    // differ between the two engines.
    static nlohmann::json Kept(eng::Engine& e) {
        nlohmann::json s = e.GetModule<eng::StateSnapshot>()->Take();
        return {{"cash", s["player"]["cash"]}, {"energy", s["player"]["energy"]}, {"level", s["level"]},
                {"day", s["day"]["day"]}, {"state", s["day"]["state"]}};
    }

    // Lives as long as the fixture, so the second engine finds the files that the first one saved.
    testsupport::TempDir dir;
    ScriptOptions options;
    std::vector<Payment> payments;
    long long cashBeforeFirstSale = -1;
};

TEST_F(FirstDay, EveryPaymentAddsItsItemsPricesAndTheDayIsKept) {
    std::ifstream file(kScript);
    std::stringstream source;
    source << file.rdbuf();
    const std::string text = source.str();
    // A search from position 0 backwards can match only at the very start, so this tests for the
    // prefix.
    ASSERT_EQ(text.rfind("#!", 0), 0u);
    options = ReadOptions(text.substr(0, text.find('\n')));

    std::unique_ptr<eng::Engine> engine = Boot(true);
    // One box of each tee, read before playing because the restart destroys the engine these
    // products belong to.
    const long long orderTotal = Cents(ProductNamed("Black Basic Tee")->perBoxPrice) +
                                 Cents(ProductNamed("White Basic Tee")->perBoxPrice);
    nlohmann::json beforeRestart;
    eng::ScriptPlayer player(*engine);
    // The progress is captured while the first engine still runs, then the app loses focus and is
    // paused before it goes. The lambda holds engine by reference, so the checks after the script
    // look at the new engine, which the script player also carries on with.
    player.setRestartHook([&](std::string&) -> eng::Engine* {
        beforeRestart = Kept(*engine);
        engine->SetApplicationFocus(false);
        engine->SetApplicationPause(true);
        CheckOutSystem::OnEndCheckout.Unsubscribe(this);
        // Destroys the old engine before the next Boot; a plain assignment would build the new one
        // on the same folder while the old one was still alive.
        engine.reset();
        engine = Boot(false);
        return engine.get();
    });
    const eng::ScriptOutcome outcome = player.PlaySource(text);
    ASSERT_EQ(outcome.exitCode, eng::kScriptOk) << outcome.message;
    const std::string seed = "seed " + std::to_string(options.seed);

    // After buying, before the first sale: the start less the order.
    ASSERT_FALSE(payments.empty()) << seed;
    EXPECT_EQ(cashBeforeFirstSale, Cents(kStartCash) - orderTotal);
    long long sales = 0;
    bool cashWithChange = false, card = false;
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const Payment& p = payments[i];
        SCOPED_TRACE("payment " + std::to_string(i + 1));
        EXPECT_GT(p.subTotal, 0);
        EXPECT_EQ(p.cashAdded, p.subTotal) << "a checkout adds exactly the till's subtotal";
        EXPECT_EQ(p.subTotal, p.expected) << "the subtotal is its items' prices";
        EXPECT_FALSE(p.items.empty());
        sales += p.subTotal;
        // Gathered over all payments: the day needs at least one cash sale with change and one
        // card sale, in no set order.
        cashWithChange |= !p.card && p.changeDue > 0;
        card |= p.card;
    }
    EXPECT_TRUE(cashWithChange) << "no cash payment with change with " << seed;
    EXPECT_TRUE(card) << "no card payment with " << seed;

    // Day 2's morning, with what the day earned and served.
    const int served = static_cast<int>(payments.size());
    // Each customer served gives one point, and leaving level n costs n times 5. With 16 served:
    // 16 - 5 leaves 11 at level 2, 11 - 10 leaves 1 at level 3, and 1 is below 15, so the result
    // is level 3 with 1 point.
    int level = 1, xp = served;
    while (xp >= level * kPerLevel) xp -= level++ * kPerLevel;
    EXPECT_EQ(Cents(PrefsManager::playerCash()), Cents(kStartCash) - orderTotal + sales);
    EXPECT_EQ(PrefsManager::customersServed(), served);
    EXPECT_EQ(PrefsManager::shopLevel(), level);
    EXPECT_EQ(PrefsManager::playerXP(), xp);
    EXPECT_EQ(PrefsManager::currentDay(), 2);
    // Pushes pending data out to disk before the file is read directly.
    engine->data().Flush();
    std::ifstream dayFile(dir.path() / "DayTimeData.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next line reports as an ordinary failure.
    const nlohmann::json dayData = nlohmann::json::parse(dayFile, nullptr, false);
    ASSERT_FALSE(dayData.is_discarded());
    EXPECT_EQ(dayData["dayState"], 4);

    // The restart kept all of it.
    ASSERT_FALSE(beforeRestart.is_null());
    EXPECT_EQ(Kept(*engine), beforeRestart);
    // Removes the second boot's subscription, whose handler holds a pointer to this fixture.
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
}

}  // namespace
}  // namespace garmora
