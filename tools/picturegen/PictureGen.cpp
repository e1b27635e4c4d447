// Makes the game's pictures: a render of every product, furniture piece and decor piece from the
// primitive model the game places, the interface's sprites as vector shapes, and the floor, wall
// and ceiling textures, procedurally.
//
//   garmora_picturegen [--out DIR] [--list]
//
// DIR defaults to the content folder's pictures/ (renders/, sprites/, textures/ below it). The
// output is the same on every run, so a changed file in a diff is a changed model or recipe; a
// picture no longer made is removed.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderFrame.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/products/ItemModels.h"
#include "player_stock/products/ProductCatalogue.h"
#include "tools/picturegen/Pictures.h"

// Has to stand before GL/gl.h, since a macro like this is read while that header is being
// included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

namespace {

namespace fs = std::filesystem;
using namespace picturegen;
using eng::Vec3;
using eng::Vec4;

// A model is drawn at 256 x 2 = 512 pixels a side and averaged down to 256, so a finished pixel is
// the mean of four drawn ones. The context, the target and Framed all have to be given the same
// 512.
constexpr int kRenderSize = 256, kSupersample = 2;

struct Model {
    std::string name, shows;
    eng::Mesh mesh;
};

std::vector<Model> CatalogueModels(std::vector<std::string>& errors) {
    std::vector<Model> out;
    const garmora::CatalogueLoad products = garmora::LoadProductCatalogue(eng::AssetsDir());
    errors.insert(errors.end(), products.errors.begin(), products.errors.end());
    // One set covers products, furniture and decor, as all three share the renders folder. The
    // first to claim a name keeps it, and because the insertion is tested before the push, no mesh
    // is built for a repeated name.
    std::set<std::string> seen;
    for (const auto& set : products.catalogue.licenseSets)
        for (const auto& license : set.licenses)
            for (const auto& p : license.products)
                if (seen.insert(p.id).second) out.push_back({p.id, "the product " + p.productName, garmora::ProductModel(p)});
    const garmora::FurnitureCatalogueLoad furniture = garmora::LoadFurnitureCatalogue(eng::AssetsDir());
    errors.insert(errors.end(), furniture.errors.begin(), furniture.errors.end());
    for (const auto* list : {&furniture.catalogue.furniture, &furniture.catalogue.storageFurniture})
        for (const auto& f : *list)
            if (seen.insert(f.render).second) out.push_back({f.render, "the furniture piece " + f.furnitureName, garmora::FurnitureModel(f)});
    for (const auto& d : furniture.catalogue.decor)
        if (seen.insert(d.render).second) out.push_back({d.render, "the decor piece " + d.decorName, garmora::DecorModel(d)});
    return out;
}

// The model turned a little to show its side, seen from the front and above, lit from the front
// left, framed to fit by an orthographic camera.
eng::RenderFrame Framed(const eng::Mesh& mesh, int size) {
    const eng::Bounds local = mesh.LocalBounds();
    const Vec3 extent = local.size();
    // A piece lower than 0.3 of its longer ground side is seen from 50 degrees, as 18 would show
    // little but its edge. For one 2 wide and 1 deep the limit is 0.6: at a height of 0.1 it
    // counts as flat, at 0.7 it doesn't.
    const bool flat = extent.y < 0.3f * std::max(extent.x, extent.z);
    const float yaw = -28.f * eng::kDeg2Rad, pitch = (flat ? 50.f : 18.f) * eng::kDeg2Rad;
    // A unit vector from the model towards the camera, about (-0.45, 0.31, -0.84) at a pitch of 18
    // degrees; the side shown as the front is therefore the one facing negative z.
    const Vec3 toEye{std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    const Vec3 centre = local.center();
    // The added 1 keeps the camera clear of even a tiny model. For a 1 x 1 x 1 mesh reach is 2.73
    // and the eye stands 5.46 from the centre, well beyond the half diagonal of 0.87. The
    // projection is orthographic, so the distance doesn't alter the size in the picture.
    const float reach = glm::length(extent) + 1.f;
    const eng::Mat4 view = glm::lookAt(centre + toEye * reach * 2.f, centre, Vec3{0, 1, 0});
    // Frame the parts' corners as the camera sees them.
    eng::Bounds seen;
    bool first = true;
    for (const eng::MeshPart& part : mesh.parts) {
        const eng::Bounds b = eng::PrimitiveBounds(part.shape);
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            const Vec3 v = Vec3(view * part.LocalMatrix() * Vec4(corner, 1.f));
            if (first) seen = {v, v};
            else seen.Encapsulate(v);
            first = false;
        }
    }
    // Using the larger side for both axes keeps the window square, like the picture, so nothing is
    // stretched. A seen size of 1.68 by 1 gives half = 1: the window is 2 across and the model
    // fills 84% of it.
    const float half = std::max(seen.size().x, seen.size().y) * 0.5f / 0.84f;  // room for the shadow
    const Vec3 mid = seen.center();
    const float cx = mid.x, cy = mid.y + half * 0.04f;
    eng::RenderView v;
    v.view = view;
    // View space looks along negative z, so -seen.min.z is the distance to the farthest corner;
    // reach comes on top as a margin before the far plane.
    v.projection = glm::ortho(cx - half, cx + half, cy - half, cy + half, 0.01f, -seen.min.z + reach);
    v.cameraPosition = centre + toEye * reach * 2.f;
    v.clear = eng::CameraClear::SolidColor;
    // Alpha 0 leaves the background transparent. Downsample reads alpha as coverage and AddShadow
    // takes the silhouette from it, so an opaque clear colour would give a solid square without a
    // shadow.
    v.clearColor = {0, 0, 0, 0};
    v.ambient = Vec3{0.62f};
    eng::LightItem key;
    key.direction = glm::normalize(Vec3{0.45f, -0.55f, 1.f});
    key.intensity = 0.6f;
    key.color = Vec3{1.f, 0.98f, 0.94f};
    v.lights.push_back(key);
    for (const eng::MeshPart& part : mesh.parts) {
        eng::DrawItem item;
        item.shape = part.shape;
        item.model = part.LocalMatrix();
        item.color = part.color.value_or(Vec4{0.8f, 0.8f, 0.8f, 1.f});
        v.items.push_back(item);
    }
    eng::RenderFrame frame;
    frame.width = frame.height = size;
    frame.roundSegments = 48;
    frame.views.push_back(std::move(v));
    return frame;
}

// Averages blocks of factor x factor pixels, weighting colour by coverage.
eng::gl::Image Downsample(const eng::gl::Image& big, int factor) {
    eng::gl::Image out;
    out.width = big.width / factor;
    out.height = big.height / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Plain averaging would let the colour of empty pixels darken the edges. With two
            // opaque pixels of 200 and two clear ones, c is 400 and a is 2, so the colour stays
            // 200 and alpha becomes 2 / 4 x 255, rounded to 128.
            double c[3] = {0, 0, 0}, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const std::uint8_t* p = big.At(x * factor + i, y * factor + j);
                    const double pa = p[3] / 255.0;
                    for (int k = 0; k < 3; ++k) c[k] += p[k] * pa;
                    a += pa;
                }
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(a > 0 ? std::lround(c[k] / a) : 0);
            o[3] = static_cast<std::uint8_t>(std::lround(a / (factor * factor) * 255.0));
        }
    return out;
}

// A soft shadow under the picture: its silhouette, blurred, dropped a little and laid beneath.
void AddShadow(eng::gl::Image& img) {
    // At a width of 256 the shadow moves 6 pixels down and 3 to the right, and a blur step
    // averages 11 pixels (radius 5). Below a width of 40 both values are 0, so nothing is moved or
    // blurred.
    const int w = img.width, h = img.height, drop = w / 40, radius = w / 48;
    std::vector<float> mask(static_cast<std::size_t>(w) * h, 0.f), tmp(mask.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sy = y - drop, sx = x - drop / 2;
            if (sy >= 0 && sx >= 0 && sx < w) mask[static_cast<std::size_t>(y) * w + x] = img.At(sx, sy)[3] / 255.f;
        }
    for (int pass = 0; pass < 3; ++pass) {  // three box blurs make a near-Gaussian
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are blurred into tmp and columns back into mask, which takes 2 x 11 samples
                // a pixel instead of 121 and avoids reading values already overwritten. Clamping
                // repeats the edge pixel, so the divisor holds at the borders too.
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += mask[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                tmp[static_cast<std::size_t>(y) * w + x] = s / static_cast<float>(2 * radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
                mask[static_cast<std::size_t>(y) * w + x] = s / static_cast<float>(2 * radius + 1);
            }
    }
    for (std::size_t i = 0; i < mask.size(); ++i) {
        std::uint8_t* p = &img.rgba[i * 4];
        // Black laid under the picture: where the picture is opaque nothing is added. With fa 0.5
        // and mask 1, sa is 0.19 and outA 0.69; a channel of 200 becomes 200 x 0.5 / 0.69 = 145
        // and alpha 176.
        const float fa = p[3] / 255.f, sa = 0.38f * mask[i] * (1 - fa);
        const float outA = fa + sa;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(outA > 0 ? std::lround(p[k] * fa / outA) : 0);
        p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.f));
    }
}

bool WritePicture(const fs::path& file, const eng::gl::Image& img) {
    fs::create_directories(file.parent_path());
    return eng::gl::WritePng(file.string(), img, eng::gl::PngPacking::Small);
}

void RemoveStale(const fs::path& folder, const std::set<fs::path>& written) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    // Files are gathered first and deleted afterwards, so the walk doesn't run over a changing
    // folder. A .png that isn't in `written` goes, whoever put it there; slices.json stays. The
    // path comparison works because both sides are built from the same out / kind.
    std::vector<fs::path> stale;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png" && !written.count(entry.path())) stale.push_back(entry.path());
    for (const fs::path& p : stale) {
        std::cout << "removed " << fs::relative(p, folder.parent_path()).generic_string() << "\n";
        fs::remove(p);
    }
}

std::string SlicesJson(const std::vector<Picture>& sprites) {
    std::string out = "{\n  \"pixelsPerUnit\": 2,\n  \"sliced\": {";
    bool first = true;
    for (const Picture& s : sprites) {
        // A picture without borders gets no entry. Names are written without escaping, so they
        // must hold no quotes or backslashes.
        if (!s.sliced) continue;
        const auto& b = *s.sliced;
        out += std::string(first ? "\n" : ",\n") + "    \"" + s.name + "\": [" + std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " +
               std::to_string(b[2]) + ", " + std::to_string(b[3]) + "]";
        first = false;
    }
    return out + "\n  }\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = eng::AssetsDir() / "pictures";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else {
            std::cerr << "usage: garmora_picturegen [--out DIR] [--list]\n";
            return 2;
        }
    }
    std::vector<std::string> errors;
    const std::vector<Model> models = CatalogueModels(errors);
    for (const std::string& e : errors) std::cerr << "garmora_picturegen: " << e << "\n";
    // Ends the run before anything is written or removed. With a partly loaded catalogue the
    // missing pieces would be absent from `written`, and RemoveStale would delete their renders.
    if (!errors.empty()) return 1;
    // Just the recipes are built here; drawing waits until `draw` is called further down, so
    // --list draws nothing and needs no GL context.
    const std::vector<Picture> sprites = Sprites(), textures = Textures();
    if (list) {
        for (const Model& m : models) std::cout << "renders/" << m.name << ": " << m.shows << "\n";
        for (const Picture& p : sprites) std::cout << "sprites/" << p.name << ": " << p.shows << (p.sliced ? " (nine-slice)" : "") << "\n";
        for (const Picture& p : textures) std::cout << "textures/" << p.name << ": " << p.shows << "\n";
        return 0;
    }

    eng::gl::OffscreenContext context(kRenderSize * kSupersample, kRenderSize * kSupersample);
    if (!context.ok()) {
        std::cerr << "garmora_picturegen: no off-screen renderer: " << context.error() << "\n";
        return 1;
    }
    std::set<fs::path> written;
    int count = 0;
    {
        eng::gl::FontAtlas font;
        eng::gl::TextureFolder none({});
        eng::gl::GlRenderer renderer(font, none);
        eng::gl::RenderTarget target;
        if (!target.Resize(kRenderSize * kSupersample, kRenderSize * kSupersample)) {
            std::cerr << "garmora_picturegen: cannot make an off-screen target\n";
            return 1;
        }
        renderer.SetTargetFramebuffer(target.framebuffer());
        for (const Model& m : models) {
            renderer.Draw(Framed(m.mesh, kRenderSize * kSupersample));
            glFinish();
            eng::gl::Image img = Downsample(target.ReadPixels(true), kSupersample);
            AddShadow(img);
            const fs::path file = out / "renders" / (m.name + ".png");
            // A failed write returns before RemoveStale, so earlier pictures aren't taken for
            // stale because this run didn't reach them.
            if (!WritePicture(file, img)) return 1;
            written.insert(file);
            ++count;
        }
    }
    for (const auto& [kind, pictures] : {std::pair{"sprites", &sprites}, std::pair{"textures", &textures}})
        for (const Picture& p : *pictures) {
            const fs::path file = out / kind / (p.name + ".png");
            if (!WritePicture(file, p.draw())) return 1;
            written.insert(file);
            ++count;
        }
    {
        // Comes after the sprites, since writing them creates the folder and an ofstream doesn't.
        // Binary mode keeps the line ends the same on every platform.
        std::ofstream slices(out / "sprites" / "slices.json", std::ios::binary | std::ios::trunc);
        slices << SlicesJson(sprites);
        if (!slices) {
            std::cerr << "garmora_picturegen: cannot write " << (out / "sprites" / "slices.json").string() << "\n";
            return 1;
        }
    }
    for (const char* kind : {"renders", "sprites", "textures"}) RemoveStale(out / kind, written);
    std::cout << "wrote " << count << " pictures to " << out.string() << "\n";
    return 0;
}
