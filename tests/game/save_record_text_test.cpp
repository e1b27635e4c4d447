// Save records as text: every record the game saves is written byte for byte as the document
// library prints it (keys in declaration order, compact, floats as their shortest decimal read
// as a double, non-finite as null, strings escaped only where needed), and reads back equal.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/saves/SaveWrappers.h"
#include "foundation/saves/StoreInteriorData.h"
#include "player_stock/products/Product.h"
#include "progression/licenses/LicenseData.h"
#include "store_operation/day/DayEndStatsData.h"
#include "store_operation/day/DayTimeData.h"

namespace garmora {
namespace {

using eng::json::Json;

// The document form the records were once written through: fields in declaration order, floats
// as the double of their shortest decimal, a product template by its content id.
template <class T>
Json Document(const T& v) {
    // Taken before the general case because a float handed straight to Json widens to double: 0.1f
    // would then print as 0.10000000149011612 instead of 0.1.
    if constexpr (std::is_same_v<T, float>) {
        return eng::json::FloatValue(v);
    } else if constexpr (std::is_same_v<T, const Product*> || std::is_same_v<T, Product*>) {
        // A product is written as its id and not as a nested record, and a null pointer becomes
        // null, so the pointer is tested before contentId is read.
        return v ? Json(v->contentId) : Json(nullptr);
    } else if constexpr (eng::json::IsVector<T>::value) {
        // Starting from an explicit array makes an empty vector print as [] where a default Json
        // would print null.
        Json a = Json::array();
        // The cast makes T deduce as the element type even for std::vector<bool>, whose iterator
        // can yield a proxy instead of a bool.
        for (const auto& e : v) a.push_back(Document(static_cast<const typename T::value_type&>(e)));
        return a;
    } else if constexpr (eng::json::JsonRecordType<T>) {
        Json j = Json::object();
        // Each field goes back through Document, so nested records, vectors and floats inside a
        // record follow the same rules at any depth.
        T::GmJsonEachField(v, [&](std::string_view name, const auto& field) {
            j[std::string(name)] = Document(field);
            return false;
        });
        return j;
    } else {
        return Json(v);
    }
}

// Compares whole strings, so a change of key order, spacing or number format fails as well as a
// wrong value. The ASSERT leaves only this helper when ToText throws; the calling test goes on to
// its next record.
template <class T>
void ExpectDocumentBytes(const char* what, const T& record) {
    std::string text;
    ASSERT_NO_THROW(text = eng::json::ToText(record)) << what;
    EXPECT_EQ(text, Document(record).dump()) << what;
}

// NaN never compares equal to itself, so records that hold it are checked through their text,
// where it stands as null.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();
// All of these are finite and below the largest float, because the read-back test needs each to
// survive the round trip. 123456789.f is really 123456792, as floats of that size lie 8 apart, and
// its shortest decimal is 123456790.
const float kAwkward[] = {-0.f, 1e-05f, 1e20f, 0.1f, 3.f, 19.99f, 1.f / 3.f, 1e15f, 123456789.f,
                          std::numeric_limits<float>::denorm_min(), -2.5e-7f};
// Mixes characters that JSON must escape (quote, backslash, control characters) with ones it may
// leave alone, among them 0x7f and UTF-8 sequences of two, three and four bytes.
const std::string kAwkwardText = "Bags \"R\" Us \\ back\x01\x1f\x7f\t\n caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80";

// The non-finite rotation makes this record fit for comparing text but not for reading back; a
// round trip has to replace furnitureRotation first. Rack 0 keeps its defaults while rack 1 is
// filled, so both forms are written.
FurnitureData AwkwardFurniture(int key) {
    FurnitureData d;
    d.myKey = key;
    d.furniturePrefabIndexInFurnitureManager = kMaxInt;
    d.furniturePrefabIndexInStorageManager = kMinInt;
    d.furniturePosition.x = -0.f;
    d.furniturePosition.y = 1e-05f;
    d.furniturePosition.z = 1e20f;
    d.furnitureRotation.y = kNaN;
    d.furnitureRotation.w = kInf;
    d.rackComponentsForSaving.resize(2);
    RackComponentsForSaving& r = d.rackComponentsForSaving[1];
    r.storageRackCapacity = 6;
    r.rack.instanceID = -7;
    r.numOfStoredProducts = 12;
    r.occupiedIndices = {0, kMaxInt};
    r.isRacked = {true, false};
    r.boxKeys = {};
    return d;
}

TEST(SaveRecordText, EveryRecordTheGameSavesIsWrittenAsTheDocumentPrintsIt) {
    FurnitureDataWrapper furniture;
    // The list key and the record's own myKey are given the same number, once small and once at
    // the top of the int range.
    furniture.furnitureDataList = {{1, AwkwardFurniture(1)}, {kMaxInt, AwkwardFurniture(kMaxInt)}};
    ExpectDocumentBytes("furniture", furniture);
    StorageFurnitureDataWrapper storage;
    ExpectDocumentBytes("empty storage list", storage);
    storage.furnitureDataList = {{3, AwkwardFurniture(3)}};
    ExpectDocumentBytes("storage", storage);

    DecorDataWrapper decor;
    std::vector<float> values(std::begin(kAwkward), std::end(kAwkward));
    values.push_back(std::numeric_limits<float>::max());  // written; it reads back as out of range
    // Each value also goes in negated and halved, which adds cases such as half of the smallest
    // denormal, a tie that rounds to zero.
    for (float f : values) {
        DecorData d;
        d.decorPosition = Vector3Data(eng::Vec3{f, -f, f * 0.5f});
        d.decorRotation.x = f;
        // The size is read before the insertion, so the keys run from 1 to 12: eleven awkward
        // values and the maximum.
        decor.decorDataList.emplace_back(static_cast<int>(decor.decorDataList.size()) + 1, d);
    }
    ExpectDocumentBytes("decor", decor);

    BoxDataWrapper boxes;
    BoxData box;
    box.myKey = 9;
    box.numOfItems = kMinInt;
    box.storableProductType = ProductType::belt;
    box.isBoxOpen = box.isDecorBox = true;
    box.boxPosition = Vector3Data(eng::Vec3{0.13f, 0.2f, 0.071f});
    boxes.boxesDataList = {{9, box}, {10, BoxData{}}};
    ExpectDocumentBytes("boxes", boxes);

    ProgressionObjectiveWrapper objectives;
    objectives.progressionObjectivesDataList = {{1, ProgressionObjectiveType::licenseAvailable}, {2, ProgressionObjectiveType{}}};
    ExpectDocumentBytes("objectives", objectives);

    COCDataListWrapper customers;
    customers.cocList = {COCData{2, {0, 5}, {1, 1}}, COCData{}};
    ExpectDocumentBytes("checkout customers", customers);

    DayTimeData day;
    day.SetDayTimeData(DayState{}, 23.999f, kMaxInt);
    ExpectDocumentBytes("day time", day);
    ExpectDocumentBytes("day end stats", DayEndStatsData{3, 1e20f, -0.f, 1e-05f});

    DeliveryData delivery;
    delivery.savedClockTimeString = kAwkwardText;
    delivery.deliveryTime = 0.1f;
    delivery.boughtableIndices = {kMaxInt, 0};
    // The last three entries are non-finite, so inside an array they must appear as null and keep
    // their places.
    delivery.boughtableDeliveryTimes = {kAwkward[0], kAwkward[1], kAwkward[2], kNaN, kInf, -kInf};
    delivery.isFurniture = {true, false};
    ExpectDocumentBytes("delivery", delivery);
    ExpectDocumentBytes("store interior", StoreInteriorData{{3, 1}, {}});

    Product tee;
    tee.contentId = "white \"basic\" tee";
    LicenseData licence;
    licence.myLicenseNum = 2;
    licence.products.resize(2);
    // The record keeps a plain pointer to the local tee, which has to outlive the check. The
    // quotes in its id show that an id is escaped like other text.
    licence.products[0].product = &tee;
    licence.products[0].productIdentity.Icon = kAwkwardText;
    licence.products[0].perBoxPrice = 99.99f;
    licence.products[1].userPrice = 1e-05f;
    ExpectDocumentBytes("licence", licence);
}

TEST(SaveRecordText, AwkwardValuesReadBackAsTheyWereWritten) {
    DeliveryData delivery;
    delivery.savedClockTimeString = kAwkwardText;
    delivery.boughtableDeliveryTimes.assign(std::begin(kAwkward), std::end(kAwkward));
    delivery.boughtableIndices = {kMinInt, kMaxInt};
    delivery.isDecor = {false, true};
    const std::string text = eng::json::ToText(delivery);
    DeliveryData back;
    std::string error;
    ASSERT_TRUE(eng::json::FromText(text, back, &error)) << error;
    EXPECT_EQ(back.savedClockTimeString, kAwkwardText);
    // Stops the test on a size mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(back.boughtableDeliveryTimes.size(), std::size(kAwkward));
    for (std::size_t i = 0; i < std::size(kAwkward); ++i) {
        EXPECT_EQ(back.boughtableDeliveryTimes[i], kAwkward[i]) << i;
        // -0.f equals 0.f under EXPECT_EQ, so a lost minus sign shows up only in this sign check.
        EXPECT_EQ(std::signbit(back.boughtableDeliveryTimes[i]), std::signbit(kAwkward[i])) << i;
    }
    // Writing the result again also covers the fields not compared one by one above, such as
    // isDecor.
    EXPECT_EQ(eng::json::ToText(back), text);

    FurnitureDataWrapper furniture;
    furniture.furnitureDataList = {{4, AwkwardFurniture(4)}};
    // AwkwardFurniture puts NaN and infinity here; they would be written as null and leave no
    // number to read back.
    furniture.furnitureDataList[0].furnitureDataValue.furnitureRotation = QuaternionData{};
    FurnitureDataWrapper furnitureBack;
    ASSERT_TRUE(eng::json::FromText(eng::json::ToText(furniture), furnitureBack));
    EXPECT_EQ(eng::json::ToText(furnitureBack), eng::json::ToText(furniture));
}

TEST(SaveRecordText, FloatsOfEveryMagnitudeReadBackBitForBit) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    DeliveryData d;
    while (d.boughtableDeliveryTimes.size() < 20000) {
        const std::uint32_t bits = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Random bit patterns spread over the exponents, unlike random values from a range. NaN,
        // infinities and the two largest magnitudes are dropped, and the loop draws on until 20000
        // have been kept.
        if (std::isfinite(f) && std::fabs(f) < std::numeric_limits<float>::max()) d.boughtableDeliveryTimes.push_back(f);
    }
    // Adds 61 values from about 1.5e-30 to 1.5e30, one for each power of ten.
    for (int i = -30; i <= 30; ++i) d.boughtableDeliveryTimes.push_back(std::pow(10.f, static_cast<float>(i)) * 1.5f);
    DeliveryData back;
    ASSERT_TRUE(eng::json::FromText(eng::json::ToText(d), back));
    ASSERT_EQ(back.boughtableDeliveryTimes.size(), d.boughtableDeliveryTimes.size());
    // Bits are compared so that the sign of zero counts too, and ASSERT ends the loop at the first
    // difference instead of reporting thousands.
    for (std::size_t i = 0; i < d.boughtableDeliveryTimes.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.boughtableDeliveryTimes[i]),
                  std::bit_cast<std::uint32_t>(d.boughtableDeliveryTimes[i]))
            << d.boughtableDeliveryTimes[i];
}

TEST(SaveRecordText, AStringThatIsNotUtf8IsRefusedNotWritten) {
    // In order: a byte that UTF-8 never uses, a two-byte sequence cut short, an overlong form of
    // the slash, an encoded surrogate, and a code point just above U+10FFFF.
    for (const char* bad : {"\xff", "caf\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
        DeliveryData d;
        d.savedClockTimeString = bad;
        EXPECT_THROW(eng::json::ToText(d), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace garmora
