// The game's executable: the window with no display, and headless screenshots.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

int RunGame(const std::string& env, const std::string& args, std::string* stdErr, std::string* stdOut = nullptr) {
    testsupport::TempDir streams;
    const auto errPath = streams.path() / "err.txt", outPath = streams.path() / "out.txt";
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
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(GameWindow, HeadlessScreenshotShowsTheStoreFromThePlayerStart) {
    testsupport::TempDir data;
    const auto png = data.path() / "frame.png";
    std::string err;
    ASSERT_EQ(RunGame("", "--headless --frames 2 --screenshot " + png.string() + " --data-dir " + data.path().string(), &err), 0) << err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << "no readable PNG at " << png;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 3; };
    const unsigned char* floor = at(w / 2, h - 10);
    EXPECT_GT(floor[0], floor[2] + 40) << "warm shop floor below";
    // Looking into the store: the blue storage door on the right, the dark wood counter on the left.
    auto anyOnRow = [&](int y, int x0, int x1, auto pred) {
        for (int x = x0; x < x1; ++x)
            if (pred(at(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(anyOnRow(h / 2, w / 2, w, [](const unsigned char* p) { return p[2] > p[0] + 40; }))
        << "storage door on the right";
    EXPECT_TRUE(anyOnRow(h * 6 / 10, 0, w / 4,
                         [](const unsigned char* p) { return p[0] > p[2] + 25 && p[1] < 120; }))
        << "counter on the left";
    stbi_image_free(px);

    // A file that cannot be written fails the run.
    EXPECT_NE(RunGame("", "--headless --frames 1 --screenshot " + (data.path() / "missing" / "x.png").string() +
                              " --data-dir " + data.path().string(),
                      &err),
              0);
}

TEST(GameWindow, ScriptScreenshotCommandWritesAPngMidScript) {
    testsupport::TempDir data;
    const auto script = data.path() / "shot.txt";
    const auto png = data.path() / "mid.png";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        std::fprintf(f, "frames 2\nscreenshot %s\nframes 1\n", png.c_str());
        std::fclose(f);
    }
    std::string err;
    EXPECT_EQ(RunGame("", "--headless --script " + script.string() + " --data-dir " + data.path().string(), &err), 0) << err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << err;
    EXPECT_EQ(w, 1280);
    stbi_image_free(px);
}

}  // namespace
