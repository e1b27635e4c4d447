// The lamps' glows with the expansions bought, and the design lab: its rows built from its table,
// a colour or a sticker put on its own mesh alone (never on the material the meshes shared), the
// same sticker twice, empty rows, the design card's select look, and the table's errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/TextFile.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "player_stock/designlab/DesignCard.h"
#include "player_stock/designlab/DesignLab.h"
#include "player_stock/designlab/DesignLabSettings.h"
#include "player_stock/store/InteriorLightsController.h"
#include "scene/DesignLabScene.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

TEST(InteriorLights, LampsTakeTheirFirstChildAsGlowAndLightWithTheExpansionsBought) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Open();
    // Builds a lamp whose first child is the glow and whose second is a shade, so picking the
    // wrong child would be noticed. The glow starts switched off, which makes the first lit case a
    // real change.
    auto lamp = [&](const std::string& name) {
        eng::GameObject* l = e.CreateObject(name);
        e.CreateObject(name + "Glow", l->transform())->SetActive(false);
        e.CreateObject(name + "Shade", l->transform());
        InteriorLight light;
        light.lamp = l;
        light.GetLightGlowRef();
        return light;
    };
    auto* c = e.CreateObject("Lights")->AddComponent<InteriorLightsController>();
    // The default holder follows the switch alone, whatever has been bought. The three others
    // stand for expansions and also depend on how many of them are owned.
    c->defaultInteriorLightsHolder.interiorLights = {lamp("Base")};
    c->interiorLightsHolders.resize(3);
    for (int i = 0; i < 3; ++i) c->interiorLightsHolders[i].interiorLights = {lamp("Expansion" + std::to_string(i + 1))};
    ASSERT_EQ(c->defaultInteriorLightsHolder.interiorLights[0].LightGlow->name(), "BaseGlow");

    // With 2 bought the last unlocked index is 2 - 1 = 1, so holders 0 and 1 light and holder 2
    // stays dark. With 0 bought the index is -1 and no expansion lights. Switching off darkens the
    // base lamps too.
    const struct {
        int bought;
        bool state;
        bool base, lit[3];
    } cases[] = {{0, true, true, {false, false, false}},
                 {2, true, true, {true, true, false}},
                 {2, false, false, {false, false, false}},
                 {3, true, true, {true, true, true}}};
    for (const auto& k : cases) {
        // The number bought is read from the preferences when the lights are set, so it has to be
        // stored before the call.
        eng::Prefs().SetInt("currentExpansion", k.bought);
        c->SetInteriorLight(k.state);
        EXPECT_EQ(c->expansionsUnlocked, k.bought - 1);
        EXPECT_EQ(c->defaultInteriorLightsHolder.interiorLights[0].LightGlow->activeSelf(), k.base) << k.bought;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c->interiorLightsHolders[i].interiorLights[0].LightGlow->activeSelf(), k.lit[i])
                << k.bought << " bought, " << k.state << ", holder " << i;
    }

    InteriorLight bare;
    bare.lamp = e.CreateObject("BareLamp");
    // Starts with a glow already set, to show that looking for one on a childless lamp clears the
    // old reference instead of keeping it.
    bare.LightGlow = e.CreateObject("Stale");
    bare.GetLightGlowRef();
    EXPECT_EQ(bare.LightGlow, nullptr) << "a lamp without a child has no glow";
    bare.SetLight(true);  // and switching it is harmless
}

// Channels are clamped to 0..1, scaled to 255 and rounded: 0.5 gives 127.5, so 128 or 80 in hex,
// and 0.1 gives 25.5, so 26 or 1A. Alpha does not appear in the code.
TEST(DesignLabColors, ColourCodesAreSixCapitalHexDigits) {
    EXPECT_EQ(ColorToHex({1, 0, 0, 1}), "FF0000");
    EXPECT_EQ(ColorToHex({0, 0.5f, 1, 0.2f}), "0080FF");
    EXPECT_EQ(ColorToHex({-1, 2, 0.1f, 1}), "00FF1A") << "clamped";
}

// Opens the design lab scene and keeps both the material its two meshes start with and a copy of
// that material's values. Tests then click the real buttons and check that changes reach one mesh
// while the starting material stays as it was.
class DesignLabRoom : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = game.Open();
        eng::Prefs().SetInt("haptics", 1);
        e.LoadScene(kDesignLabScene);
        // The meshes' shared material, before the lab takes its own copies at start.
        shared = Renderer("Mug")->sharedMaterial();
        ASSERT_EQ(shared, Renderer("MugSticker")->sharedMaterial()) << "the two meshes start on one material";
        // Copies the values, not the pointer; a second pointer would follow later changes and the
        // comparison could never fail.
        sharedBefore = *shared;
        // The first step lets the lab start, which is when it makes its buttons and its own
        // materials. The lab and the click driver are fetched after it.
        e.Step(1 / 60.f);
        auto labs = e.FindObjectsOfType<DesignLab>();
        ASSERT_EQ(labs.size(), 1u);
        lab = labs.front();
        driver.emplace(e);
    }
    // Gives null when the scene has no object of that name. Look dereferences the result
    // unchecked, so it needs a name that exists and has a renderer.
    eng::MeshRenderer* Renderer(const std::string& name) {
        eng::GameObject* go = game.engine().Find(name);
        return go ? go->GetComponent<eng::MeshRenderer>() : nullptr;
    }
    const eng::Material& Look(const std::string& name) { return *Renderer(name)->sharedMaterial(); }
    void ExpectSharedUntouched() {
        EXPECT_EQ(shared->color, sharedBefore.color);
        EXPECT_EQ(shared->texture, sharedBefore.texture);
    }
    testsupport::GameplayGame game;
    std::optional<eng::PlayDriver> driver;
    DesignLab* lab = nullptr;
    std::shared_ptr<eng::Material> shared;
    eng::Material sharedBefore;
};

TEST_F(DesignLabRoom, BuildsOneButtonPerStickerAndColourFromTheTable) {
    // Loads the table separately from the lab, so the expected rows follow the shipped file and
    // adding a sticker there does not break the count.
    const DesignLabSettings s = LoadDesignLabSettings(eng::AssetsDir()).settings;
    ASSERT_EQ(lab->stickerButtons().size(), s.stickers.size());
    ASSERT_EQ(lab->colorButtons().size(), s.colors.size());
    EXPECT_EQ(lab->stickerButtons()[1]->GetComponent<eng::ui::Image>()->sprite, s.stickers[1].sprite);
    const eng::ui::Image* red = lab->colorButtons()[0]->GetComponent<eng::ui::Image>();
    EXPECT_EQ(red->color, eng::ui::Color(1, 0, 0, 1));
    EXPECT_EQ(lab->Colors[0].ColorCode, "FF0000");
    EXPECT_TRUE(lab->colorButtons()[0]->activeSelf());
}

TEST_F(DesignLabRoom, AColourPaintsTheMugAloneWithATap) {
    const std::size_t haptics = game.engine().GetModule<eng::Haptics>()->calls().size();
    // Takes a copy, because Look returns a reference into the live material and would otherwise
    // compare the colour with itself.
    const eng::Vec4 label = Look("MugSticker").color;
    ASSERT_TRUE(driver->Click("ColorButton_0"));
    driver->Frames(1);
    EXPECT_EQ(ColorToHex(Look("Mug").color), "FF0000");
    EXPECT_EQ(Look("MugSticker").color, label) << "the sticker mesh keeps its colour";
    EXPECT_EQ(Look("MugSticker").texture, "");
    ExpectSharedUntouched();
    const auto& calls = game.engine().GetModule<eng::Haptics>()->calls();
    // The call list keeps growing, so the earlier size is subtracted in effect: one click must add
    // exactly one entry, the light tap.
    ASSERT_EQ(calls.size(), haptics + 1);
    EXPECT_EQ(calls.back().pattern, "light");
}

TEST_F(DesignLabRoom, TheSameStickerTwiceLeavesTheSameTexture) {
    ASSERT_TRUE(driver->Click("StickerButton_2"));
    driver->Frames(1);
    EXPECT_EQ(Look("MugSticker").texture, "sticker-heart");
    ASSERT_TRUE(driver->Click("StickerButton_2"));
    driver->Frames(1);
    // The second click sets the sticker again and must not toggle it off. Choosing another sticker
    // afterwards shows that the mesh still takes changes.
    EXPECT_EQ(Look("MugSticker").texture, "sticker-heart");
    EXPECT_EQ(Look("Mug").texture, "") << "the colourable mesh takes no sticker";
    ASSERT_TRUE(driver->Click("StickerButton_0"));
    driver->Frames(1);
    EXPECT_EQ(Look("MugSticker").texture, "sticker-star");
    ExpectSharedUntouched();
}

TEST(DesignLab, EmptyRowsMakeNoButtonsAndAnUnknownIndexChangesNothing) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Open();
    auto* mesh = e.CreateObject("Mesh");
    mesh->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.5f, 0.5f, 0.5f, 1});
    auto* lab = e.CreateObject("Lab")->AddComponent<DesignLab>();
    // One mesh plays both parts, so a wrong change by either call would show up in the single
    // colour check at the end.
    lab->StickerMesh = mesh;
    lab->ColorableMesh = mesh;
    e.Step(1 / 60.f);
    EXPECT_TRUE(lab->stickerButtons().empty());
    EXPECT_TRUE(lab->colorButtons().empty());
    // With no rows, index 0 is already past the end and -1 lies before the start; both must be
    // ignored rather than read from the empty lists.
    lab->SetColorButtons(0);
    lab->SetStickerButton(-1);
    EXPECT_EQ(mesh->GetComponent<eng::MeshRenderer>()->sharedMaterial()->color, (eng::Vec4{0.5f, 0.5f, 0.5f, 1}));
}

TEST(DesignCard, SelectingShowsTheFrameAndHidesTheBuyButtonsAndLock) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Open();
    auto* card = e.CreateObject("Card")->AddComponent<DesignCard>();
    eng::GameObject* outline = e.CreateObject("Outline");
    // The outline starts hidden while the buttons and the lock start visible, so each of the four
    // checks needs a real change by the select call.
    outline->SetActive(false);
    card->outline = outline;
    card->videoButton = e.CreateObject("Video");
    card->CurrencyButton = e.CreateObject("Buy");
    card->lockedImage = e.CreateObject("Lock");
    card->SelectThisCard();
    EXPECT_TRUE(outline->activeSelf());
    EXPECT_FALSE(card->videoButton->activeSelf());
    EXPECT_FALSE(card->CurrencyButton->activeSelf());
    EXPECT_FALSE(card->lockedImage->activeSelf());
    e.CreateObject("Bare")->AddComponent<DesignCard>()->SelectThisCard();  // without its parts: nothing
}

TEST(DesignLabContent, TheShippedFilesPassAndEachFaultIsNamed) {
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the errors themselves.
    EXPECT_EQ(DesignLabContentErrors(eng::AssetsDir()), std::vector<std::string>{});
    const std::string text = *eng::ReadTextFile(eng::AssetsDir() / kDesignLabFile);
    // Each row replaces one value in the shipped table and names the single error that must
    // follow, led by the place that was changed. "MugSticker" is a real object and fails only
    // because it already is the sticker mesh; the 2 in the colour is above the range.
    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* error;
    } cases[] = {
        {"/stickers/1/texture", "sticker-none", "/stickers/1/texture: no picture named 'sticker-none'"},
        {"/colorableMesh", "Cup", "/colorableMesh: no object named 'Cup'"},
        {"/colorableMesh", "MugSticker", "/colorableMesh: must be another object than the sticker mesh"},
        {"/colors/0/color", {1, 0, 2}, "/colors/0/color: must be 3 numbers from 0 to 1"},
        {"/objects/2/material", "glass", "/objects/2/material: no material named 'glass'"},
        {"/objects/2/shape", "Torus", "/objects/2/shape: must be Box, Cylinder, Sphere, Capsule or Quad"},
        {"/stickers", nlohmann::json::object(), "/stickers: must be a list"},
    };
    for (const auto& k : cases) {
        // Parses the text anew for each case, so a fault from one row cannot carry over and add a
        // second error to the next.
        nlohmann::json doc = nlohmann::json::parse(text);
        doc[nlohmann::json::json_pointer(k.pointer)] = k.value;
        const auto load = ParseDesignLabSettings(doc.dump(), kDesignLabFile, eng::AssetsDir());
        EXPECT_EQ(load.errors, std::vector<std::string>{std::string(kDesignLabFile) + ": " + k.error}) << k.pointer;
    }
    nlohmann::json empty = nlohmann::json::parse(text);
    empty["stickers"] = empty["colors"] = nlohmann::json::array();
    EXPECT_TRUE(ParseDesignLabSettings(empty.dump(), kDesignLabFile, eng::AssetsDir()).ok()) << "empty rows are allowed";
}

}  // namespace
}  // namespace garmora
