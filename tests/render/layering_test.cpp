// The layers include only downwards: the engine includes no game header, and neither the headless
// engine nor the game includes a window, GL or ImGui header (only engine/backend/ and app/ do).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = std::filesystem::path(GARMORA_TEST_DATA).parent_path().parent_path();
    return root;
}

const char* const kGameFolders[] = {"foundation", "player_stock", "store_operation", "progression", "services",
                                    "scene"};

// Every "#include" line under the folders (skipping engine/backend/) that contains one of the
// banned texts, as "file:line: text".
std::vector<std::string> BannedIncludes(std::initializer_list<const char*> folders,
                                        std::initializer_list<const char*> banned, int& checked) {
    std::vector<std::string> found;
    for (const char* folder : folders) {
        const auto dir = Root() / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
            if (p.string().find("/engine/backend/") != std::string::npos) continue;
            ++checked;
            std::ifstream in(p);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (line.rfind("#include", 0) != 0) continue;
                for (const char* b : banned)
                    if (line.find(b) != std::string::npos)
                        found.push_back(p.lexically_relative(Root()).string() + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    return found;
}

TEST(Layering, EngineAndGameIncludeNoDisplayHeaders) {
    int checked = 0;
    const auto found = BannedIncludes({"engine", "foundation", "player_stock", "store_operation", "progression",
                                       "services", "scene"},
                                      {"<SDL", "\"SDL", "<GL/", "<EGL/", "imgui", "<stb/stb_image"}, checked);
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_GT(checked, 0) << "no sources found under " << Root();
}

TEST(Layering, TheEngineIncludesNoGameHeader) {
    std::vector<std::string> game;
    for (const char* f : kGameFolders) {
        game.push_back(std::string("\"") + f + "/");
        game.push_back(std::string("<") + f + "/");
    }
    int checked = 0;
    std::vector<std::string> found;
    for (const std::string& g : game) {
        int n = 0;
        for (auto& line : BannedIncludes({"engine"}, {g.c_str()}, n)) found.push_back(line);
        checked = n;
    }
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_GT(checked, 0);
}

}  // namespace
