// The game's executable: the window with no display, and headless screenshots.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

// Runs the game through the shell and waits for it. The two output streams go to separate files,
// so a test can judge each alone; a null pointer skips that one. Returns the exit code, or -1 when
// the shell did not exit normally.
int RunGame(const std::string& env, const std::string& args, std::string* stdErr, std::string* stdOut = nullptr) {
    testsupport::TempDir streams;
    const auto errPath = streams.path() / "err.txt", outPath = streams.path() / "out.txt";
    // env comes before the program name, so it can be an "env -u NAME" prefix or empty.
    const std::string cmd = env + " " + GARMORA_BINARY + " " + args + " >" + outPath.string() + " 2>" + errPath.string();
    const int status = std::system(cmd.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        std::string s;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            char buf[512];
            while (size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    };
    if (stdErr) *stdErr = slurp(errPath);
    if (stdOut) *stdOut = slurp(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameWindow, WithNoDisplayItSaysSoInOneLineAndExitsNonZero) {
    testsupport::TempDir data;
    std::string err, out;
    const int code = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir " + data.path().string(), &err, &out);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(out.empty()) << out;
    ASSERT_FALSE(err.empty());
    // The first newline must also be the last character, so a second line or a missing line end
    // fails.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(GameWindow, HeadlessScreenshotShowsThePlaceholderScene) {
    testsupport::TempDir data;
    const auto png = data.path() / "frame.png";
    std::string err;
    ASSERT_EQ(RunGame("", "--headless --frames 2 --screenshot " + png.string() + " --data-dir " + data.path().string(), &err), 0) << err;
    int w = 0, h = 0, n = 0;
    // Asks for 3 bytes per pixel whatever the PNG holds; n gets the file's own channel count, so
    // the offsets below use 3 instead.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << "no readable PNG at " << png;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 3; };
    // stb_image puts the top row first, so a small y is the sky and h - 10 is the floor. The
    // checks compare channels with wide limits, not exact colours.
    const unsigned char* sky = at(w / 2, 10);
    EXPECT_GT(sky[2], sky[0] + 30) << "blue sky above";
    const unsigned char* floor = at(w / 2, h - 10);
    EXPECT_LT(std::abs(floor[0] - floor[2]), 40) << "grey floor below";
    const unsigned char* box = at(w / 2, h / 2);
    EXPECT_GT(box[0], 120);
    EXPECT_LT(box[1], 60) << "red box in the centre";
    stbi_image_free(px);

    // A file that cannot be written fails the run.
    EXPECT_NE(RunGame("", "--headless --frames 1 --screenshot " + (data.path() / "missing" / "x.png").string() +
                              " --data-dir " + data.path().string(),
                      &err),
              0);
}

}  // namespace
