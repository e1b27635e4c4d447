// Reading save lists fast must not change what is read: the one-pass decimal read gives the
// bits the full conversion gives, a list read in parts on workers gives what reading it from
// start to end gives (records, first bad record, refusal lines, syntax errors), and the worker
// pool runs every piece of a loop exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/persist/JsonListParts.h"
#include "engine/persist/JsonRecord.h"

namespace {

// The double the reader gives for a number text, and the one std::from_chars gives.
double ReadDouble(const std::string& text) {
    // The checks here are EXPECT and not ASSERT, because ASSERT returns without a value and cannot
    // stand in a function that gives back a double.
    eng::json::Reader r(text, 8);
    eng::json::Reader::Number n;
    EXPECT_TRUE(r.ReadNumber(n)) << text << ": " << r.syntaxError();
    EXPECT_TRUE(r.Finish()) << text;
    EXPECT_EQ(n.type, eng::json::Reader::Number::Float) << text;
    return n.d;
}
// std::from_chars rounds to the nearest double whatever the locale, which makes it the yardstick.
// It leaves d at 0 when it fails, so the texts must be valid numbers within range.
double FromChars(const std::string& text) {
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

TEST(JsonNumbers, DecimalsReadBitForBitAsTheFullConversion) {
    // Chosen for their rounding. 9007199254740993.0 is 2^53 + 1, halfway between two doubles, and
    // goes to the even one, 9007199254740992. 4.9e-324 is the smallest double above zero, and -0.0
    // must keep its sign.
    std::vector<std::string> texts = {"0.0",   "-0.0",  "0.1",  "0.3",   "1.5",  "0.071",
                                      "99.99", "-12.5", "1e-05", "3.4028234663852886e+38",
                                      "0.30000000000000004", "9007199254740993.0", "9007199254740992.5",
                                      "1234567890123456789.0", "0.1234567890123456789", "123456789.98765432",
                                      "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308"};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rng(11);
    // The writer's shortest forms of floats of every magnitude, as the saves hold them.
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not a random value: the exponent bits are then as random as the rest, which
        // spreads the floats over all magnitudes. Infinities and NaN also turn up and are dropped,
        // as JSON has no number for them.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        std::string out;
        eng::json::AppendFloat(out, f);
        texts.push_back(out);
    }
    // Decimals of 1 to 20 digits with the point anywhere, around the exact-double bound too.
    for (int i = 0; i < 20000; ++i) {
        // Twenty digits can pass 2^64, about 1.8e19, so the digits do not always fit in a 64-bit
        // integer.
        const int digits = 1 + static_cast<int>(rng() % 20);
        std::string d;
        for (int k = 0; k < digits; ++k) d += static_cast<char>('0' + rng() % 10);
        // The point comes after at least one digit. When it falls behind the last one a zero is
        // added, so "123" becomes "123.0" and stays a valid JSON number.
        const int point = 1 + static_cast<int>(rng() % digits);
        std::string text = (rng() % 2 ? "-" : "") + d.substr(0, point) + "." + (point < digits ? d.substr(point) : "0");
        // JSON allows no leading zeros, so they are taken off one at a time after the sign, down
        // to a single digit before the point: "-007.5" becomes "-7.5" and "00.5" becomes "0.5".
        while (text.size() > 2 && (text[0] == '0' || (text[0] == '-' && text[1] == '0')) &&
               text[text[0] == '-' ? 2 : 1] != '.')
            text.erase(text[0] == '-' ? 1 : 0, 1);
        texts.push_back(text);
    }
    // Above 2^53 a double no longer holds each integer. These three digit strings sit just below,
    // on and just above that bound, with the point moved one to three places in.
    for (std::uint64_t m : {(std::uint64_t{1} << 53) - 1, std::uint64_t{1} << 53, (std::uint64_t{1} << 53) + 1})
        for (int scale = 1; scale <= 3; ++scale) {
            std::string d = std::to_string(m);
            texts.push_back(d.substr(0, d.size() - scale) + "." + d.substr(d.size() - scale));
        }
    for (const std::string& text : texts) {
        // A text with neither point nor exponent reads as an integer, and ReadDouble expects a
        // Float, so such texts are passed over.
        if (text.find_first_of("eE") == std::string::npos && text.find('.') == std::string::npos) continue;
        // The bits are compared because == takes 0.0 and -0.0 for equal. ASSERT stops at the first
        // mismatch instead of printing thousands.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ReadDouble(text)), std::bit_cast<std::uint64_t>(FromChars(text))) << text;
    }
}

// A keyed list whose records hold a nested list of objects that start like the pairs do, so
// that some cuts fall inside a record.
struct Tag {
    // As the single field, it makes each tag start with {"key": just as a pair does. From the
    // second tag on, a comma stands before it too, as between two records.
    int key = 0;
    GM_JSON_RECORD(Tag, key)
};
struct Item {
    int n = 0;
    std::string label;
    float weight = 1.f;
    std::vector<Tag> tags;
    GM_JSON_RECORD(Item, n, label, weight, tags)
};
struct ItemPair {
    int key = 0;
    Item value;
    GM_JSON_RECORD(ItemPair, key, value)
};

// All that a read shows to its caller, so that two reads can be compared field by field. The
// number of parts is the one field meant to differ between them.
struct ListResult {
    eng::json::ListRead read;
    std::string error, firstBad;
    std::vector<std::string> items, lines;
    std::size_t parts = 0;
};

ListResult ReadItems(const std::string& text, eng::WorkerPool& pool, std::size_t minPartBytes) {
    // The captured log is shared by all reads. Without clearing it, the lines of an earlier read
    // would count as this one's.
    eng::Log::ClearCaptured();
    ListResult out;
    std::vector<std::pair<int, Item>> items;
    // The callback captures nothing and writes just to the list and the error text it is handed.
    // It has to stay so, since parts are read on several threads at once and are joined
    // afterwards.
    out.read = eng::json::ReadListFieldInParts(
        text, "items", "{\"key\":",
        [](eng::json::Reader& r, std::vector<std::pair<int, Item>>& list, std::string& bad) {
            if (r.Next() != eng::json::Reader::Kind::Object) {
                // The element must be consumed even though it is refused, or the reader would not
                // reach the next one. A syntax error met on the way stops the reader and is
                // reported as such, not as a bad record.
                r.Skip();
                if (bad.empty() && !r.stopped()) bad = "a record is not an object";
                return;
            }
            ItemPair pair;
            eng::json::ReadRecord(r, pair);
            if (r.hasRecordError()) {
                // Taken out of the reader even when an earlier error is already kept, so that one
                // bad record does not spoil the good ones after it.
                std::string e = r.TakeRecordError();
                if (bad.empty()) bad = std::move(e);
                return;
            }
            list.emplace_back(pair.key, std::move(pair.value));
        },
        items, out.firstBad, &out.error, eng::json::kSaveLimits, pool, minPartBytes, &out.parts);
    // Written back to text, two records compare in all their fields, and in list order.
    for (const auto& [key, item] : items) out.items.push_back(std::to_string(key) + eng::json::ToText(item));
    for (const auto& line : eng::Log::Captured()) out.lines.push_back(line.text);
    return out;
}

std::string Record(int k) {
    ItemPair p;
    p.key = k;
    p.value.n = k * 3;
    // Each fifth label holds the text of a record start inside a string, with its quotes escaped:
    // record 5 is labelled item 5 "quoted", {"key":1}.
    p.value.label = "item " + std::to_string(k) + (k % 5 ? "" : " \"quoted\", {\"key\":1}");
    p.value.weight = 0.25f * static_cast<float>(k % 11);
    // From none to three tags, by k % 4: record 7 gets the keys 7, 8 and 9.
    for (int t = 0; t < k % 4; ++t) p.value.tags.push_back({k + t});
    return eng::json::ToText(p);
}

// 300 records, with record k replaced by what edit gives for it (nothing: left out).
std::string List(const std::function<std::string(int, std::string)>& edit = {}, const std::string& sep = ",") {
    // The arrays and objects before and after the list hold {"key": as well. They must not be
    // taken for records of the list.
    std::string text = "{\"before\":[1,{\"key\":2}],\"items\":[";
    bool first = true;
    for (int k = 1; k <= 300; ++k) {
        std::string r = edit ? edit(k, Record(k)) : Record(k);
        if (r.empty()) continue;
        if (!first) text += sep;
        first = false;
        text += r;
    }
    return text + "],\"after\":{\"key\":3}}";
}

// Each text is read twice, whole and in small parts, and the two results must agree in everything
// but the number of parts. The texts put their trouble late or inside strings, where a reader that
// starts in the middle could go wrong.
TEST(JsonListParts, ReadingInPartsGivesWhatReadingFromStartToEndGives) {
    const auto at = [](int which, std::string replacement) {
        return [which, replacement](int k, std::string r) { return k == which ? replacement : r; };
    };
    struct Case {
        const char* what;
        std::string text;
        bool inParts;  // whether the text can be cut at all
    };
    const std::vector<Case> cases = {
        {"good records", List(), true},
        {"a wrong type late, and another after it",
         List([](int k, std::string r) {
             // Two bad records far apart are likely to fall into different parts. The error of 250
             // must be the one reported, even if the part with 280 is done first.
             if (k == 250) return std::string(R"({"key":250,"value":{"n":"x"}})");
             if (k == 280) return std::string(R"({"key":280,"value":{"weight":[]}})");
             return r;
         }),
         true},
        {"numbers that do not fit in three parts",
         List([](int k, std::string r) {
             // 99999999999 is more than an int holds (2147483647) and 1e300 more than a float does
             // (about 3.4e38). The field that comes first, "n", is the one reported.
             if (k == 10 || k == 150 || k == 290)
                 return R"({"key":)" + std::to_string(k) + R"(,"value":{"n":99999999999,"weight":1e300}})";
             return r;
         }),
         true},
        {"an element that is not an object", List(at(200, "7")), true},
        {"keys out of order and unknown keys",
         List(at(120, R"({"value":{"tags":[{"key":1}],"zz":{"key":[]},"n":4},"key":120})")), true},
        {"a syntax error late", List(at(260, R"({"key":260,"value":{"n":1,}})")), true},
        {"nested too deep late", List(at(270, "{\"key\":270,\"value\":{\"zz\":" + std::string(200, '[') +
                                                   std::string(200, ']') + "}}")),
         true},
        {"cut off", List().substr(0, List().size() * 19 / 20), true},
        {"a record start inside a string", List(at(90, R"({"key":90,"value":{"label":",{\"key\":"}})")), true},
        {"a record longer than several parts",
         List(at(150, R"({"key":150,"value":{"label":")" + std::string(3000, 'x') + R"("}})")), true},
        {"laid out with spaces", List({}, ",\n  "), false},
        {"keys twice late, in a record and in a pair",
         List([](int k, std::string r) {
             if (k == 240) return std::string(R"({"key":240,"value":{"n":1,"label":"a","n":2}})");
             if (k == 260) return std::string(R"({"key":260,"key":7,"value":{}})");
             return r;
         }),
         true},
        // The second list is not read at all: the shape is wrong.
        {"the list twice",
         "{\"items\":[" + Record(1) + "]," + List().substr(1), false},
        {"an empty list", R"({"items":[]})", false},
    };
    eng::WorkerPool one(0), several(5);
    const std::size_t whole = std::numeric_limits<std::size_t>::max();  // no part is ever that long
    for (const Case& c : cases) {
        const ListResult serial = ReadItems(c.text, one, whole);
        // A minimum of 64 bytes is roughly one short record, so a list of 300 can be cut many
        // times.
        const ListResult parts = ReadItems(c.text, several, 64);
        EXPECT_EQ(serial.parts, 1u) << c.what;
        // Without this check a reader that never cut would pass all the comparisons below.
        if (c.inParts) EXPECT_GT(parts.parts, 1u) << c.what;
        EXPECT_EQ(parts.read, serial.read) << c.what;
        EXPECT_EQ(parts.error, serial.error) << c.what;
        EXPECT_EQ(parts.firstBad, serial.firstBad) << c.what;
        EXPECT_EQ(parts.items, serial.items) << c.what;
        EXPECT_EQ(parts.lines, serial.lines) << c.what;
    }
    // A pool without workers reads the parts on its caller alone, to the same result.
    const ListResult alone = ReadItems(cases[1].text, one, 64);
    EXPECT_GT(alone.parts, 1u);
    EXPECT_EQ(alone.items, ReadItems(cases[1].text, one, whole).items);
    // What the serial reading gives for them, so the comparison above compares something.
    const ListResult bad = ReadItems(cases[1].text, one, whole);
    // 300 records less the two bad ones. A refused record costs just itself; the rest of the list
    // is kept.
    EXPECT_EQ(bad.items.size(), 298u);
    EXPECT_EQ(bad.firstBad, "\"n\" must be a number, but is a string");
    const ListResult numbers = ReadItems(cases[2].text, one, whole);
    EXPECT_EQ(numbers.items.size(), 297u);
    EXPECT_EQ(numbers.firstBad, "\"n\" holds 99999999999 (out of range)");
    EXPECT_TRUE(numbers.lines.empty()) << "the file's one line is its loader's";
    // The name must be one of those in the table, spelt exactly. Other lookups here go by index,
    // so a new case belongs at the end of the table.
    const auto text = [&](std::string_view what) {
        return std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.what == what; })->text;
    };
    const ListResult twice = ReadItems(text("keys twice late, in a record and in a pair"), one, whole);
    EXPECT_EQ(twice.items.size(), 298u);
    EXPECT_EQ(twice.firstBad, "\"n\" appears twice");
    // A syntax error refuses the text as a whole, unlike a record of the wrong type.
    EXPECT_EQ(ReadItems(cases[5].text, one, whole).read, eng::json::ListRead::NotJson);
    // The text has a one-record list first and the full list under the same name after it, which
    // is refused as a wrong shape rather than settled by picking one.
    const ListResult list2 = ReadItems(text("the list twice"), one, whole);
    EXPECT_EQ(list2.read, eng::json::ListRead::WrongShape);
    EXPECT_EQ(list2.error, "\"items\" appears twice");
    EXPECT_EQ(ReadItems(cases[0].text, one, whole).items.size(), 300u);
}

TEST(WorkerPool, EveryPieceRunsOnceAndTheFirstErrorComesBack) {
    eng::WorkerPool pool(3);
    // Atomic counters, since pieces run on several threads. A piece run twice shows as 2 and a
    // skipped one as 0.
    std::vector<std::atomic<int>> runs(1000);
    pool.Run(runs.size(), [&](std::size_t i) { runs[i]++; });
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i], 1) << i;

    // Loops from two threads at once, and a loop inside a piece, run whole.
    std::atomic<int> total{0};
    // Each piece starts a loop of its own on the same pool, while a second thread does the same. A
    // pool whose callers just waited for a free worker could lock up here. The total is 2 * 50 * 8
    // * 4 = 3200.
    const auto loop = [&] {
        for (int k = 0; k < 50; ++k)
            pool.Run(8, [&](std::size_t) { pool.Run(4, [&](std::size_t) { total++; }); });
    };
    std::thread other(loop);
    loop();
    // Joined before the total is read, or the other thread could still be adding to it.
    other.join();
    EXPECT_EQ(total, 2 * 50 * 8 * 4);

    // An exception that leaves a plain thread's function ends the process, so the pool has to
    // carry it over to the thread that called Run.
    EXPECT_THROW(pool.Run(16, [](std::size_t i) { if (i == 9) throw std::runtime_error("piece 9"); }),
                 std::runtime_error);
    std::atomic<int> after{0};
    pool.Run(16, [&](std::size_t) { after++; });
    EXPECT_EQ(after, 16) << "the pool still works after a piece threw";
}

}  // namespace
