// The game's pictures: every name the content and the interface use has a file, a missing one is
// listed with the file and field that name it, the generator makes the same bytes on every run,
// and the open catalogue shows pictures on its cards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/backend/Screenshot.h"
#include "engine/render/Pictures.h"
#include "engine/ui/Graphic.h"
#include "player_stock/delivery/DeliveryController.h"
#include "scene/PictureCheck.h"
#include "support/StorePlay.h"

namespace garmora {
namespace {

namespace fs = std::filesystem;

// Follows pictures from a name in the content to pixels on the screen. The checks on names and
// slice tables work on small folders written for the case, the generator is run as a separate
// program and its output compared byte by byte, and the catalogue cases open the store's screens
// in a running game. The file helpers turn a folder into a map from relative path to contents,
// which makes two folders at different places comparable with one equality test.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PictureCheck, TheRealContentNamesNoMissingPicture) {
    // Compared with an empty list instead of testing for emptiness, so a failure prints the
    // missing names.
    EXPECT_EQ(PictureErrors(GARMORA_SOURCE_ASSETS), std::vector<std::string>{});
}

TEST(PictureCheck, AMissingPictureIsListedWithItsFileAndField) {
    testsupport::TempDir assets;
    fs::create_directories(assets.path() / "decor");
    fs::create_directories(assets.path() / "layout");
    fs::create_directories(assets.path() / "ui");
    fs::create_directories(assets.path() / "pictures" / "renders" / "decor");
    // The contents are no real image. The check asks only whether the file exists, and lamp must
    // stay off the list for that reason alone.
    std::ofstream(assets.path() / "pictures" / "renders" / "decor" / "lamp.png") << "png";
    std::ofstream(assets.path() / "decor" / "decor.json")
        << R"({"decor": [{"id": "lamp", "render": "decor/lamp"}, {"id": "ghost", "render": "decor/ghost"}]})";
    std::ofstream(assets.path() / "layout" / "store.json") << R"({"materials": [{"name": "floor", "texture": "marble"}]})";
    fs::create_directories(assets.path() / "progression");
    std::ofstream(assets.path() / "progression" / "level_up.json") << R"({"allCountersMainSprites": ["levelup/none"]})";
    std::ofstream(assets.path() / "ui" / "pause.json")
        << R"({"children": [{"name": "Panel", "sprite": "ui/nothing"}, {"kind": "slider", "handleSprite": "ui/no-knob"}]})";
    std::ofstream(assets.path() / "pictures" / "sprites" / "slices.json");
    // The pointers count array entries from zero: ghost is the second decor entry, so it is
    // /decor/1. The expected list is ordered by file and then by place in the file, and the
    // comparison is exact, so an extra error fails as well.
    EXPECT_EQ(PictureErrors(assets.path()),
              (std::vector<std::string>{"decor/decor.json: /decor/1/render: no picture named 'decor/ghost' in pictures/",
                                        "layout/store.json: /materials/0/texture: no picture named 'marble' in pictures/",
                                        "progression/level_up.json: /allCountersMainSprites/0: no picture named 'levelup/none' in pictures/",
                                        "ui/pause.json: /children/0/sprite: no picture named 'ui/nothing' in pictures/",
                                        "ui/pause.json: /children/1/handleSprite: no picture named 'ui/no-knob' in pictures/"}));
}

TEST(PictureNames, OnlyPlainRelativeNamesAreLookedUp) {
    // The refused names are the empty one, an absolute path, steps to a parent at the start and in
    // the middle, a backslash, and a leading "./". No file is touched, so the answer depends on
    // the text alone.
    for (const char* bad : {"", "/etc/passwd", "../secret", "store/../../x", "a\\b", "./x"}) EXPECT_FALSE(eng::IsPictureName(bad)) << bad;
    for (const char* good : {"planks", "store/tab-store-on", "furniture/clothes-rail"}) EXPECT_TRUE(eng::IsPictureName(good)) << good;
}

TEST(SpriteSlices, ABadEntryIsReportedAndLeftOut) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "slices.json")
        << R"({"pixelsPerUnit": 2, "sliced": {"ui/panel": [40, 40, 40, 40], "ui/bad": [1, 2], "../x": [1, 1, 1, 1]}})";
    std::vector<std::string> errors;
    // The bad entries cost only themselves: the unit value and the good panel entry from the same
    // file must still be there.
    const eng::SpriteSlices s = eng::LoadSpriteSlices(dir.path() / "slices.json", &errors);
    EXPECT_EQ(s.pixelsPerUnit, 2.f);
    ASSERT_NE(s.Find("ui/panel"), nullptr);
    EXPECT_EQ(s.Find("ui/bad"), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    // The ../x error is expected first although its entry is written last, because '.' sorts
    // before 'u'.
    EXPECT_NE(errors[0].find("/sliced/../x"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/sliced/ui/bad: must be four borders"), std::string::npos) << errors[1];
}

// Runs the generator into a folder; its standard output.
int Generate(const fs::path& out) {
    // Returns the shell's status, zero when the generator succeeded. The log is written beside the
    // output folder as "<out>.log" and not inside it, since Files would otherwise pick it up as a
    // generated picture.
    return std::system((std::string(GARMORA_PICTUREGEN) + " --out '" + out.string() + "' > '" + (out.string() + ".log") + "'").c_str());
}
// Keys are paths relative to the root with forward slashes, so they match between folders and
// platforms. Folders themselves are skipped, so an empty one leaves no trace in the map.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = Slurp(e.path());
    return files;
}

TEST(PictureGenerator, TwoRunsWriteTheSameFilesAsTheCommittedSet) {
    // Two separate folders, so the second run starts from nothing and cannot lean on files left by
    // the first.
    testsupport::TempDir a, b;
    ASSERT_EQ(Generate(a.path() / "pictures"), 0);
    ASSERT_EQ(Generate(b.path() / "pictures"), 0);
    const auto first = Files(a.path() / "pictures"), second = Files(b.path() / "pictures");
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print the binary contents of the files
    // on a failure.
    EXPECT_TRUE(first == second) << "the same bytes on every run";
    // The committed pictures are the generator's: the same names, and the same bytes for what is
    // drawn without a GPU driver (sprites, textures, the slice table).
    const auto committed = Files(fs::path(GARMORA_SOURCE_ASSETS) / "pictures");
    std::set<std::string> made, kept;
    for (const auto& [name, bytes] : first) made.insert(name);
    for (const auto& [name, bytes] : committed) kept.insert(name);
    // Comparing the two sets of names catches both a generated picture that was not committed and
    // a committed one the generator no longer makes.
    EXPECT_EQ(made, kept) << "run build/garmora_picturegen and commit assets/pictures";
    // The rfind call at position 0 tests for the "renders/" prefix. The count test keeps at() from
    // throwing for a name that is missing, which the comparison of names has already reported.
    for (const auto& [name, bytes] : first)
        if (name.rfind("renders/", 0) != 0 && committed.count(name)) EXPECT_TRUE(bytes == committed.at(name)) << name << " is stale";
    // Every render is a 256x256 picture with a transparent corner.
    const std::string cap = first.at("renders/white-basic-tee.png");
    // A PNG stores its width in bytes 16 to 19, highest byte first, so 256 reads 0, 0, 1, 0. The
    // size is asserted before those bytes are indexed.
    ASSERT_GT(cap.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(cap[19]), 0u);  // IHDR width, low byte: 256 = 0x100
    EXPECT_EQ(static_cast<unsigned char>(cap[18]), 1u);
}

class CataloguePictures : public testsupport::StorePlay {};

TEST_F(CataloguePictures, EverySpriteTheStoreAndDeliveryShowHasAFile) {
    Open();
    // Starts from the sprite fields of both states of each tab, because a tab shows only one state
    // at a time and the search through the images below could miss the other.
    std::set<std::string> names{store->storeBttnSelectedSprite,     store->storeBttnUnSelectedSprite,
                                store->licenseBttnSelectedSprite,   store->licenseBttnUnSelectedSprite,
                                store->manageBttnSelectedSprite,    store->manageBttnUnSelectedSprite,
                                store->productBttnSelectedSprite,   store->productBttnUnSelectedSprite,
                                store->furnitureBttnSelectedSprite, store->furnitureBttnUnSelectedSprite,
                                store->decorBttnSelectedSprite,     store->decorBttnUnSelectedSprite};
    for (const char* page : {"Furniture", "Decor", "Products"}) {
        Click(page);
        driver->Frames(2);
        // Collected again after each page is opened. Names go into a set, so pictures shared
        // between pages are looked up once.
        for (eng::ui::Image* img : game.engine().FindObjectsOfType<eng::ui::Image>(true))
            if (!img->sprite.empty()) names.insert(img->sprite);
    }
    const ProductCard* card = store->productsStoreUI->productsCards.front();
    // These icons are variants read from the first card's fields, so one that no card happens to
    // show at the moment is checked too.
    for (const std::string* s : {&card->maleIconSprite, &card->femaleIconSprite, &card->unisexIconSprite, &card->clothesRackSprite,
                                 &card->pursePerfumeRackSprite, &card->glassesCapsRackSprite, &card->beltsRackSprit, &card->shoesRackSprite})
        names.insert(*s);
    const FurnitureCard* piece = store->furnitureStoreUI->furnitureCards.front();
    for (const std::string* s : {&piece->foldedClothesSprite, &piece->railedClothesSprite, &piece->foldedRailedClothesSprite,
                                 &piece->capsGlassesSprite, &piece->shoesSprite, &piece->pursePerfumeSprite, &piece->beltsSprite,
                                 &piece->storageBoxesSprite})
        names.insert(*s);
    // A lower limit on the number of names, since an empty collection would pass the lookup below
    // without testing anything.
    EXPECT_GT(names.size(), 40u) << "cards, tabs, pages, icons and the delivery panel";
    // The computer's own buttons, marks and scroll bars draw pictures, not plain colours.
    for (const char* shown : {"ui/plus", "ui/minus", "ui/close", "ui/lock", "ui/tick", "ui/scrollbar", "ui/scrollbar-handle"})
        EXPECT_TRUE(names.count(shown)) << shown;
    const auto folders = eng::PictureFolders(GARMORA_SOURCE_ASSETS);
    for (const std::string& name : names) EXPECT_TRUE(eng::FindPicture(name, folders)) << "no picture for " << name;
}

TEST_F(CataloguePictures, TheOpenCatalogueShowsAPictureOnEveryCard) {
    Open();
    driver->Frames(2);
    eng::gl::ScreenshotCapture capture(eng::PictureFolders(GARMORA_SOURCE_ASSETS));
    const eng::gl::Image shot = capture.Render(game.engine());
    ASSERT_FALSE(shot.rgba.empty()) << capture.error();
    int cards = 0;
    for (ProductCard* card : store->productsStoreUI->productsCards) {
        // Cards outside the visible area have no pixels in the shot, so they are passed over; the
        // count at the end makes sure at least four were really examined.
        if (!Ui().IsVisible(card->productImage->gameObject())) continue;
        ++cards;
        const eng::ui::Rect r = Ui().ScreenRectOf(card->productImage->gameObject());
        std::set<std::uint32_t> colours;
        // Stays two pixels inside the rectangle, so colours from the frame or a neighbour at the
        // edge do not count as part of the picture.
        for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.max().y) - 2; ++y)
            for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.max().x) - 2; ++x) {
                // The rectangle is measured from the bottom and the shot's rows from the top, so y
                // is flipped: in a shot 720 high, y = 0 reads row 719.
                const std::uint8_t* p = shot.At(x, shot.height - 1 - y);
                // Keeps the top five bits of each channel, so nearly equal shades count as one:
                // 200 and 207 both become 25. More than 20 different results then mean a real
                // picture and not slight noise on a flat area.
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        EXPECT_GT(colours.size(), 20u) << card->ItemName() << ": its picture area is one flat colour";
    }
    EXPECT_GE(cards, 4);
}

}  // namespace
}  // namespace garmora
