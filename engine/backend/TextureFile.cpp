#include "engine/backend/TextureFile.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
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
// software GL driver to build them), rows bottom first. Level 0 is the decoder's own buffer and
// the smaller levels share one more, so a picture costs two allocations and no copies.
struct Decoded {
    struct StbFree {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, StbFree> top;
    std::unique_ptr<unsigned char[]> smaller;
    std::vector<const unsigned char*> levels;
    std::vector<std::pair<int, int>> sizes;
    std::string error;
};

// GL's rows start at the bottom.
void FlipRows(unsigned char* rgba, int w, int h) {
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = rgba + static_cast<std::size_t>(y) * row;
        unsigned char* b = rgba + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// One level down: each pixel the mean of the 2x2 block above it, colour weighted by coverage so
// transparent edges do not darken. Halving rounds down, so a block only runs past the edge of a
// level one pixel wide or high, which then stands in for its missing neighbour.
void HalveLevel(const unsigned char* src, int w, int h, unsigned char* dst, int nw, int nh) {
    const std::size_t srcRow = static_cast<std::size_t>(w) * 4;
    const std::size_t right = w > 1 ? 4 : 0, below = h > 1 ? srcRow : 0;
    for (int y = 0; y < nh; ++y) {
        const unsigned char* r0 = src + static_cast<std::size_t>(2 * y) * srcRow;
        const unsigned char* r1 = r0 + below;
        unsigned char* o = dst + static_cast<std::size_t>(y) * nw * 4;
        for (int x = 0; x < nw; ++x, o += 4, r0 += 8, r1 += 8) {
            const unsigned char* p[4] = {r0, r0 + right, r1, r1 + right};
            if (p[0][3] == p[1][3] && p[0][3] == p[2][3] && p[0][3] == p[3][3]) {
                // Even coverage (solid or clear, most of a picture): the weights cancel out.
                for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>((p[0][k] + p[1][k] + p[2][k] + p[3][k] + 2) / 4);
                continue;
            }
            const int a = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            for (int k = 0; k < 3; ++k) {
                const int sum = p[0][k] * p[0][3] + p[1][k] * p[1][3] + p[2][k] * p[2][3] + p[3][k] * p[3][3];
                o[k] = static_cast<unsigned char>((sum + a / 2) / a);
            }
            o[3] = static_cast<unsigned char>((a + 2) / 4);
        }
    }
}

Decoded Decode(const std::filesystem::path& path) {
    Decoded d;
    int w = 0, h = 0, n = 0;
    d.top.reset(stbi_load(path.string().c_str(), &w, &h, &n, 4));
    if (!d.top) {
        d.error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return d;
    }
    FlipRows(d.top.get(), w, h);
    d.levels.push_back(d.top.get());
    d.sizes.emplace_back(w, h);
    std::size_t bytes = 0;
    for (int lw = w, lh = h; lw > 1 || lh > 1;) {
        lw = std::max(1, lw / 2);
        lh = std::max(1, lh / 2);
        bytes += static_cast<std::size_t>(lw) * lh * 4;
    }
    if (bytes == 0) return d;
    d.smaller = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    unsigned char* next = d.smaller.get();
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        HalveLevel(d.levels.back(), w, h, next, nw, nh);
        d.levels.push_back(next);
        d.sizes.emplace_back(nw, nh);
        next += static_cast<std::size_t>(nw) * nh * 4;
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
    // RGBA8 from RGBA bytes: the driver stores them as they are, with no conversion.
    for (std::size_t i = 0; i < d.levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, d.sizes[i].first, d.sizes[i].second, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, d.levels[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(d.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    tex.width = d.sizes[0].first;
    tex.height = d.sizes[0].second;
    return tex;
}

Texture UploadOrWarn(const Decoded& d, const std::filesystem::path& path) {
    if (d.top) return Upload(d);
    GM_WARN("renderer: cannot read image '", path.string(), "': ", d.error);
    return {};
}

}  // namespace

const Texture* TextureFolder::Find(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
    Texture tex;
    if (const auto path = FindPicture(name, folders_)) tex = UploadOrWarn(Decode(*path), *path);
    else WarnMissingPicture(name);
    auto& slot = textures_[name] = tex;
    return slot.id ? &slot : nullptr;
}

int TextureFolder::LoadAll() {
    struct Job {
        std::string name;
        std::filesystem::path path;
        std::uintmax_t bytes = 0;
        Decoded decoded;
    };
    std::vector<Job> jobs;
    for (auto& [name, path] : IndexPictures(folders_)) {
        if (textures_.count(name)) continue;
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
        jobs.push_back({name, std::move(path), ec ? 0 : bytes, {}});
    }
    // A few threads decode, the largest files first so that none is left to finish alone, while
    // this thread (the GL context's) uploads each picture as soon as it is ready and hands its
    // pixels back to the decoders to free, keeping its own time for the uploads.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.bytes > b.bytes; });
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable decodedOne;
    std::vector<std::size_t> ready;
    std::vector<Decoded> spent;
    auto decode = [&] {
        std::vector<Decoded> freeing;
        for (std::size_t k; (k = next.fetch_add(1)) < jobs.size();) {
            freeing.clear();
            Decoded d = Decode(jobs[k].path);
            std::lock_guard lock(mutex);
            jobs[k].decoded = std::move(d);
            ready.push_back(k);
            freeing.swap(spent);
            decodedOne.notify_one();
        }
    };
    const std::size_t workers = std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), jobs.size());
    std::vector<std::jthread> pool;
    for (std::size_t i = 0; i < workers; ++i) pool.emplace_back(decode);
    std::vector<std::size_t> batch;
    for (std::size_t uploaded = 0; uploaded < jobs.size();) {
        {
            std::unique_lock lock(mutex);
            decodedOne.wait(lock, [&] { return !ready.empty(); });
            batch.swap(ready);
        }
        for (std::size_t k : batch) textures_[jobs[k].name] = UploadOrWarn(jobs[k].decoded, jobs[k].path);
        std::lock_guard lock(mutex);
        for (std::size_t k : batch) spent.push_back(std::move(jobs[k].decoded));
        uploaded += batch.size();
        batch.clear();
    }
    pool.clear();
    int n = 0;
    for (const auto& [name, tex] : textures_) n += tex.id != 0;
    return n;
}

}  // namespace eng::gl
