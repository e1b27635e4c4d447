// The customers' tuning file: the real one loads, and each fault is refused with its path; a pick
// that does not last its clip's length is a fault.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Assets.h"
#include "engine/persist/TextFile.h"
#include "store_operation/customers/ShoppingSettings.h"

namespace garmora {
namespace {

using Json = nlohmann::json;

// Holds the real clips and the real settings document; each fault case edits a copy of doc_, never
// doc_ itself.
class ShoppingSettingsFile : public ::testing::Test {
protected:
    ShoppingSettingsFile() {
        // Loaded beside the settings because a pick's duration is checked against the length of
        // its clip.
        clips_.LoadFolder(eng::AssetsDir() / "anim" / "clips");
        doc_ = Json::parse(*eng::ReadTextFile(eng::AssetsDir() / kShoppingSettingsFile));
    }
    // Turns the document back into text, which is what the parser takes. The name passed here is
    // the one that starts each expected message.
    ShoppingSettingsLoad Parse(const Json& doc) { return ParseShoppingSettings(doc.dump(), "shopping.json", &clips_); }
    eng::anim::ClipLibrary clips_;
    Json doc_;
};

TEST_F(ShoppingSettingsFile, TheContentsFileLoadsWithPicksAsLongAsTheirClips) {
    const ShoppingSettingsLoad load = LoadShoppingSettings(eng::AssetsDir(), &clips_);
    // The text after << is built only when the assertion fails, so front() is not called on the
    // empty error list of a good load.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    // The speed divides the duration: 2.333 at speed 1 lasts 2.333 s, but at speed 2 only 1.1665
    // s, which no longer matches a clip of 2.333 s.
    EXPECT_FLOAT_EQ(load.settings.PickAnimDuration_Mid / load.settings.PickAnimSpeed, clips_.Find("PickMid")->length);
    EXPECT_GT(load.settings.shoppingBagEnableDelay, 0.f);
    EXPECT_LE(load.settings.minDelay, load.settings.maxDelay);
}

TEST_F(ShoppingSettingsFile, RefusesEachFaultWithItsPath) {
    // Each row makes one change to a good document and gives text that one of the errors must
    // contain. The text may be just part of the message, so a row can leave out a limit or a clip
    // length that follows.
    const struct {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* message;
    } cases[] = {
        {"pick longer than its clip", [](Json& d) { d["shoppingController"]["PickAnimDuration_Low"] = 3.0; },
         "shopping.json: shoppingController.PickAnimDuration_Low: lasts 3.000000 s after PickAnimSpeed, but PickLow lasts 2.333000 s"},
        {"speed changes every pick", [](Json& d) { d["shoppingController"]["PickAnimSpeed"] = 2; },
         "shopping.json: shoppingController.PickAnimDuration_High: lasts 1.166500 s"},
        {"unknown field", [](Json& d) { d["customer"]["walkspeed"] = 1; },
         "shopping.json: customer: unknown field \"walkspeed\""},
        {"missing field", [](Json& d) { d["pool"].erase("maxDelay"); }, "shopping.json: pool: missing field \"maxDelay\""},
        {"pauses the wrong way round", [](Json& d) { d["pool"]["maxDelay"] = 0.5; },
         "shopping.json: pool.maxDelay: must be at least minDelay"},
        {"no walk", [](Json& d) { d["customer"]["walkSpeed"] = 0; }, "shopping.json: customer.walkSpeed: must be above"},
        {"four waiting poses", [](Json& d) { d["customer"]["waitStateShuffle_Delays"] = {2, 3, 4, 5}; },
         "shopping.json: customer.waitStateShuffle_Delays: must be a list of five waiting times above 0"},
        {"a pose with no wait", [](Json& d) { d["customer"]["waitStateShuffle_Delays"][2] = 0; },
         "shopping.json: customer.waitStateShuffle_Delays: must be a list of five waiting times above 0"},
        {"no waiting poses", [](Json& d) { d["customer"].erase("waitStateShuffle_Delays"); },
         "shopping.json: customer: missing field \"waitStateShuffle_Delays\""},
        {"a bag pause longer than a pick", [](Json& d) { d["customer"]["shoppingBagEnableDelay"] = 3; },
         "shopping.json: customer.shoppingBagEnableDelay: must not be longer than a pick"},
        {"no such clip", [](Json& d) { d["counterBag"]["catchClip"] = "Pop"; },
         "shopping.json: counterBag.catchClip: no clip named \"Pop\""},
        {"bad colour", [](Json& d) { d["counterBag"]["color"] = "yellow"; },
         "shopping.json: counterBag.color: must be \"#RRGGBB\""},
        {"no budget", [](Json& d) { d["shoppingController"]["MaxItemsBoughtCap"] = 0; },
         "shopping.json: shoppingController.MaxItemsBoughtCap: must be a whole number from 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so that faults do not pile up and a match can come only from
        // this row's change.
        Json doc = doc_;
        c.breakIt(doc);
        const ShoppingSettingsLoad load = Parse(doc);
        // Stops here if the document was accepted, because the failure text further down calls
        // front() on the errors.
        ASSERT_FALSE(load.ok());
        bool found = false;
        // Searches all the errors, since one change can raise several: doubling PickAnimSpeed
        // shortens every pick, while its row names only the High one.
        for (const auto& e : load.errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "first error: " << load.errors.front();
        // A refused document must not leave part of its values behind: the first row sets
        // PickAnimDuration_Low to 3.0, yet the returned settings must still hold the default.
        EXPECT_EQ(load.settings.PickAnimDuration_Low, ShoppingSettings{}.PickAnimDuration_Low) << "defaults kept";
    }
}

}  // namespace
}  // namespace garmora
