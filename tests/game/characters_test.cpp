/*
 * Checks the character content that ships in the assets folder, and the factory that turns it into
 * game objects. The fixture starts a headless engine, takes the animation controllers from its
 * animation module and loads the character table against them, so each test begins with the same
 * load result. Some tests read the table directly, others build a customer or cashier from it and
 * step the engine's clock to watch animator states and events. The last one damages a parsed copy
 * of the JSON and compares the errors reported.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/persist/TextFile.h"
#include "store_operation/characters/Character.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/customers/CustomerAnimatorMethods.h"
#include "store_operation/customers/CustomerController.h"
#include "support/TempDir.h"

namespace {

using eng::json::Json;
using namespace garmora;

// The constructor's order matters: the animation module exists only after the modules are
// installed, and the table load needs that module's controllers to check its own references
// against.
class CharactersTest : public ::testing::Test {
protected:
    CharactersTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        anim_ = engine_.GetModule<eng::anim::AnimationModule>();
        load_ = LoadCharacterTable(eng::AssetsDir(), anim_->controllers());
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    // Declared before engine_ because members are built in declaration order: Options() reads this
    // folder's path while engine_ is being constructed. Destruction runs backwards, so the engine
    // is gone before the folder object.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    eng::anim::AnimationModule* anim_ = nullptr;
    CharacterTableLoad load_;
};

TEST_F(CharactersTest, TheContentsPeopleLoadAndEveryControllerStateIsReachable) {
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // error texts themselves.
    EXPECT_EQ(anim_->errors(), std::vector<std::string>{});
    EXPECT_EQ(load_.errors, std::vector<std::string>{});
    for (const std::string& name : anim_->controllers().Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(anim_->controllers().Find(name)->UnreachableStates(), std::vector<std::string>{});
    }
    // Several templates of each kind, female and male.
    for (CharacterKind k : {CharacterKind::Customer, CharacterKind::Cashier, CharacterKind::Pedestrian}) {
        // A set keeps each gender once, so a size of 2 means that both occur among the templates
        // of this kind, however many there are.
        std::set<Gender> genders;
        for (auto* t : load_.table.OfKind(k)) genders.insert(t->gender);
        EXPECT_EQ(genders.size(), 2u) << CharacterKindName(k);
    }
}

TEST_F(CharactersTest, EachTemplateWearsItsOwnColoursAndTheBuildsDiffer) {
    const auto& t = load_.table.templates;
    // Starting b at a + 1 compares each pair once and never a template with itself; three
    // templates give 0-1, 0-2 and 1-2.
    for (std::size_t a = 0; a < t.size(); ++a)
        for (std::size_t b = a + 1; b < t.size(); ++b)
            EXPECT_NE(t[a].colors, t[b].colors) << t[a].name << " and " << t[b].name;
    const Rig* female = load_.table.RigFor(Gender::Female);
    const Rig* male = load_.table.RigFor(Gender::Male);
    // Must stop the test on a missing rig, since both pointers are dereferenced below.
    ASSERT_TRUE(female && male);
    EXPECT_LT(female->height, male->height);
    EXPECT_EQ(female->NodeNames(), male->NodeNames());  // one set of clips plays both
}

TEST_F(CharactersTest, ACharacterIsBuiltWithItsKindsPartsAndHiddenProps) {
    const CharacterTemplate* customer = load_.table.OfKind(CharacterKind::Customer).front();
    eng::GameObject* c = BuildCharacter(engine_, load_.table, *customer, eng::Vec3{0.f});
    ASSERT_NE(c, nullptr);
    auto* cc = c->GetComponent<CustomerController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->customerIndex, customer->index);
    // The list holds addresses of the controller's own fields, so *prop is the reference the
    // factory filled in. It has to be set before its object can be asked whether it is active.
    for (auto* prop : {&cc->Glasses, &cc->Cap, &cc->MobilePhone, &cc->ShoppingBag, &cc->PaymentObj}) {
        ASSERT_TRUE(*prop);
        EXPECT_FALSE((*prop)->activeSelf()) << (*prop)->name();
    }
    EXPECT_TRUE(cc->Shoppingbag_Idle_Rot && cc->Shoppingbag_Walk_Rot && cc->Shoppingbag_Pick_Rot);
    auto* animator = c->GetComponent<eng::anim::Animator>();
    ASSERT_TRUE(animator && animator->controller());
    EXPECT_EQ(animator->controller()->name, load_.table.customerController);
    EXPECT_EQ(c->layer(), 0);

    const CharacterTemplate* cashier = load_.table.OfKind(CharacterKind::Cashier).front();
    eng::GameObject* k = BuildCharacter(engine_, load_.table, *cashier, eng::Vec3{2, 0, 0});
    EXPECT_EQ(k->layer(), 7);  // targeted by the player like other interactables
    EXPECT_EQ(k->GetComponent<eng::anim::Animator>()->controller()->name, load_.table.cashierController);
}

// The till is left 1.5 s after the collect-change trigger; the clip must end the checkout before.
TEST_F(CharactersTest, CollectingChangeEndsTheCheckoutWithinOneAndAHalfSeconds) {
    // One run of the checkout's end: dt is the length of a frame in seconds, and the flag makes
    // the customer start walking while the clip may still be playing.
    struct Case {
        const char* name;
        float dt;
        bool walkOutAtHalfASecond;
    };
    for (const Case& c : {Case{"standing", 1.f / 60, false}, Case{"0.1 s frames", 0.1f, false},
                          Case{"walking out on the way", 1.f / 60, true}}) {
        SCOPED_TRACE(c.name);
        const CharacterTemplate* tpl = load_.table.OfKind(CharacterKind::Customer).back();
        eng::GameObject* customer = BuildCharacter(engine_, load_.table, *tpl, eng::Vec3{0.f});
        auto* methods = customer->GetComponent<CustomerAnimatorMethods>();
        int cleared = 0;
        // Stays below any game time if the event never comes, so the check against the trigger
        // time fails too.
        double at = -1;
        // The handler writes to this iteration's counters by reference. The customer is therefore
        // destroyed, and one more frame run, before they go out of scope.
        methods->onClearCheckoutData.Subscribe(this, [&](CustomerController&) {
            ++cleared;
            at = engine_.time().timeAsDouble;
        });
        auto* a = customer->GetComponent<eng::anim::Animator>();
        engine_.StepSeconds(0.5f, c.dt);
        const double triggered = engine_.time().timeAsDouble;
        a->SetTrigger("Trigger_CollectChange");
        // Runs for 3 s, twice the allowed time, so that a late or repeated event is still counted.
        for (int i = 0; engine_.time().timeAsDouble < triggered + 3.0; ++i) {
            engine_.Step(c.dt);
            // From half a second after the trigger the move state is set again on each frame, so
            // the customer keeps asking to walk for the rest of the run.
            if (c.walkOutAtHalfASecond && engine_.time().timeAsDouble >= triggered + 0.5) a->SetInteger("MoveState", 1);
        }
        EXPECT_EQ(cleared, 1) << a->currentState() << " " << a->firedEvents().size();
        EXPECT_GT(at, triggered);
        // The small margin absorbs rounding in the summed frame times, which matters when the
        // event falls right on the limit, as after fifteen frames of 0.1 s.
        EXPECT_LE(at - triggered, 1.5 + 1e-6);
        engine_.Destroy(customer);
        engine_.Step(c.dt);
    }
}

TEST_F(CharactersTest, TheWaitWithThePhoneShowsThePhone) {
    const CharacterTemplate* tpl = load_.table.OfKind(CharacterKind::Customer).front();
    eng::GameObject* customer = BuildCharacter(engine_, load_.table, *tpl, eng::Vec3{0.f});
    auto* cc = customer->GetComponent<CustomerController>();
    auto* a = customer->GetComponent<eng::anim::Animator>();
    a->SetFloat("WaitState", 4);
    a->SetInteger("MoveState", 2);
    // The wait and move states are set before the trigger and no frame runs in between, so the
    // animator sees all three together.
    a->SetTrigger("Trigger_Blend_COWaits");
    engine_.StepSeconds(1.f);
    EXPECT_EQ(a->currentState(), "CheckoutWaits");
    EXPECT_TRUE(cc->MobilePhone->activeSelf());
}

// Each case changes one thing in a fresh copy of the good document, so an expected error can be
// traced to that change alone.
TEST_F(CharactersTest, BrokenTablesAreRefusedWithTheirFileAndPath) {
    const std::string text = *eng::ReadTextFile(eng::AssetsDir() / "characters" / "characters.json");
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        std::string error;  // the start of the first error
    };
    // Errors about a clip name the controller's real file, while errors in the table carry the
    // "c.json" label passed to the loader; hence the two kinds of prefix below.
    const std::string controllers = (eng::AssetsDir() / "anim" / "controllers").string();
    const std::vector<Case> cases{
        {"a missing controller", [](Json& d) { d["controllers"]["customer"] = "Shopper"; },
         "c.json: controllers.customer: no animator controller \"Shopper\""},
        {"a rig without a node the clips key",
         [](Json& d) {
             // Empties the child list four levels down in both rigs, which takes the "Head" node
             // away while the clips still key it.
             for (auto& r : d["rigs"]) r["nodes"][0]["children"][0]["children"][0]["children"][0]["children"].clear();
         },
         controllers + "/cashier.json: states[0].blend.motions[0][1].motions[0][1]: clip \"CashierIdleHireMeA\" keys node \"Head\", which rig \"female\" lacks"},
        {"a prop a kind carries", [](Json& d) { d["rigs"][0]["props"].erase(0); },
         "c.json: customers[0]: rig \"female\" has no prop \"Glasses\", which a customer carries"},
        {"a colour the rig needs", [](Json& d) { d["customers"][0]["colors"].erase("hair"); },
         "c.json: customers[0].colors: missing colour \"hair\""},
        {"an index out of place", [](Json& d) { d["cashiers"][1]["cashierIndex"] = 0; },
         "c.json: cashiers[1].cashierIndex: must be 1 (its place in the list)"},
        {"an unknown gender", [](Json& d) { d["pedestrians"][0]["gender"] = "female"; },
         "c.json: pedestrians[0].gender: must be \"Female\" or \"Male\", not \"female\""},
        {"an unknown shape", [](Json& d) { d["rigs"][1]["nodes"][0]["parts"][0]["shape"] = "cone"; },
         "c.json: rigs[1].nodes[0].parts[0].shape: unknown shape \"cone\" (box, cylinder, sphere or capsule)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = Json::parse(text);
        c.breakIt(doc);
        const auto load = LoadCharacterTableDocument(doc.dump(), "c.json", anim_->controllers());
        // Also guards the front() call in the message below, which needs at least one error.
        ASSERT_FALSE(load.errors.empty());
        bool found = false;
        // rfind with position 0 can only match at the start, so this is a prefix test. Any
        // reported error may satisfy it, since one change can cause several.
        for (auto& e : load.errors) found = found || e.rfind(c.error, 0) == 0;
        EXPECT_TRUE(found) << "first error: " << load.errors.front();
    }
}

}  // namespace
