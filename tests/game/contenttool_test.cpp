// The content authors' tool, run as they run it: the hanger row it lays out (printed and
// written), the layer usage it reports and the slot picture it renders.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/persist/TextFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when no shell could be opened or it did not exit normally, so a failed start
// cannot pass for the tool's own 0, 1 or 2.
struct ToolRun {
    int code = -1;
    std::string out;
};

// The arguments go through the shell unquoted, so a caller quotes a name with a space itself, as
// in 'Classic Jeans'. The assets folder is set as a variable for this one command; without it the
// tool runs in the test's own environment.
ToolRun Tool(const std::string& args, const fs::path& assets = {}) {
    std::string command;
    if (!assets.empty()) command = "GARMORA_ASSETS_DIR='" + assets.string() + "' ";
    // Standard error is merged into the pipe because the refusal tests compare messages and
    // printed output in the same string.
    command += std::string(GARMORA_CONTENTTOOL) + " " + args + " 2>&1";
    ToolRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    // pclose waits for the command and returns a wait status, not an exit code, so it has to be
    // unpacked. Reading to the end first keeps the tool from blocking on a full pipe.
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A rail whose two end hangers stand 6 units apart.
fs::path RailAssets(const std::string& test) {
    // The folder is named after the test, and leftovers of an earlier run that stopped halfway are
    // cleared before the content is written.
    const fs::path dir = fs::temp_directory_path() / ("garmora-contenttool-" + test);
    fs::remove_all(dir);
    fs::create_directories(dir / "furniture");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the tool reads it.
    std::ofstream(dir / "furniture" / "racks.json")
        << R"({"furniture": {"rail": {"body": [], "racks": [{"kind": "ClothesRack", "capacity": 2, "hangers": true,)"
           R"( "slots": {"first": [0, 1.5, 0], "step": [6, 0, 0], "rotation": [0, 90, 0]}}, {"capacity": 4}]}}})";
    return dir;
}

// The end hangers stand at x 0 and 6. Five between them make six gaps of 6 / 6 = 1, hence x 1 to
// 5; the written rack has step 1 and capacity 5 + 2 = 7.
TEST(ContentTool, FiveHangersSplitASixUnitRowIntoEqualParts) {
    const fs::path assets = RailAssets("hangers");
    const ToolRun printed = Tool("hangers rail 0 5", assets);
    EXPECT_EQ(printed.code, 0);
    EXPECT_EQ(printed.out, "1 1.5 0\n2 1.5 0\n3 1.5 0\n4 1.5 0\n5 1.5 0\n");
    const ToolRun written = Tool("hangers rail 0 5 --write", assets);
    EXPECT_EQ(written.code, 0);
    // The whole file is compared, so the rotation, the second rack and the order of the keys must
    // survive the rewrite. An unreadable file becomes an empty string and fails here.
    EXPECT_EQ(eng::ReadTextFile(assets / "furniture" / "racks.json").value_or(""),
              "{\n \"furniture\": {\n  \"rail\": {\n   \"body\": [],\n   \"racks\": [\n    {\n     \"kind\": "
              "\"ClothesRack\",\n     \"capacity\": 7,\n     \"hangers\": true,\n     \"slots\": {\n      \"first\": [\n"
              "       0,\n       1.5,\n       0\n      ],\n      \"step\": [\n       1.0,\n       0.0,\n       0.0\n"
              "      ],\n      \"rotation\": [\n       0,\n       90,\n       0\n      ]\n     }\n    },\n    {\n"
              "     \"capacity\": 4\n    }\n   ]\n  }\n }\n}\n");
    fs::remove_all(assets);
}

// The rail has racks 0 and 1, so 2 is the first index out of range, and rack 1 exists but has no
// hangers. Missing content exits with 1, a malformed command with 2.
TEST(ContentTool, AskingForWhatTheContentLacksIsRefused) {
    const fs::path assets = RailAssets("refusals");
    const struct {
        const char* args;
        int code;
        const char* out;
    } cases[] = {
        {"hangers chair 0 5", 1, "furniture/racks.json: no furniture named 'chair'\n"},
        {"hangers rail 2 5", 1, "furniture/racks.json: 'rail' has no rack 2\n"},
        {"hangers rail 1 5", 1, "furniture/racks.json: rack 1 of 'rail' has no hanger row\n"},
        {"hangers rail 0 -1", 2, nullptr},
        {"slots", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Tool(c.args, assets);
        EXPECT_EQ(r.code, c.code);
        // A null text means that just the exit code is checked.
        if (c.out) EXPECT_EQ(r.out, c.out);
    }
    fs::remove_all(assets);
}

TEST(ContentTool, TheLayerReportNamesTheWallsOrTheMissingLayer) {
    const ToolRun walls = Tool("layer Furniture");
    EXPECT_EQ(walls.code, 0);
    EXPECT_NE(walls.out.find("Layer Furniture is used by: LeftWall\n"), std::string::npos) << walls.out;
    const ToolRun none = Tool("layer YourLayerName");
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "Layer 'YourLayerName' does not exist.\n");
}

TEST(ContentTool, SlotsPutsACopyInEverySlotOfTheProductsBoxAndRacks) {
    const struct {
        const char* product;
        const char* lines;
    } cases[] = {
        {"baseball-cap",
         "box capsPositions 0: 10 copies\n"
         "mannequin-heads rack 0 (HeadMannequinRack, packed): 5 copies\n"},
        {"'Classic Jeans'",
         "box clothesPositions 1: 10 copies\n"
         "clothes-rail rack 0 (ClothesRack, railed): 8 copies\n"
         "folding-table rack 0 (ClothesRack, packed): 12 copies\n"
         "wall-shelf-rail rack 0 (ClothesRack, railed): 6 copies\n"
         "wall-shelf-rail rack 1 (ClothesRack, packed): 6 copies\n"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        const fs::path png = dir.path() / "slots.png";
        // Both cases write the same name, so the first picture is removed lest it pass for the
        // second.
        fs::remove(png);
        const ToolRun r = Tool(std::string("slots ") + c.product + " " + png.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out, std::string(c.lines) + "wrote " + png.string() + " (1280x720)\n");
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds, which the stride of 3
        // below relies on; n receives the file's own count.
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_TRUE(px) << "no readable PNG at " << png;
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        std::size_t differing = 0;
        // The first pixel serves as the background colour, so the count starts at the second,
        // three bytes in.
        for (std::size_t i = 3; i < static_cast<std::size_t>(w) * h * 3; i += 3)
            if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) ++differing;
        EXPECT_GT(differing, 1000u) << "the copies and their racks are drawn over the background";
        stbi_image_free(px);
    }
}

TEST(ContentTool, SlotsRefusesAnUnknownProductAndAnUnwritableFile) {
    testsupport::TempDir dir;
    const ToolRun unknown = Tool("slots 'Golden Crown' " + (dir.path() / "x.png").string());
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "products/licenses.json: no product named 'Golden Crown'\n");
    // The parent folder is not created, so the picture cannot be opened for writing.
    const fs::path missing = dir.path() / "missing" / "x.png";
    const ToolRun unwritable = Tool("slots baseball-cap " + missing.string());
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_EQ(unwritable.out, "cannot write " + missing.string() + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "x.png"));
}

}  // namespace
