// The preference store, the data folder's crash-safe writes and JSON records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/DataFolderLock.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/TextFile.h"
#include "support/FolderBytes.h"
#include "support/RawStore.h"
#include "support/TempDir.h"

namespace {

// The inner scope destroys the first Preferences before the file is opened again, so the values
// checked below come from disk and not from memory. The Save marks the cut: currentDay reads 4
// although 5 was set after it, and "unsaved" is missing. Closing a store must therefore not commit
// changes that no Save handed off.
TEST(PreferencesStore, SavedValuesSurviveReopeningUnsavedOnesDoNot) {
    testsupport::TempDir dir;
    auto file = dir.path() / "prefs.sqlite";
    {
        eng::Preferences p(file);
        p.SetInt("currentDay", 4);
        p.SetFloat("playerCash", 1234.56f);
        // The quotes and the semicolon would end a text literal in SQL. The name comes back
        // unchanged only if the value reaches SQLite as data and not as part of a statement.
        p.SetString("StoreName", "Bob's 'Best' \"Store\"; DROP TABLE prefs;");
        ASSERT_TRUE(p.Save());
        p.SetInt("unsaved", 1);
        p.SetInt("currentDay", 5);
    }
    eng::Preferences p(file);
    EXPECT_EQ(p.GetInt("currentDay"), 4);
    EXPECT_EQ(p.GetFloat("playerCash"), 1234.56f);
    EXPECT_EQ(p.GetString("StoreName"), "Bob's 'Best' \"Store\"; DROP TABLE prefs;");
    EXPECT_FALSE(p.HasKey("unsaved"));
}

// A store dropped as in a crash: what was not committed is lost, and nothing commits later.
TEST(PreferencesStore, AnAbandonedStoreCommitsNothingMore) {
    testsupport::TempDir dir;
    auto file = dir.path() / "prefs.sqlite";
    {
        eng::Preferences p(file);
        p.SetInt("currentDay", 4);
        ASSERT_TRUE(p.Save());
        p.SetInt("currentDay", 5);
        // At this point 4 is saved and 5 is merely set. The object still takes calls after
        // Abandon, but neither the SetInt and Save below nor the end of the scope may add anything
        // to the file.
        p.Abandon();
        p.SetInt("later", 1);
        p.Save();
    }
    eng::Preferences p(file);
    EXPECT_EQ(p.GetInt("currentDay"), 4);
    EXPECT_FALSE(p.HasKey("later"));
}

TEST(PreferencesStore, TypesDefaultsAndDeletion) {
    testsupport::TempDir dir;
    eng::Preferences p(dir.path() / "prefs.sqlite");
    // 3.f has an exact integer value and is still not converted: a key keeps the type it was set
    // with, so GetInt answers with the caller's default of -1.
    p.SetFloat("energy", 3.f);
    EXPECT_EQ(p.GetInt("energy", -1), -1) << "a key read with another type gives the default";
    EXPECT_EQ(p.GetString("missing", "x"), "x");
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.DeleteKey("a");
    EXPECT_FALSE(p.HasKey("a"));
    ASSERT_TRUE(p.Save());
    // "energy" and "b" went out with the first Save, so this clear has to remove stored rows as
    // well as the values in memory.
    p.DeleteAll();
    ASSERT_TRUE(p.Save());
    eng::Preferences again(dir.path() / "prefs.sqlite");
    EXPECT_TRUE(again.values().empty());
}

// A file that SQLite cannot read must not stop the start. The constructor moves it into a folder
// of its own and begins an empty store at the same path, which then has to work like any other: it
// takes a value, saves it and gives it back when reopened.
TEST(PreferencesStore, CorruptDatabaseIsMovedAsideNotFatal) {
    testsupport::TempDir dir;
    auto file = dir.path() / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just bytes that happen to be here";
    }
    eng::Log::ClearCaptured();
    eng::Preferences p(file);
    EXPECT_FALSE(p.HasKey("anything"));
    p.SetInt("fresh", 1);
    EXPECT_TRUE(p.Save());
    bool logged = false;
    for (auto& l : eng::Log::Captured()) logged |= l.level == eng::LogLevel::Error && l.text.find("moved aside") != std::string::npos;
    EXPECT_TRUE(logged);
    int aside = 0;
    // The old file keeps its name inside a folder whose name begins with "corrupt-". An entry
    // counts as 1 only if both hold, so the sum is the number of stores put aside.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        aside += e.path().filename().string().find("corrupt-") == 0 && std::filesystem::exists(e.path() / "prefs.sqlite");
    EXPECT_EQ(aside, 1) << "the unreadable file is kept for inspection";
    EXPECT_EQ(p.start(), eng::Preferences::Start::MovedAside);
    // Save only hands the change to the writer. Without this wait the second Preferences could
    // open the file before the commit and miss "fresh".
    ASSERT_TRUE(p.Flush());
    eng::Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

// The new text is longer than the old one, so a write made straight into the file would leave a
// mix or a cut-off text behind. The forced failure is used up by the write it hits: the last Write
// succeeds with no reset in between. The data folder is a subfolder that does not exist yet, so
// the first Write also depends on it being created.
TEST(DataFolderFiles, AFailedWriteLeavesTheOldFileWhole) {
    testsupport::TempDir dir;
    eng::DataFolder data(dir.path() / "nested");
    ASSERT_TRUE(data.Write("DeliveryData.json", "{\"old\":true}"));
    data.FailNextWriteAfter(5);
    EXPECT_FALSE(data.Write("DeliveryData.json", "{\"new\":\"a much longer text that fails half-way\"}"));
    EXPECT_FALSE(data.lastError().empty());
    EXPECT_EQ(data.Read("DeliveryData.json"), "{\"old\":true}");
    EXPECT_EQ(data.List(), std::vector<std::string>{"DeliveryData.json"}) << "no temporary file is left behind";
    ASSERT_TRUE(data.Write("DeliveryData.json", "{}"));
    EXPECT_EQ(data.Read("DeliveryData.json"), "{}");
}

// A save read in pieces on the worker pool has exactly the bytes of a read from start to end:
// around the piece length, past the size limit, and for what is not a regular file.
TEST(DataFolderFiles, AFileReadInPiecesHasTheBytesOfAReadFromStartToEnd) {
    testsupport::TempDir dir;
    eng::WorkerPool pool(3);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Varied bytes
    // make a swapped or shifted piece visible, which a file of one repeated character would hide.
    std::mt19937 rng(5);
    const std::size_t piece = eng::kFilePieceBytes;
    struct Case {
        std::size_t size, maxBytes;
    };
    // The sizes put the end of the file one byte before, on and one byte after a piece boundary. 5
    // * piece + 17 needs six pieces with a short last one; with the limit 3 * piece + 5 the read
    // has to stop 5 bytes into the fourth. A file exactly as long as its limit is read whole, and
    // an empty file gives an empty text, not a missing one.
    for (const Case c : {Case{0, 100}, Case{1, 100}, Case{piece - 1, 1u << 30}, Case{piece, 1u << 30},
                         Case{piece + 1, 1u << 30}, Case{5 * piece + 17, 1u << 30}, Case{5 * piece + 17, 3 * piece + 5},
                         Case{2 * piece, 2 * piece}}) {
        std::string bytes(c.size, '\0');
        for (char& b : bytes) b = static_cast<char>(rng());
        const auto file = dir.path() / "Piece.json";
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before it is read. Truncating matters because the cases share one file name and
        // a later one can be shorter, as 2 * piece is after 5 * piece + 17.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const std::optional<eng::FileText> read = eng::ReadTextFileInPieces(file, c.maxBytes, pool);
        ASSERT_TRUE(read) << c.size;
        EXPECT_EQ(read->view(), eng::ReadTextFile(file, c.maxBytes)) << c.size << " " << c.maxBytes;
        EXPECT_EQ(read->size, std::min(c.size, c.maxBytes));
    }
    EXPECT_FALSE(eng::ReadTextFileInPieces(dir.path() / "Missing.json", 100, pool));
    // What opening a folder as a file gives depends on the platform, so no fixed result is
    // expected here, just the same one from both readers.
    const std::optional<std::string> whole = eng::ReadTextFile(dir.path(), 100);
    const std::optional<eng::FileText> inPieces = eng::ReadTextFileInPieces(dir.path(), 100, pool);
    ASSERT_EQ(inPieces.has_value(), whole.has_value()) << "a folder reads as it does from start to end";
    if (whole) EXPECT_EQ(inPieces->view(), *whole);
    eng::DataFolder data(dir.path());
    ASSERT_TRUE(data.Write("FurnitureSaveData.json", std::string(3 * piece, 'x')));
    EXPECT_EQ(data.ReadInPieces("FurnitureSaveData.json")->view(), *data.Read("FurnitureSaveData.json"));
    EXPECT_FALSE(data.ReadInPieces("../FurnitureSaveData.json"));
}

// A name has to be a plain file name. Steps to the parent and absolute paths are refused, and so
// is "a/b.json", although it would stay below the folder. Write, Exists and Read are tried one by
// one because each takes a name from its caller.
TEST(DataFolderFiles, NamesThatLeaveTheFolderAreRefused) {
    testsupport::TempDir dir;
    eng::DataFolder data(dir.path());
    for (const char* bad : {"../escape.json", "/etc/passwd", "a/b.json", "..", ""}) {
        EXPECT_FALSE(data.Write(bad, "x")) << bad;
        EXPECT_FALSE(data.Exists(bad)) << bad;
        EXPECT_FALSE(data.Read(bad)) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.json"));
    EXPECT_TRUE(data.Write("LicensesData_3.json", "[]"));
    EXPECT_TRUE(data.Delete("LicensesData_3.json"));
    EXPECT_FALSE(data.Exists("LicensesData_3.json"));
}

// The values leave a gap: shoes is third in the list but has the value 3, not 2. Text that held
// the position instead of the value would show up as a wrong number.
enum class Kind { none = 0, clothes = 1, shoes = 3 };

// A list element read from text starts as a new Slot, so these initial values fill whatever its
// object leaves out: {"kind":1} gives amount 0, and {"amount":4} gives Kind::none.
struct Slot {
    Kind kind = Kind::none;
    float amount = 0;
    GM_JSON_RECORD(Slot, kind, amount)
};

// "ctor" and 7 are neither empty nor zero, so a test can tell a field the reader left alone from
// one it cleared or reset.
struct Record {
    std::string name = "ctor";
    int count = 7;
    float price = 0.1f;
    bool open = false;
    std::vector<Slot> slots;
    std::vector<float> marks;
    GM_JSON_RECORD(Record, name, count, price, open, slots, marks)
};

TEST(JsonRecords, CompactDeclarationOrderEnumsAsIntegersShortFloats) {
    Record r;
    r.slots = {{Kind::shoes, 2.5f}};
    r.marks = {0.3f};
    EXPECT_EQ(eng::json::ToText(r),
              R"({"name":"ctor","count":7,"price":0.1,"open":false,"slots":[{"kind":3,"amount":2.5}],"marks":[0.3]})");
}

TEST(JsonRecords, ReadingOverAConstructedRecordKeepsAbsentFields) {
    struct Case {
        const char* text;
        bool ok;
        std::string name;
        int count;
    };
    // A null counts as absent and leaves the field as it was built, and an unknown key is skipped.
    // Empty text, a top-level array and a string where a number belongs are refused, with a reason
    // in err and with name and count still at "ctor" and 7.
    for (const Case& c : {Case{R"({"count":3})", true, "ctor", 3}, Case{R"({"name":"x","extra":1})", true, "x", 7},
                          Case{R"({"name":null})", true, "ctor", 7}, Case{"", false, "ctor", 7},
                          Case{"[1,2]", false, "ctor", 7}, Case{R"({"count":"three"})", false, "ctor", 7}}) {
        Record r;
        std::string err;
        EXPECT_EQ(eng::json::FromText(c.text, r, &err), c.ok) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(err.empty(), c.ok) << c.text;
    }
    Record r;
    ASSERT_TRUE(eng::json::FromText(R"({"slots":[{"kind":1},{"amount":4}]})", r));
    ASSERT_EQ(r.slots.size(), 2u);
    EXPECT_EQ(r.slots[0].kind, Kind::clothes);
    EXPECT_EQ(r.slots[0].amount, 0.f);
    EXPECT_EQ(r.slots[1].kind, Kind::none);
    EXPECT_EQ(r.slots[1].amount, 4.f);
}

// The reader walks the text straight into the record: keys in any order, anything unknown
// skipped, the syntax as strict as a document parse, and wrong types told from numbers that do
// not fit (those keep the field's value with a log line, the record still reads).
TEST(JsonRecords, ReadingRulesForSyntaxTypesAndRanges) {
    struct Case {
        std::string text;
        const char* error;  // empty: reads; else a part of the message
        // These two defaults are the values a new Record has. Rows with an error stop before the
        // fields are compared, so they need not give them.
        int count = 7;
        std::string name = "ctor";
    };
    const std::vector<Case> cases = {
        {R"({"marks":[1],"open":true,"count":3,"name":"x"})", "", 3, "x"},
        {R"({ "name" : "x" , "count" : 3 , "marks" : [ ] , "slots" :[] })", "", 3, "x"},
        {R"({"name":"x","co\u0075nt":3})", "", 3, "x"},
        {R"({"name":"x","count" :3})", "", 3, "x"},
        {" \n{ \"count\" : 3 }\t\r\n", "", 3, "ctor"},
        {"\xEF\xBB\xBF{\"count\":3}", "", 3, "ctor"},
        {R"({"zzz":{"a":[1,{"b":null},"\"}"],"c":-1.5e-3},"count":3})", "", 3, "ctor"},
        {R"({"name":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/"})", "", 7, "caf\xc3\xa9 \xf0\x9f\x98\x80 \"q\" \\ /"},
        {R"({"count":2.9})", "", 2, "ctor"},
        {R"({"count":-0})", "", 0, "ctor"},
        {R"({"count":true})", "", 1, "ctor"},
        {R"({"count":99999999999,"name":"kept"})", "\"count\" holds 99999999999 (out of range)"},
        {R"({"count":-2147483649})", "\"count\" holds -2147483649 (out of range)"},
        {R"({"count":1e300})", "\"count\" holds 1e+300 (out of range)"},
        {R"({"marks":[1,null],"count":4})", "\"marks\" holds null (out of range)"},
        {R"({"count":1,"count":2})", "\"count\" appears twice"},
        {R"({"name":"a","count":1,"name":"b"})", "\"name\" appears twice"},
        {R"({"count":1,"co\u0075nt":2})", "\"count\" appears twice"},
        {R"({"zz":1,"count":1,"zz":2})", "\"zz\" appears twice"},
        {R"({"slots":[{"amount":1,"kind":0,"amount":2}]})", "\"amount\" appears twice"},
        {R"({"count":99999999999,"count":1,"name":5})", "\"count\" holds 99999999999"},
        {R"({"slots":[5,null,{"amount":2}],"count":5})", "", 5, "ctor"},
        {R"({"count":3} x)", "syntax error"},
        {R"({"count":3,"name":"ab)", "syntax error"},
        {R"({"count":3,})", "syntax error"},
        {R"({"count":01})", "syntax error"},
        {R"({"count":1.})", "syntax error"},
        {R"({"count":1e400})", "number overflow parsing '1e400'"},
        {R"({"count":tru})", "syntax error"},
        {R"({"name":"\ud800"})", "syntax error"},
        {R"({"name":"\x"})", "syntax error"},
        {"{\"name\":\"tab\there\"}", "syntax error"},
        {"{\"name\":\"\xff\"}", "syntax error"},
        {"{\"name\":\"\xc0\xaf\"}", "syntax error"},
        {R"({"open":1})", "\"open\" must be a boolean, but is a number"},
        {R"({"slots":[{"kind":true}]})", "\"kind\" must be a number, but is a boolean"},
        {R"({"marks":[1,"x"]})", "\"marks\" must be a number, but is a string"},
        {R"({"slots":{}})", "\"slots\" must be an array, but is an object"},
        {R"({"name":5})", "\"name\" must be a string, but is a number"},
        {"[]", "not a JSON object"},
        {"{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}", "values are nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        Record r;
        std::string err;
        const bool ok = eng::json::FromText(c.text, r, &err);
        EXPECT_EQ(ok, !*c.error) << c.text << ": " << err;
        // The expected error may be any part of the message. For rows that read it is empty, and
        // finding an empty string succeeds at position 0, so this check then says nothing and the
        // one above carries the result.
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << ": " << err;
        EXPECT_LT(err.size(), 300u) << err;
        if (*c.error) continue;  // a refused text may leave the record partly read
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
    }
    // The reads below go over the same record, so their order matters. The first leaves marks at
    // {0.5}. The second is refused at null after the 1 was already read, and marks must still be
    // {0.5}: a list is taken whole or not at all. The last one shows that an empty list, unlike an
    // absent key, does clear the field.
    Record r;
    ASSERT_TRUE(eng::json::FromText(R"({"marks":[0.5],"slots":[5,null,{"amount":2}]})", r));
    ASSERT_EQ(r.slots.size(), 3u) << "elements that are not objects read as new records";
    EXPECT_EQ(r.slots[2].amount, 2.f);
    ASSERT_FALSE(eng::json::FromText(R"({"marks":[1,null]})", r));
    EXPECT_EQ(r.marks, std::vector<float>{0.5f}) << "a list with a value that does not fit is not taken";
    ASSERT_TRUE(eng::json::FromText(R"({"marks":[],"slots":[]})", r));
    EXPECT_TRUE(r.marks.empty()) << "an empty list read over a record empties its field";
    EXPECT_TRUE(r.slots.empty());
}

// The first text holds three numbers that do not fit, and err names the one that comes first. In
// the second, 2 fits and 1e39 does not: the largest float is about 3.4e38, though a double would
// hold it. err is reused, so the new message has to replace the old one.
TEST(JsonRecords, ANumberThatDoesNotFitRefusesTheRecordWithItsKeyAndNoLine) {
    eng::Log::ClearCaptured();
    Record r;
    std::string err;
    ASSERT_FALSE(eng::json::FromText(R"({"count":99999999999,"price":1e300,"marks":[2,1e39]})", r, &err));
    EXPECT_EQ(err, "\"count\" holds 99999999999 (out of range)") << "the first fault is the reason";
    ASSERT_FALSE(eng::json::FromText(R"({"marks":[2,1e39]})", r, &err));
    EXPECT_EQ(err, "\"marks\" holds 1e+39 (out of range)");
    EXPECT_TRUE(eng::Log::Captured().empty()) << "the file's one line is its loader's";
}

// 1/3 has no finite decimal form, so the text must carry enough digits to lead back to the same
// float; the comparison is exact, with no tolerance. The quotes in the name have to be escaped on
// the way out and restored on the way in.
TEST(JsonRecords, RoundTripKeepsEveryValue) {
    Record r;
    r.name = "Bags \"R\" Us \u00e9";
    r.count = -2;
    r.price = 19.99f;
    r.open = true;
    r.slots = {{Kind::clothes, 1.f / 3.f}};
    Record back;
    ASSERT_TRUE(eng::json::FromText(eng::json::ToText(r), back));
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.price, r.price);
    EXPECT_EQ(back.slots[0].amount, r.slots[0].amount);
    EXPECT_TRUE(back.open);
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// Short waits let the tests that hold a lock see the failure soon. The test of a failing commit
// derives its own times from playLockWait, so a change here moves them along.
eng::Preferences::Options QuickLocks() {
    eng::Preferences::Options o;
    o.lockWait = 200ms;
    o.playLockWait = 50ms;
    return o;
}

// Used to show that a refused start left the store's file the same to the byte. Binary mode keeps
// the platform from translating line ends.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second connection with BEGIN EXCLUSIVE plays the other process, since SQLite locks connections
// against each other within one process too. The constructor has to throw and not take the locked
// file for a corrupt one, which would put a good store aside and start an empty one.
TEST(PreferencesStore, AStoreLockedByAnotherProcessStopsTheStartAndIsNotTouched) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        eng::Preferences p(file);
        p.SetFloat("playerCash", 777.f);
        ASSERT_TRUE(p.Save());
    }
    // Read after the scope has closed the first store, so no writer of its own can still change
    // the file between the two snapshots.
    const std::string before = Bytes(file);
    testsupport::RawStore other(file);
    other.Exec("BEGIN EXCLUSIVE");
    try {
        eng::Preferences p(file, QuickLocks());
        ADD_FAILURE() << "opened a locked store";
    } catch (const eng::PreferencesUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + " is locked by another process"), std::string::npos)
            << e.what();
    }
    other.Exec("ROLLBACK");
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(eng::Preferences(file).GetFloat("playerCash"), 777.f) << "nothing was moved aside";
}

// A store another process holds fails its commits on the writer, which waits for the lock; the
// failure is reported once, on the owner's thread when it looks (as the frame does), and the
// changes go again with the next save.
TEST(PreferencesStore, ACommitThatFailsIsReportedOnceAndItsChangesStayPending) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    // SaveHealth and the captured log are shared by the tests of this process. Both are cleared
    // first, and SaveHealth again at the end, so the failure forced here does not show up in
    // another test.
    eng::SaveHealth::Reset();
    eng::Log::ClearCaptured();
    eng::Preferences p(file, QuickLocks());
    testsupport::RawStore other(file);
    other.Exec("BEGIN EXCLUSIVE");
    p.SetInt("currentDay", 3);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(p.Save()) << "handed off: the writer has not tried yet";
    EXPECT_LT(std::chrono::steady_clock::now() - t0, QuickLocks().playLockWait) << "the save waited for the lock";
    // Four times 50 ms is well past the 50 ms the writer waits for the lock, so its commit has
    // failed by now. The checks that follow then prove that the failure stays with the writer
    // until PollWriter brings it over to this thread.
    std::this_thread::sleep_for(4 * QuickLocks().playLockWait);  // the writer has given up by now
    EXPECT_FALSE(eng::SaveHealth::Failed()) << "reported before the owner looked";
    EXPECT_TRUE(p.saveError().empty());
    p.PollWriter();
    EXPECT_TRUE(eng::SaveHealth::Failed());
    EXPECT_NE(p.saveError().find("database is locked"), std::string::npos) << p.saveError();
    // Three more rounds set 4, 5 and 6 while the store stays locked. They fail without adding a
    // log line, and each value replaces the one still pending, which is why the row read at the
    // end holds 6.
    for (int i = 0; i < 3; ++i) {
        p.SetInt("currentDay", 4 + i);
        EXPECT_FALSE(p.Save()) << "the last commit failed";
        EXPECT_FALSE(p.Flush());
        p.PollWriter();
    }
    int lines = 0;
    for (auto& l : eng::Log::Captured()) lines += l.text.find("preferences: cannot save") != std::string::npos;
    EXPECT_EQ(lines, 1) << "reported once";
    other.Exec("ROLLBACK");
    // This result is not checked because Save answers for the last finished commit, which failed.
    // Flush waits for the new attempt and tells how that one went.
    p.Save();
    EXPECT_TRUE(p.Flush()) << "the pending change is written once the store can be written";
    EXPECT_TRUE(p.saveError().empty()) << p.saveError();
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'currentDay'"), "6");
    eng::SaveHealth::Reset();
}

// Transactions nest, and the end of the inner one must not commit. Save and Flush report success
// inside the outer one although the table still has 0 rows; both keys arrive together when the
// outer one ends, so a stop in between cannot leave the cash changed without the amount spent.
TEST(PreferencesStore, ATransactionCommitsItsSavesTogetherAtItsEnd) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    eng::Preferences p(file);
    // A connection of its own sees just what has been committed, not what p holds in memory.
    // SQLite keeps the journal mode in the database file, so this reader can also check the mode
    // that the store has set.
    testsupport::RawStore reader(file);
    {
        eng::Preferences::Transaction outer(p);
        p.SetFloat("playerCash", 400.f);
        EXPECT_TRUE(p.Save());
        {
            eng::Preferences::Transaction inner(p);
            p.SetFloat("levelCashSpent", 100.f);
            p.Save();
        }
        ASSERT_TRUE(p.Flush());
        EXPECT_EQ(reader.Text("SELECT count(*) FROM prefs"), "0") << "nothing committed before the end";
    }
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(reader.Text("SELECT count(*) FROM prefs"), "2");
    EXPECT_EQ(reader.Text("PRAGMA journal_mode"), "wal");
}

TEST(PreferencesStore, NumbersThatDoNotFitTheirTypeAreNotLoaded) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        testsupport::RawStore raw(file);
        raw.Exec(testsupport::RawStore::kSchema);
        // Kept in 32 bits, 99999999999 would become 99999999999 - 23 * 4294967296 = 1215752191, a
        // believable but wrong amount. 9.9e300 fits SQLite's double but not a float, and NULL is
        // what SQLite stores for a NaN. The last two rows are sound and have to load beside the
        // refused ones.
        raw.Exec("INSERT INTO prefs VALUES ('big', 0, 99999999999), ('huge', 1, 9.9e300), ('nan', 1, NULL),"
                 " ('ok', 0, -7), ('f', 1, 0.5)");
    }
    eng::Preferences p(file);
    EXPECT_FALSE(p.HasKey("big")) << "not wrapped to 1215752191";
    EXPECT_FALSE(p.HasKey("huge"));
    EXPECT_FALSE(p.HasKey("nan"));
    EXPECT_EQ(p.GetInt("ok"), -7);
    EXPECT_EQ(p.GetFloat("f"), 0.5f);
    EXPECT_EQ(p.refusedKeys(), (std::vector<std::string>{"big", "huge", "nan"}));
    p.SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.GetFloat("f"), 0.5f) << "an infinite value is refused";
}

// Every key of a store as another process reads it, each value as text.
std::map<std::string, std::string> StoredRows(const std::filesystem::path& file) {
    // Opens a second store on the file, which works while another one is still in memory, as the
    // callers below rely on. Values are compared as printed text, so the number 8 and the string
    // "8" look alike here.
    std::map<std::string, std::string> rows;
    eng::Preferences reopened(file);
    for (const auto& [key, value] : reopened.values())
        rows[key] = std::visit([](const auto& v) {
            std::ostringstream out;
            out << v;
            return out.str();
        }, value);
    return rows;
}

// Sets, deletes and clears of the same keys handed off faster than the writer commits them (so
// queued hand-offs are taken together) reach the disk as they were made: what a flush leaves and
// what the store holds after it is dropped are exactly the saved values, never an older one.
TEST(PreferencesStore, InterleavedSetsAndDeletesKeepTheirOrderAcrossHandOffs) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    // Declared outside the scope because it is compared again after the store is gone. "memory"
    // follows each call made on p, and "saved" is the copy of it taken at the last Save.
    std::map<std::string, std::string> saved;
    {
        eng::Preferences p(file);
        std::map<std::string, std::string> memory;
        std::mt19937 rng(41);
        for (int step = 0; step < 3000; ++step) {
            // Twelve keys over 3000 steps make sets and deletes hit the same key again and again,
            // so a wrong order shows. Of ten draws about one deletes, one sets a string and seven
            // set a number; a clear comes about once in 200 steps, rare enough for the store to
            // fill up in between.
            const std::string key = "k" + std::to_string(rng() % 12);
            switch (rng() % 10) {
                case 0: p.DeleteKey(key); memory.erase(key); break;
                case 1:
                    if (rng() % 20 == 0) {
                        p.DeleteAll();
                        memory.clear();
                    }
                    break;
                case 2: p.SetString(key, "s" + std::to_string(step)); memory[key] = "s" + std::to_string(step); break;
                default: p.SetInt(key, step); memory[key] = std::to_string(step); break;
            }
            if (rng() % 3 == 0) {
                ASSERT_TRUE(p.Save());
                saved = memory;
            }
            if (step == 1500) {
                // The flush waits for what was handed off before the file is read. The rows must
                // match "saved" and not "memory", which may already be ahead of it by a few steps.
                ASSERT_TRUE(p.Flush());
                EXPECT_EQ(StoredRows(file), saved) << "after a flush, mid-way";
            }
        }
        // Two orders that a commit in key order would undo: a delete after a set, a set after a clear.
        p.SetInt("k0", 7);
        ASSERT_TRUE(p.Save());
        p.DeleteKey("k0");
        ASSERT_TRUE(p.Save());
        p.DeleteAll();
        p.SetInt("k1", 8);
        ASSERT_TRUE(p.Save());
        // The clear removes whatever the random steps left behind, so k1 alone remains. k0 would
        // return if its set were committed after its delete, and k1 would vanish if the clear were
        // committed after its set.
        saved = {{"k1", "8"}};
        p.SetInt("unsaved", 1);
    }
    EXPECT_EQ(StoredRows(file), saved) << "the store's end commits what was handed off, nothing else";
}

// The harness's kill: what a save handed off just before is on disk however busy the writer was,
// what was set after it or saved inside an open transaction is not, and nothing commits later.
TEST(PreferencesStore, AKillRightAfterASaveKeepsTheSavedValuesAndDropsTheUnsaved) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    eng::Preferences p(file);
    // 200 saves in a row leave the writer work to catch up on when Abandon comes. The last one
    // stores 199, the value expected below; the 999 set later belongs to no save.
    for (int i = 0; i < 200; ++i) {
        p.SetInt("currentDay", i);
        p.Save();
    }
    p.SetFloat("playerCash", 250.5f);
    p.DeleteKey("missing");
    ASSERT_TRUE(p.Save());
    p.SetInt("currentDay", 999);
    p.SetInt("unsaved", 1);
    {
        eng::Preferences::Transaction open(p);
        p.SetInt("inTransaction", 1);
        p.Save();
        // Abandon is called with the transaction still open, so the transaction ends on a store
        // already given up. Its end would normally commit the save made inside it and must not do
        // so here.
        p.Abandon();
    }
    EXPECT_EQ(StoredRows(file), (std::map<std::string, std::string>{{"currentDay", "199"}, {"playerCash", "250.5"}}))
        << "read while the killed store is still in memory";
    p.SetInt("later", 1);
    // Both calls succeed although nothing is written: an abandoned store takes them quietly and
    // does not report a failed save.
    EXPECT_TRUE(p.Save());
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(StoredRows(file).count("later"), 0u);
}

// A store closed right after its saves (the app's end, a restart) first commits them all.
TEST(PreferencesStore, TheStoresEndCommitsEverySaveHandedOff) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    std::map<std::string, std::string> expected;
    {
        eng::Preferences p(file);
        // There is no Flush, so the end of the scope is the one thing that waits for the writer.
        // The 500 saves share 50 keys, and the last ten per cent decide the result: key0 ends at
        // 450 and key49 at 499.
        for (int i = 0; i < 500; ++i) {
            p.SetInt("key" + std::to_string(i % 50), i);
            p.Save();
            expected["key" + std::to_string(i % 50)] = std::to_string(i);
        }
    }
    EXPECT_EQ(StoredRows(file), expected);
}

TEST(DataFolderFiles, BackgroundWritesLandInOrderAndEveryReadWaitsForThem) {
    testsupport::TempDir dir;
    eng::DataFolder data(dir.path());
    for (int i = 0; i < 50; ++i) data.WriteInBackground("DeliveryData.json", "{\"n\":" + std::to_string(i) + "}");
    // Nothing is flushed first: Read itself waits for the queued writes and so returns the last of
    // the 50 texts.
    EXPECT_EQ(data.Read("DeliveryData.json"), "{\"n\":49}");
    std::string reported;
    data.FailNextWriteAfter(3);
    // The callback writes to a local variable, which therefore has to outlive the write. Flush
    // waits for the write and returns false for it, and by then the callback has delivered the
    // reason.
    data.WriteInBackground("DayTimeData.json", "{\"dayState\":1}", [&](const std::string& e) { reported = e; });
    EXPECT_FALSE(data.Flush());
    EXPECT_EQ(reported, "write failed: no space left on device");
    EXPECT_FALSE(data.Exists("DayTimeData.json"));
}

TEST(DataFolderFiles, TemporariesOfKilledWritesAreRemovedAndStoreSideFilesNotListed) {
    testsupport::TempDir dir;
    for (const char* n : {".BoxesSaveData.json.tmp-a1B2c3", ".DeliveryData.json.tmp-zzzzzz", "prefs.sqlite-wal",
                          "prefs.sqlite-shm", "DeliveryData.json"})
        std::ofstream(dir.path() / n) << "x";
    eng::DataFolder data(dir.path());
    // Two files match the temporary pattern: a dot, the target's name, ".tmp-" and a suffix. The
    // -wal file has to stay because SQLite may hold committed changes there that are not in the
    // main file yet.
    EXPECT_EQ(data.RemoveStaleTemporaries(), 2);
    EXPECT_EQ(data.List(), (std::vector<std::string>{"DeliveryData.json"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite-wal")) << "the store's own files stay";
}

TEST(DataFolderLock, ASecondLockOnAFolderInUseIsRefusedAndTouchesNothing) {
    testsupport::TempDir dir;
    const auto folder = dir.path() / "new" / "garmora";
    // Held in an optional so that the lock can be released early by reset. Neither "new" nor
    // "garmora" exists yet, so taking the lock has to create both folders.
    std::optional<eng::DataFolderLock> first(std::in_place, folder);
    ASSERT_EQ(first->state(), eng::DataFolderLock::State::Held) << first->message();
    std::ofstream(folder / "DeliveryData.json") << "{}";
    const auto before = testsupport::FolderBytes(folder);
    // The lock file holds the owner's process id, which the refused lock quotes in its message.
    // Both locks belong to this process here, so the id is its own, and a refusal must leave the
    // file as it is or that id would be lost.
    EXPECT_EQ(before.at("garmora.lock"), std::to_string(::getpid()) + "\n");

    {
        eng::DataFolderLock second(folder);
        EXPECT_EQ(second.state(), eng::DataFolderLock::State::InUse);
        EXPECT_EQ(second.message(), "the data folder " + folder.string() + " is in use by another game (process " +
                                        std::to_string(::getpid()) + ")");
    }
    EXPECT_EQ(testsupport::FolderBytes(folder), before);
    EXPECT_EQ(eng::DataFolder(folder).List(), std::vector<std::string>{"DeliveryData.json"}) << "the lock is no save";

    // Released with its holder; the file it leaves behind locks nobody out.
    first.reset();
    eng::DataFolderLock again(folder);
    EXPECT_EQ(again.state(), eng::DataFolderLock::State::Held);
}

// A group write replaces its files as one: a failure in any of them keeps every old file, and a
// crash after the commit list was in place is finished by the next start, one before it undone.
TEST(DataFolderFiles, AGroupWriteReplacesItsFilesTogetherOrNotAtAll) {
    testsupport::TempDir dir;
    // A group file brings a function that makes its text, not the text itself. The function holds
    // its own copy, so it stays valid when a background write calls it after this helper has
    // returned.
    auto file = [](std::string name, std::string text) {
        return eng::DataFolder::GroupFile{std::move(name), [text] { return text; }};
    };
    {
        eng::DataFolder data(dir.path());
        ASSERT_TRUE(data.WriteGroup({file("BoxesSaveData.json", "B1"), file("FurnitureSaveData.json", "F1")}));
        EXPECT_EQ(data.List(), (std::vector<std::string>{"BoxesSaveData.json", "FurnitureSaveData.json"}))
            << "no commit list or temporary file is left";
        // With 1 the failure lands on the second file, as the name in the error shows. The first
        // one was already written to its temporary by then, and since no rename has happened its
        // old text B1 is still in place.
        data.FailNextWriteAfter(1);
        EXPECT_FALSE(data.WriteGroup({file("BoxesSaveData.json", "B2"), file("FurnitureSaveData.json", "F2")}));
        EXPECT_EQ(data.lastError(), "FurnitureSaveData.json: write failed: no space left on device");
        EXPECT_EQ(data.Read("BoxesSaveData.json"), "B1") << "the file written before the failure stays old";
        std::string reported;
        data.WriteGroupInBackground({file("BoxesSaveData.json", "B3"), file("FurnitureSaveData.json", "F3")},
                                    [&](const std::string& e) { reported = e; });
        EXPECT_TRUE(data.Flush());
        EXPECT_EQ(data.Read("BoxesSaveData.json"), "B3");
        EXPECT_EQ(data.Read("FurnitureSaveData.json"), "F3");
        EXPECT_EQ(reported, "");
    }
    // Killed after the commit list: both renames are finished at the next start.
    std::ofstream(dir.path() / ".BoxesSaveData.json.tmp-aaaaaa") << "B4";
    std::ofstream(dir.path() / ".FurnitureSaveData.json.tmp-bbbbbb") << "F4";
    // Each line pairs a temporary with its target, separated by a slash, which no file name
    // accepted by the folder can contain. The list says that both texts are complete, so the next
    // start may finish the renames without looking at the old files.
    std::ofstream(dir.path() / eng::DataFolder::kCommitList)
        << ".BoxesSaveData.json.tmp-aaaaaa/BoxesSaveData.json\n.FurnitureSaveData.json.tmp-bbbbbb/FurnitureSaveData.json\n";
    {
        eng::DataFolder data(dir.path());
        // Zero, because these temporaries are renamed to their targets and not thrown away; the
        // count covers the discarded ones.
        EXPECT_EQ(data.RemoveStaleTemporaries(), 0);
        EXPECT_EQ(data.Read("BoxesSaveData.json"), "B4");
        EXPECT_EQ(data.Read("FurnitureSaveData.json"), "F4");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / eng::DataFolder::kCommitList));
    }
    // Killed after one rename: the other is finished.
    std::ofstream(dir.path() / ".FurnitureSaveData.json.tmp-cccccc") << "F5";
    std::ofstream(dir.path() / "BoxesSaveData.json") << "B5";
    // The temporary in the first line no longer exists, which means its rename was already done.
    // That line has to be passed over, leaving B5 alone, while the second one is still carried
    // out.
    std::ofstream(dir.path() / eng::DataFolder::kCommitList)
        << ".BoxesSaveData.json.tmp-gone00/BoxesSaveData.json\n.FurnitureSaveData.json.tmp-cccccc/FurnitureSaveData.json\n";
    {
        eng::DataFolder data(dir.path());
        data.RemoveStaleTemporaries();
        EXPECT_EQ(data.Read("BoxesSaveData.json"), "B5");
        EXPECT_EQ(data.Read("FurnitureSaveData.json"), "F5");
    }
    // Killed before the commit list: the temporaries go and both old files stay.
    std::ofstream(dir.path() / ".BoxesSaveData.json.tmp-dddddd") << "B6";
    {
        eng::DataFolder data(dir.path());
        // With no commit list nothing tells whether B6 is part of a complete group, so it is
        // discarded and counted, and B5 stays.
        EXPECT_EQ(data.RemoveStaleTemporaries(), 1);
        EXPECT_EQ(data.Read("BoxesSaveData.json"), "B5");
        EXPECT_EQ(data.List(), (std::vector<std::string>{"BoxesSaveData.json", "FurnitureSaveData.json"}));
    }
}

TEST(JsonLimits, DeepOrHugeTextIsRefusedBeforeADocumentIsBuilt) {
    struct Case {
        std::string text;
        const char* error;  // empty: parses
    };
    // 128 levels pass and 129 do not. Brackets inside a string are not counted, and the escaped
    // quote in the fifth row must not end its string, or the brackets after it would count. The
    // last row is one byte over 64 MB and all blanks, so the size is reported and not a syntax
    // error.
    const std::vector<Case> cases = {
        {std::string(128, '[') + std::string(128, ']'), ""},
        {std::string(129, '[') + std::string(129, ']'), "values are nested deeper than 128 levels"},
        {"{\"a\":" + std::string(10000, '[') + std::string(10000, ']') + ",\"b\":1}",
         "values are nested deeper than 128 levels"},
        {"{\"s\":\"" + std::string(500, '[') + "\"}", ""},  // brackets inside a string do not nest
        {"{\"s\":\"\\\"[[[\"}", ""},
        {std::string((64u << 20) + 1, ' '), "the file is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        eng::json::Json j;
        std::string error;
        EXPECT_EQ(eng::json::Parse(c.text, j, &error), std::string(c.error).empty()) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    eng::json::Json j;
    // 9 MB is within the default limit but over the smaller one passed here, so the message has to
    // name the limit in use.
    EXPECT_FALSE(eng::json::Parse(std::string(9u << 20, ' '), j, &error, eng::json::kContentLimits));
    EXPECT_EQ(error, "the file is larger than 8 MB");
}

TEST(JsonLimits, MessagesQuoteAtMostEightyCharactersOfTheBadValue) {
    eng::json::Json j;
    std::string error;
    // The string has no closing quote, so the bad value runs on for 40000 characters. The message
    // quotes 80 of them: the opening quote and 79 x, followed by dots.
    EXPECT_FALSE(eng::json::Parse("{\"a\": \"" + std::string(40000, 'x'), j, &error));
    EXPECT_LT(error.size(), 300u) << error;
    EXPECT_NE(error.find(std::string(79, 'x') + "..."), std::string::npos) << error;
    EXPECT_EQ(error.find(std::string(81, 'x')), std::string::npos) << error;
}

}  // namespace
