#include "engine/backend/TextureFile.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace eng::gl {

TextureFolder::TextureFolder(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    for (const auto& folder : folders_) {
        SpriteSlices more = LoadSpriteSlices(folder / "slices.json");
        if (more.borders.empty()) continue;
        slices_.pixelsPerUnit = more.pixelsPerUnit;
        slices_.borders.merge(more.borders);
    }
}

TextureFolder::~TextureFolder() {
    for (auto& [name, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
}

namespace {

// A decoded picture with its mipmap chain (box-filtered on the CPU: far quicker than asking a
// software GL driver to build them), rows bottom first.
struct Decoded {
    std::vector<std::vector<unsigned char>> levels;
    std::vector<std::pair<int, int>> sizes;
    std::string error;
};

Decoded Decode(const std::filesystem::path& path) {
    Decoded d;
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        d.error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return d;
    }
    std::vector<unsigned char> top(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)  // flip: GL's rows start at the bottom
        std::memcpy(&top[static_cast<std::size_t>(h - 1 - y) * w * 4], data + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    stbi_image_free(data);
    d.levels.push_back(std::move(top));
    d.sizes.emplace_back(w, h);
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<unsigned char>& src = d.levels.back();
        std::vector<unsigned char> dst(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const unsigned char* p[4] = {&src[(static_cast<std::size_t>(y0) * w + x0) * 4], &src[(static_cast<std::size_t>(y0) * w + x1) * 4],
                                             &src[(static_cast<std::size_t>(y1) * w + x0) * 4], &src[(static_cast<std::size_t>(y1) * w + x1) * 4]};
                // Colour weighted by coverage, so transparent edges do not darken.
                const int a = p[0][3] + p[1][3] + p[2][3] + p[3][3];
                unsigned char* o = &dst[(static_cast<std::size_t>(y) * nw + x) * 4];
                for (int k = 0; k < 3; ++k) {
                    const int sum = p[0][k] * p[0][3] + p[1][k] * p[1][3] + p[2][k] * p[2][3] + p[3][k] * p[3][3];
                    o[k] = static_cast<unsigned char>(a > 0 ? (sum + a / 2) / a : (p[0][k] + p[1][k] + p[2][k] + p[3][k] + 2) / 4);
                }
                o[3] = static_cast<unsigned char>((a + 2) / 4);
            }
        d.levels.push_back(std::move(dst));
        d.sizes.emplace_back(nw, nh);
        w = nw;
        h = nh;
    }
    return d;
}

Texture Upload(const Decoded& d) {
    Texture tex;
    glGenTextures(1, &tex.id);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < d.levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, d.sizes[i].first, d.sizes[i].second, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, d.levels[i].data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(d.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    tex.width = d.sizes[0].first;
    tex.height = d.sizes[0].second;
    return tex;
}

}  // namespace

const Texture* TextureFolder::Find(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
    Texture tex;
    if (const auto path = FindPicture(name, folders_)) {
        const Decoded d = Decode(*path);
        if (d.levels.empty()) GM_WARN("renderer: cannot read image '", path->string(), "': ", d.error);
        else tex = Upload(d);
    } else {
        WarnMissingPicture(name);
    }
    auto& slot = textures_[name] = tex;
    return slot.id ? &slot : nullptr;
}

int TextureFolder::LoadAll() {
    // Decoding runs on a few threads; uploads stay on this one (the GL context's).
    std::vector<std::pair<std::string, std::filesystem::path>> todo;
    for (const std::string& name : ListPictures(folders_))
        if (!textures_.count(name))
            if (auto path = FindPicture(name, folders_)) todo.emplace_back(name, std::move(*path));
    std::vector<Decoded> decoded(todo.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        std::vector<std::jthread> pool;
        for (unsigned i = 0; i < workers; ++i)
            pool.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < todo.size();) decoded[k] = Decode(todo[k].second);
            });
    }
    for (std::size_t k = 0; k < todo.size(); ++k) {
        if (decoded[k].levels.empty()) GM_WARN("renderer: cannot read image '", todo[k].second.string(), "': ", decoded[k].error);
        textures_[todo[k].first] = decoded[k].levels.empty() ? Texture{} : Upload(decoded[k]);
    }
    int n = 0;
    for (const auto& [name, tex] : textures_) n += tex.id != 0;
    return n;
}

}  // namespace eng::gl
