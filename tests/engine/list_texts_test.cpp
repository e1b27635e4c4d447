// The kept texts of a list saved again and again: each build gives exactly the text of the whole
// list written at once, whatever was changed, moved, added or removed in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/ListTexts.h"
#include "support/TempDir.h"

namespace {

// Every test of the program checks that the managers mark each record they change: a snapshot
// taken with marks compares the unmarked records as well and stops on one that changed.
const bool kCheckMarks = [] {
    eng::json::checkMarkedSnapshots = true;
    return true;
}();

struct Slot {
    int count = 0;
    float x = 0;
    std::vector<int> keys;
    std::vector<bool> flags;
    GM_JSON_RECORD(Slot, count, x, keys, flags)
};
struct Item {
    int id = 0;
    float y = 0;
    std::vector<Slot> slots;
    GM_JSON_RECORD(Item, id, y, slots)
};
struct ItemPair {
    int key = 0;
    Item itemValue;
    ItemPair() = default;
    ItemPair(int k, Item v) : key(k), itemValue(std::move(v)) {}
    GM_JSON_RECORD(ItemPair, key, itemValue)
};
struct ItemWrapper {
    std::vector<ItemPair> itemList;
    GM_JSON_RECORD(ItemWrapper, itemList)
};

using Entry = std::pair<int, Item>;
using List = std::vector<Entry>;

std::string WholeText(const List& list) {
    ItemWrapper w;
    for (const auto& [k, v] : list) w.itemList.emplace_back(k, v);
    return eng::json::ToText(w);
}

eng::json::ListTexts<Entry> Texts() {
    return eng::json::ListTexts<Entry>(
        "{\"itemList\":[", "]}",
        [](const Entry& a, const Entry& b) { return a.first == b.first && eng::json::SameText(a.second, b.second); },
        [](std::string& out, const Entry& e) { eng::json::Write(out, ItemPair(e.first, e.second)); },
        [](const Entry& a, const Entry& b) { return a.first == b.first; });
}

Item MakeItem(std::mt19937& rng, int id) {
    Item it;
    it.id = id;
    it.y = static_cast<float>(rng() % 1000) / 8.f;
    for (int s = static_cast<int>(rng() % 3); s > 0; --s) {
        Slot slot;
        slot.count = static_cast<int>(rng() % 9);
        slot.x = static_cast<float>(rng() % 100) / 3.f;
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) slot.keys.push_back(static_cast<int>(rng() % 50));
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) slot.flags.push_back(rng() % 2 == 0);
        it.slots.push_back(slot);
    }
    return it;
}

// The edits the managers make between two saves, each checked against the whole text, with every
// record compared and with only the records said to have changed (a removal or a new order is
// not said: the keys show it).
class ListTextsEdits : public ::testing::TestWithParam<bool> {};

TEST_P(ListTextsEdits, EveryBuildIsTheTextOfTheWholeListAfterAnyEdits) {
    ASSERT_TRUE(kCheckMarks);
    const bool withMarks = GetParam();
    std::set<int> changed;
    std::mt19937 rng(7);
    List list;
    for (int k = 0; k < 40; ++k) list.emplace_back(k, MakeItem(rng, k));
    auto texts = Texts();
    int nextKey = 40;
    for (int round = 0; round < 400; ++round) {
        const int edits = static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = list.empty() ? 0 : rng() % list.size();
            switch (rng() % 7) {
                case 0:  // a field changed in place
                    if (!list.empty()) list[at].second.y += 1.f, changed.insert(list[at].first);
                    break;
                case 1:  // a nested list changed in place
                    if (!list.empty() && !list[at].second.slots.empty())
                        list[at].second.slots[0].keys.push_back(3), changed.insert(list[at].first);
                    break;
                case 2: {  // refreshed: taken out and put last, as the managers' replace step does
                    if (list.empty()) break;
                    changed.insert(list[at].first);
                    Entry moved = list[at];
                    moved.second.id += 100;
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                    list.push_back(moved);
                    break;
                }
                case 3:  // removed
                    if (!list.empty()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 4:  // added
                    changed.insert(nextKey);
                    list.emplace_back(nextKey, MakeItem(rng, nextKey));
                    ++nextKey;
                    break;
                case 5:  // sorted by key, as a load does
                    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.first > b.first; });
                    break;
                case 6:  // the same value put last again: unchanged text, moved place
                    if (list.empty()) break;
                    list.push_back(list[at]);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
            }
        }
        if (round % 97 == 96) list.clear();
        const auto snapshot = withMarks ? texts.Snapshot(list, [&](const Entry& e) { return changed.count(e.first) > 0; })
                                        : texts.Snapshot(list);
        changed.clear();
        ASSERT_EQ(snapshot(), WholeText(list)) << "round " << round;
    }
}
INSTANTIATE_TEST_SUITE_P(ListTexts, ListTextsEdits, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnlyMarked" : "AllCompared"; });

// A record changed without its mark would be written as it was: the check stops there.
TEST(ListTextsDeathTest, ARecordChangedWithoutItsMarkStopsTheCheck) {
    std::mt19937 rng(3);
    List list;
    for (int k = 0; k < 5; ++k) list.emplace_back(k, MakeItem(rng, k));
    auto texts = Texts();
    texts.Snapshot(list)();
    list[2].second.y += 1.f;
    EXPECT_DEATH(texts.Snapshot(list, [](const Entry&) { return false; })(), "changed without its mark");
}

// Values that compare equal but write differently (0 and -0), and ones that never compare equal
// but write alike (NaN), still give the whole list's text.
TEST(ListTexts, NumbersAreComparedAsTheyAreWritten) {
    List list{{1, Item{}}, {2, Item{}}};
    auto texts = Texts();
    ASSERT_EQ(texts.Snapshot(list)(), WholeText(list));
    list[0].second.y = -0.f;
    EXPECT_EQ(texts.Snapshot(list)(), WholeText(list));
    EXPECT_NE(WholeText(list).find("-0"), std::string::npos);
    list[1].second.y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(texts.Snapshot(list)(), WholeText(list));
    EXPECT_EQ(texts.Snapshot(list)(), WholeText(list));
}

// A build that never ran breaks the chain: the next one fails instead of writing a wrong file,
// and the snapshot after it starts again from the whole list.
TEST(ListTexts, ASkippedBuildFailsTheNextAndTheOneAfterIsWhole) {
    std::mt19937 rng(3);
    List list{{1, MakeItem(rng, 1)}, {2, MakeItem(rng, 2)}};
    auto texts = Texts();
    ASSERT_EQ(texts.Snapshot(list)(), WholeText(list));
    list[0].second.y = 42.f;
    auto skipped = texts.Snapshot(list);  // never run
    list[1].second.y = 43.f;
    auto next = texts.Snapshot(list);
    EXPECT_THROW(next(), std::runtime_error);
    list.emplace_back(3, MakeItem(rng, 3));
    EXPECT_EQ(texts.Snapshot(list)(), WholeText(list));
}

// Every build of a group runs, in order, even when one of the group's files cannot be built:
// a later build that depends on an earlier one never finds it skipped.
TEST(DataFolderFiles, EveryBuildOfAGroupRunsEvenWhenOneFails) {
    testsupport::TempDir dir;
    eng::DataFolder data(dir.path());
    std::vector<std::string> ran;
    std::vector<eng::DataFolder::GroupFile> group{
        {"A.json", [&]() -> std::string { ran.push_back("A"); throw std::runtime_error("no text"); }},
        {"B.json", [&] { ran.push_back("B"); return std::string("B1"); }}};
    EXPECT_FALSE(data.WriteGroup(std::move(group)));
    EXPECT_EQ(data.lastError(), "A.json: its text could not be built: no text");
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(data.Exists("B.json")) << "a group that fails writes none of its files";
}

}  // namespace
