// The picture loader: which file each name gets, what loading them all at once uploads, and the
// pixels of every level of a texture read back from GL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/backend/Offscreen.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Log.h"
#include "engine/render/Pictures.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Px = std::array<std::uint8_t, 4>;

// rows: top row first, as in the file.
void WritePicture(const fs::path& file, int w, const std::vector<Px>& rows) {
    fs::create_directories(file.parent_path());
    eng::gl::Image img;
    img.width = w;
    img.height = static_cast<int>(rows.size()) / w;
    for (const Px& p : rows) img.rgba.insert(img.rgba.end(), p.begin(), p.end());
    ASSERT_TRUE(eng::gl::WritePng(file.string(), img));
}

// A texture level's pixels as GL holds them: bottom row first.
std::vector<Px> Level(unsigned id, int level) {
    glBindTexture(GL_TEXTURE_2D, id);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<Px> out(static_cast<std::size_t>(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

constexpr Px kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0}, kGrey{100, 100, 100, 255};

class TextureFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context_.ok()) << context_.error(); }
    fs::path First() const { return dir_.path() / "first"; }
    fs::path Second() const { return dir_.path() / "second"; }
    std::vector<fs::path> Folders() const { return {First(), Second()}; }

    testsupport::TempDir dir_;
    eng::gl::OffscreenContext context_{16, 16};
};

TEST_F(TextureFolderTest, EachNameTakesTheFirstFolderAndPngBeforeJpg) {
    WritePicture(First() / "shared.png", 1, {kRed});
    WritePicture(Second() / "shared.png", 2, {kBlue, kBlue});
    WritePicture(Second() / "deep/only.png", 1, {kBlue});
    WritePicture(Second() / "both.png", 1, {kRed});
    fs::copy_file(Second() / "shared.png", Second() / "both.jpg");  // a PNG by content; the name is what counts
    std::ofstream(First() / "notes.txt") << "not a picture";

    const auto index = eng::IndexPictures(Folders());
    ASSERT_EQ((std::vector<std::string>{"both", "deep/only", "shared"}), eng::ListPictures(Folders()));
    for (const auto& [name, file] : index) EXPECT_EQ(eng::FindPicture(name, Folders()), file) << name;
    EXPECT_EQ(First() / "shared.png", index.at("shared"));
    EXPECT_EQ(Second() / "both.png", index.at("both"));
}

TEST_F(TextureFolderTest, LoadingAllUploadsWhatFindingOneByOneWould) {
    WritePicture(First() / "shared.png", 1, {kRed});
    WritePicture(Second() / "shared.png", 2, {kBlue, kBlue});
    WritePicture(Second() / "wide.png", 4, {kGrey, kGrey, kGrey, kGrey, kRed, kRed, kRed, kRed});
    std::ofstream(Second() / "broken.png") << "not a PNG";

    eng::gl::TextureFolder all(Folders());
    eng::Log::ClearCaptured();
    EXPECT_EQ(2, all.LoadAll());
    std::vector<std::string> warnings;
    for (const eng::LogLine& l : eng::Log::Captured())
        if (l.level == eng::LogLevel::Warning) warnings.push_back(l.text);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("broken.png"));
    EXPECT_EQ(nullptr, all.Find("broken"));

    eng::gl::TextureFolder one(Folders());
    for (const char* name : {"shared", "wide"}) {
        const eng::gl::Texture* a = all.Find(name);
        const eng::gl::Texture* b = one.Find(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(b->width, a->width) << name;
        EXPECT_EQ(b->height, a->height) << name;
        EXPECT_EQ(Level(b->id, 0), Level(a->id, 0)) << name;
    }
    EXPECT_EQ(1, all.Find("shared")->width);
}

TEST_F(TextureFolderTest, LevelsAreFlippedAndHalvedByCoverage) {
    // 4x2: the top row red, red, clear, clear; the bottom row blue, clear, clear, clear.
    WritePicture(First() / "edge.png", 4, {kRed, kRed, kClear, kClear, kBlue, kClear, kClear, kClear});
    // One pixel wide: its only column stands in for the missing second one.
    WritePicture(First() / "column.png", 1, {kRed, kBlue});
    eng::gl::TextureFolder folder({First()});
    ASSERT_EQ(2, folder.LoadAll());

    const unsigned edge = folder.Get("edge");
    EXPECT_EQ((std::vector<Px>{kBlue, kClear, kClear, kClear, kRed, kRed, kClear, kClear}), Level(edge, 0));
    // Three quarters covered: the colour is the covered pixels' mean, never darkened by the clear one.
    EXPECT_EQ((std::vector<Px>{{170, 0, 85, 191}, kClear}), Level(edge, 1));
    EXPECT_EQ((std::vector<Px>{{170, 0, 85, 96}}), Level(edge, 2));

    EXPECT_EQ((std::vector<Px>{{128, 0, 128, 255}}), Level(folder.Get("column"), 1));
}

}  // namespace
