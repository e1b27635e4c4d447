// The content authors' tool, run as they run it: the hanger row it lays out (printed and
// written) and the layer usage it reports.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/persist/TextFile.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code = -1;
    std::string out;
};

ToolRun Tool(const std::string& args, const fs::path& assets = {}) {
    std::string command;
    if (!assets.empty()) command = "GARMORA_ASSETS_DIR='" + assets.string() + "' ";
    command += std::string(GARMORA_CONTENTTOOL) + " " + args + " 2>&1";
    ToolRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A rail whose two end hangers stand 6 units apart.
fs::path RailAssets(const std::string& test) {
    const fs::path dir = fs::temp_directory_path() / ("garmora-contenttool-" + test);
    fs::remove_all(dir);
    fs::create_directories(dir / "furniture");
    std::ofstream(dir / "furniture" / "racks.json")
        << R"({"furniture": {"rail": {"body": [], "racks": [{"kind": "ClothesRack", "capacity": 2, "hangers": true,)"
           R"( "slots": {"first": [0, 1.5, 0], "step": [6, 0, 0], "rotation": [0, 90, 0]}}, {"capacity": 4}]}}})";
    return dir;
}

TEST(ContentTool, FiveHangersSplitASixUnitRowIntoEqualParts) {
    const fs::path assets = RailAssets("hangers");
    const ToolRun printed = Tool("hangers rail 0 5", assets);
    EXPECT_EQ(printed.code, 0);
    EXPECT_EQ(printed.out, "1 1.5 0\n2 1.5 0\n3 1.5 0\n4 1.5 0\n5 1.5 0\n");
    const ToolRun written = Tool("hangers rail 0 5 --write", assets);
    EXPECT_EQ(written.code, 0);
    EXPECT_EQ(eng::ReadTextFile(assets / "furniture" / "racks.json").value_or(""),
              "{\n \"furniture\": {\n  \"rail\": {\n   \"body\": [],\n   \"racks\": [\n    {\n     \"kind\": "
              "\"ClothesRack\",\n     \"capacity\": 7,\n     \"hangers\": true,\n     \"slots\": {\n      \"first\": [\n"
              "       0,\n       1.5,\n       0\n      ],\n      \"step\": [\n       1.0,\n       0.0,\n       0.0\n"
              "      ],\n      \"rotation\": [\n       0,\n       90,\n       0\n      ]\n     }\n    },\n    {\n"
              "     \"capacity\": 4\n    }\n   ]\n  }\n }\n}\n");
    fs::remove_all(assets);
}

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

}  // namespace
