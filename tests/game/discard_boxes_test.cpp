// The discard card: its price, its refusals, and a discard that a crash right after cannot undo.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/store/DiscardEmptyBoxesCard.h"
#include "player_stock/store/StoreUIManager.h"
#include "engine/ui/Graphic.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// An odd count pays for the half-filled pair: 3 boxes cost 2 energy, the same as 4. A count below
// zero is priced like an empty room, so -1 gives 0 and never a negative price.
TEST(DiscardPrice, OneEnergyPerTwoEmptyBoxesRoundedUp) {
    struct Case {
        int boxes, energy;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{-1, 0}})
        EXPECT_EQ(DiscardEnergy(c.boxes), c.energy) << c.boxes;
}

class Discard : public testsupport::StockPlay {
protected:
    DiscardEmptyBoxesCard* card() {
        // Looked up by path on each call, so no pointer to the card outlives a scene. A missing
        // path gives null.
        eng::Transform* t = refs->StoreUIManager->transform()->Find("Panel/ServicesPanel/DiscardEmptyBoxesCard");
        return t ? t->gameObject()->GetComponent<DiscardEmptyBoxesCard>() : nullptr;
    }
    std::string Hint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    Box* Emptied(float x) {
        Box* box = MakeBox(ProductAt(0, 0), {x, 0.3f, 6.5f});
        // The item list and the till index are cleared together, so that the box looks fully used
        // before it is registered as empty.
        box->wearableBox->instProducts.clear();
        box->wearableBox->occupiedTillIndex = -1;
        refs->BoxesManager->AddEmptyBox(box);
        return box;
    }
    // Counts by name because Box pointers do not survive a restart, while names can be kept as
    // plain strings. Each comparison adds 0 or 1.
    int BoxesNamed(const std::string& name) {
        int n = 0;
        for (Box* b : e().FindObjectsOfType<Box>()) n += b->gameObject()->name() == name;
        return n;
    }
};

TEST_F(Discard, NothingIsTakenWhenThereIsNothingToDiscardOrNotEnoughEnergy) {
    ASSERT_NE(card(), nullptr);
    const int energy = PrefsManager::energy();
    card()->OnDiscardEmptyBoxesClicked();
    EXPECT_EQ(Hint(), "There are no empty boxes.");
    EXPECT_EQ(PrefsManager::energy(), energy);
    Box* box = Emptied(0.f);
    // One empty box costs 1 energy, so with 0 left it is the price that refuses, not the missing
    // boxes.
    PrefsManager::setEnergy(0);
    card()->OnDiscardEmptyBoxesClicked();
    EXPECT_EQ(Hint(), "Not enough energy.");
    // A frame passes first, so a removal that took effect late would still show in the two checks
    // below.
    driver->Frames(1);
    EXPECT_EQ(refs->BoxesManager->sessionEmptyBoxes.size(), 1u);
    EXPECT_TRUE(box->gameObject()->activeSelf());
}

TEST_F(Discard, ADiscardIsSavedAtOnceSoACrashCannotBringTheBoxesBack) {
    Box* full = MakeBox(ProductAt(0, 1), {2.f, 0.3f, 6.5f});
    std::vector<std::string> names;
    for (float x : {-2.f, -1.f, 0.f}) names.push_back(Emptied(x)->gameObject()->name());
    // Without this save the boxes could be missing after the restart even if the discard had
    // stored nothing, and the test would prove nothing.
    refs->BoxesManager->SaveBoxesData();  // the boxes as the last pause left them
    const int energy = PrefsManager::energy();
    card()->OnDiscardEmptyBoxesClicked();
    // Three empty boxes round up to 2 energy; the full box is not counted.
    EXPECT_EQ(PrefsManager::energy(), energy - 2);
    EXPECT_EQ(Hint(), "All empty boxes discarded.");
    EXPECT_TRUE(refs->BoxesManager->sessionEmptyBoxes.empty());
    EXPECT_EQ(card()->requiredEnergyText->text(), "0");
    // Copied before Close(), because the box belongs to the game that is about to end.
    const std::string fullName = full->gameObject()->name();
    game.Close();  // a crash: no pause
    game.Boot();
    // The old driver and refs belong to the closed engine, so both are replaced before they are
    // used again.
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    refs = ReferenceManager::Instance();
    driver->Wait(1.1);
    for (const std::string& n : names) EXPECT_EQ(BoxesNamed(n), 0) << n;
    EXPECT_EQ(BoxesNamed(fullName), 1) << "the box that held items stays";
    // The payment has to survive along with the removal, or the crash would hand the energy back.
    EXPECT_EQ(PrefsManager::energy(), energy - 2);
}

}  // namespace
}  // namespace garmora
