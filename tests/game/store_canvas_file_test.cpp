// The store computer's canvas read from its file: it shows what the canvas built in code showed
// (every text of each page, in drawing order), and a file that lacks what the builder binds stops
// the start with the file and the JSON path.
#include <gtest/gtest.h>

#include <fstream>
#include <cstring>

#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "scene/ContentCheck.h"
#include "support/StorePlay.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::StorePlay;

// Checks the canvas file from two sides: the running canvas must show the recorded texts page by
// page, and the content check must give exact messages for files broken on purpose. The first side
// opens the store in a game and keeps those visible texts whose topmost parent is the store
// canvas. The second starts no game: each case copies the assets to a temporary folder, changes
// one piece of the JSON text and passes the copy to ContentErrors. The shipped assets must give an
// empty list, so that a broken case's messages come from its edit alone.
class StoreCanvasFile : public StorePlay {
protected:
    // The texts the store canvas shows, in drawing order.
    std::vector<std::string> StoreTexts() {
        std::vector<std::string> out;
        for (const eng::ui::Text* t : Ui().VisibleTexts()) {
            const eng::GameObject* g = t->gameObject();
            while (g->transform()->parent()) g = g->transform()->parent()->gameObject();
            // Other canvases can show texts at the same time, so a text counts only if the climb
            // ended at the store's object. That object has to be a root itself, or the list would
            // be empty.
            if (g == store->gameObject()) out.push_back(t->VisibleText());
        }
        return out;
    }
};

// Recorded from the canvas as it was built in code: each page open, after adding its last card.
TEST_F(StoreCanvasFile, ShowsTheSameTextsInTheSameOrderAsTheCanvasBuiltInCode) {
    const auto fixture = eng::ReadTextFile(std::filesystem::path(GARMORA_TEST_DATA) / "store_canvas_texts.json");
    ASSERT_TRUE(fixture);
    const auto expected = eng::json::Json::parse(*fixture);
    Open();
    // Each page goes with the card whose button is pressed on it; the page name is also the key
    // into the recorded texts.
    const std::pair<const char*, const char*> pages[] = {
        {"Products", "Cotton Shorts"}, {"Furniture", "Belts Stand"}, {"Decor", "Wall Art"}};
    for (const auto& [page, lastCard] : pages) {
        SCOPED_TRACE(page);
        Click(page);
        driver->Frames(10);
        // The button text repeats from card to card, so the second argument picks the card.
        ASSERT_TRUE(driver->Click("Add to Cart", lastCard)) << lastCard;
        driver->Frames(5);
        EXPECT_EQ(StoreTexts(), expected.at(page).get<std::vector<std::string>>());
        // Empties the cart, or this page's line would show among the next page's texts.
        Click("Clear");
    }
}

// Compares the whole list with an empty one, so a failure prints the messages themselves.
TEST(GameContent, TheShippedContentHasNoFaults) {
    EXPECT_EQ(ContentErrors(GARMORA_SOURCE_ASSETS), std::vector<std::string>{});
}

struct Breakage {
    // Becomes the test's name, so it must be unique and hold only letters, digits or underscores.
    const char* what;
    // Must match the file character for character, spaces included; only its first occurrence is
    // replaced.
    const char* from;
    // May be empty, which removes the matched text, as TabPictureMissing does.
    const char* to;
    const char* messages;  // one a line
};

class StoreCanvasFileBroken : public ::testing::TestWithParam<Breakage> {};

TEST_P(StoreCanvasFileBroken, StopsTheStartNamingTheFileAndTheJsonPath) {
    testsupport::TempDir assets;
    // The check takes an asset folder, so the whole tree is copied and the source assets stay
    // untouched.
    std::filesystem::copy(GARMORA_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    const auto file = assets.path() / "ui" / "store_canvas.json";
    std::string text = *eng::ReadTextFile(file);
    const auto at = text.find(GetParam().from);
    // Stops the case when the file's wording has moved on, since an edit that matches nothing
    // would break nothing.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    const std::string broken = text.substr(0, at) + GetParam().to + text.substr(at + std::strlen(GetParam().from));
    // The unnamed stream closes at the end of this statement, so the file is fully written before
    // it is checked.
    std::ofstream(file, std::ios::binary) << broken;
    std::vector<std::string> expected;
    // Splits the messages at line ends: two line ends give three entries, and the last piece needs
    // none after it.
    for (std::string_view rest = GetParam().messages; !rest.empty();) {
        const auto end = rest.find('\n');
        expected.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    EXPECT_EQ(ContentErrors(assets.path()), expected);
}

// A missing element is reported at the parent where the search ended, so BuyRenamed stops at
// CartPanel, children[6]. An element of the wrong kind is reported at its own place, as with
// TotalPrice at children[3]. CardQuantityMissing makes one edit and expects three messages, one
// for each kind of card.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCanvasFileBroken,
    ::testing::Values(
        Breakage{"BuyRenamed", R"("name": "BuyBttn", "text": "Buy", "size": [280, 60])",
                 R"("name": "PayBttn", "text": "Buy", "size": [280, 60])",
                 "ui/store_canvas.json: children[0].children[4].children[6]: no element "
                 "\"Panel/StorePanel/CartPanel/BuyBttn\" below \"StoreCanvas\" for StoreUIManager.buyBttn"},
        Breakage{"TotalAnImage", R"("kind": "text", "name": "TotalPrice", "text")",
                 R"("kind": "image", "name": "TotalPrice", "text")",
                 "ui/store_canvas.json: children[0].children[4].children[6].children[3]: \"TotalPrice\" is an "
                 "image, but StoreUIManager.totalPriceText needs a text"},
        Breakage{"CardQuantityMissing", R"("name": "Quantity")", R"("name": "Amount")",
                 "ui/store_canvas.json: templates[1]: no element \"Quantity\" below \"ProductCard\" for "
                 "ProductCard.quantityText\n"
                 "ui/store_canvas.json: templates[2]: no element \"Quantity\" below \"FurnitureCard\" for "
                 "FurnitureCard.quantityText\n"
                 "ui/store_canvas.json: templates[3]: no element \"Quantity\" below \"DecorCard\" for "
                 "DecorCard.quantityText"},
        Breakage{"TabPictureMissing", R"("decorBttnSelectedSprite": "store/page-decor-on",)", "",
                 "ui/store_canvas.json: values.decorBttnSelectedSprite: missing"},
        Breakage{"UnknownKind", R"("kind": "text", "name": "Title", "text": "Cart")",
                 R"("kind": "label", "name": "Title", "text": "Cart")",
                 "ui/store_canvas.json: children[0].children[4].children[6].children[0].kind: unknown kind \"label\" "
                 "(rect, image, text, button, toggle, slider, scrollView, inputField, group, canvas, object)"},
        // What is bound below a refused element is not listed again.
        Breakage{"PanelOfUnknownKind", R"("kind": "rect", "name": "StorePanel")", R"("kind": "panel", "name": "StorePanel")",
                 "ui/store_canvas.json: children[0].children[4].kind: unknown kind \"panel\" (rect, image, text, "
                 "button, toggle, slider, scrollView, inputField, group, canvas, object)"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace garmora
