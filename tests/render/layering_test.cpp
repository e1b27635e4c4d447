// The headless engine and the game never include window, GL or ImGui headers: only the backend
// target and the desktop executable do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Reads the sources under each listed folder as plain text and reports every include line that
// names a display header, with its path and line number. Nothing is preprocessed, so an indirect
// include shows up only in the file that spells it out.
TEST(Layering, EngineAndGameIncludeNoDisplayHeaders) {
    // Two steps up: "/r/tests/data" gives "/r". A trailing slash would use up one step.
    const std::filesystem::path root = std::filesystem::path(GARMORA_TEST_DATA).parent_path().parent_path();
    const char* folders[] = {"engine", "foundation", "player_stock", "store_operation", "progression", "services", "scene"};
    const char* banned[] = {"<SDL", "\"SDL", "<GL/", "<EGL/", "imgui", "<stb/stb_image"};
    int checked = 0;
    for (const char* folder : folders) {
        const auto dir = root / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
            if (p.string().find("/engine/backend/") != std::string::npos) continue;
            ++checked;
            std::ifstream in(p);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                // Searching back from position 0 can match only there, making this a prefix test.
                if (line.rfind("#include", 0) != 0) continue;
                for (const char* b : banned) EXPECT_EQ(line.find(b), std::string::npos) << p.string() << ":" << n << ": " << line;
            }
        }
    }
    // Absent folders are skipped, so a wrong root would otherwise pass with nothing read.
    EXPECT_GT(checked, 0) << "no sources found under " << root;
}

}  // namespace
