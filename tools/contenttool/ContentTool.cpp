// Tools for the content's authors, run by hand over assets/ (GARMORA_ASSETS_DIR to point
// elsewhere). Each value of the game lives once in its content file, so what the authors once
// copied by hand between objects needs no tool here; what is left is laying out and checking.
//
//   garmora_contenttool hangers FURNITURE RACK N [--write]
//       N hangers evenly between the two end hangers of rack RACK (its index) of FURNITURE in
//       furniture/racks.json: their positions printed, one "x y z" line each; with --write the
//       rack's hanger row becomes the two ends and the N between (its capacity N + 2).
//   garmora_contenttool layer NAME
//       Which objects of the gameplay scene, as it starts, are on the layer NAME.
//   garmora_contenttool slots PRODUCT PNG
//       PRODUCT (its id or its name in products/licenses.json) in every slot it can go in: its
//       box layout and every rack and mannequin head of its kind in furniture/racks.json, side by
//       side, drawn by the game's renderer off screen into PNG (1280x720). One line per group
//       with its copy count, then the file written.
//
// Exit code 0 on success, 1 when the content refuses the request, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductLooks.h"
#include "player_stock/racks/RackTable.h"
#include "scene/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using eng::json::Json;

int Usage() {
    std::fprintf(stderr,
                 "usage: garmora_contenttool hangers FURNITURE RACK N [--write]\n"
                 "       garmora_contenttool layer NAME\n"
                 "       garmora_contenttool slots PRODUCT PNG\n");
    return 2;
}

// Accepts one to six digits and nothing else, so std::stoi can neither throw nor overflow and the
// result is between 0 and 999999. A sign or a space is refused; "007" gives 7. On failure out
// keeps its value.
bool WholeNumber(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return true;
}

// Writes out only once all three elements are known to be numbers. A missing key read through a
// non-const Json arrives here as null and is refused like any other non-array.
bool ReadVec3(const Json& j, eng::Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[i].is_number()) return false;
    out = eng::Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Three decimals, as the content writes positions; -0 written as 0.
double Rounded(float v) {
    // Worked in double so that %g and the JSON writer see a short decimal: 0.1f is 0.10000000149
    // as a double, becomes 100 after scaling and rounding, and comes back as 0.1.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

// Checks the whole path down to the hanger row before printing anything, then derives the
// positions from the row's first slot, step and capacity. The positions are printed before the
// file is written, so they appear even when the write fails.
int Hangers(const std::string& furniture, int rack, int n, bool write) {
    const fs::path path = eng::AssetsDir() / "furniture" / "racks.json";
    const std::optional<std::string> text = eng::ReadTextFile(path);
    Json root;
    // With exceptions off, a syntax error gives a discarded value, which the next test turns into
    // the same message as an unreadable file.
    if (text) root = Json::parse(*text, nullptr, false);
    if (!text || root.is_discarded() || !root.is_object()) {
        std::fprintf(stderr, "furniture/racks.json: cannot be read\n");
        return 1;
    }
    // Asks contains() before using [], because [] on a non-const object inserts a missing key as
    // null.
    Json* piece = root.contains("furniture") && root["furniture"].contains(furniture) ? &root["furniture"][furniture] : nullptr;
    if (!piece) {
        std::fprintf(stderr, "furniture/racks.json: no furniture named '%s'\n", furniture.c_str());
        return 1;
    }
    // From here on piece, racks and r all refer into root, so the edits made for --write land in
    // the document that is dumped at the end.
    Json& racks = (*piece)["racks"];
    // Only the upper end needs a test: WholeNumber() lets no negative index through.
    if (!racks.is_array() || rack >= static_cast<int>(racks.size())) {
        std::fprintf(stderr, "furniture/racks.json: '%s' has no rack %d\n", furniture.c_str(), rack);
        return 1;
    }
    Json& r = racks[static_cast<std::size_t>(rack)];
    eng::Vec3 first, step;
    // The order matters: "slots" must be known to exist before its members are read, and a rack
    // without a "hangers" flag counts as having none.
    if (!r.value("hangers", false) || !r.contains("slots") || !ReadVec3(r["slots"]["first"], first) ||
        !ReadVec3(r["slots"]["step"], step) || !r.contains("capacity") || !r["capacity"].is_number_integer()) {
        std::fprintf(stderr, "furniture/racks.json: rack %d of '%s' has no hanger row\n", rack, furniture.c_str());
        return 1;
    }
    // A capacity of 0 is treated like 1 below: both ends are then the first slot.
    const int capacity = r["capacity"].get<int>();
    // The row's two end hangers: its first slot and its last.
    const eng::Vec3 start = first, end = first + step * static_cast<float>(std::max(capacity - 1, 0));
    const eng::Vec3 d = end - start;
    const float length = glm::length(d);
    // A row with a single hanger or a zero step has no direction. Dividing by its length would
    // give NaN; a zero vector puts every new hanger on the start instead.
    const eng::Vec3 direction = length > 0.00001f ? d / length : eng::Vec3{0.f};
    // N hangers between two ends leave N + 1 gaps. With capacity 5 and a step of 0.1 the ends are
    // 0.4 apart; N = 7 gives 0.4 / 8 = 0.05.
    const float spacing = length / static_cast<float>(n + 1);
    for (int i = 1; i <= n; ++i) {
        const eng::Vec3 p = start + direction * (spacing * static_cast<float>(i));
        std::printf("%g %g %g\n", Rounded(p.x), Rounded(p.y), Rounded(p.z));
    }
    // N = 0 prints nothing and leaves the file alone, even with --write.
    if (!write || n <= 0) return 0;
    const eng::Vec3 newStep = direction * spacing;
    // The first slot stays as it is; only capacity and step change. In the example above the row
    // gets 9 slots, and its last one lies 8 * 0.05 = 0.4 from the first, where the old end was.
    r["capacity"] = n + 2;
    r["slots"]["step"] = Json::array({Rounded(newStep.x), Rounded(newStep.y), Rounded(newStep.z)});
    eng::DataFolder folder(path.parent_path());
    // The whole document is written again with an indent of one space, not just the changed rack.
    if (!folder.Write(path.filename().string(), root.dump(1) + "\n")) {
        std::fprintf(stderr, "furniture/racks.json: %s\n", folder.lastError().c_str());
        return 1;
    }
    return 0;
}

// Starts the gameplay scene headless in a throwaway data folder, steps one frame and then looks
// through the engine's objects.
int Layer(const std::string& name) {
    eng::Log::SetEnabled(false);
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("garmora-contenttool-" + std::to_string(::getpid()));
    eng::EngineOptions o;
    o.dataDir = data;
    int code = 0;
    {
        // The inner block ends the engine before its data folder is removed below.
        eng::Engine engine(o);
        eng::InstallHeadlessModules(engine);
        garmora::RegisterGameScenes(engine);
        engine.LoadScene(garmora::kGameplayScene);
        engine.Step(1.f / 60.f);
        const int layer = eng::LayerMask::NameToLayer(name);
        if (layer < 0) {
            std::printf("Layer '%s' does not exist.\n", name.c_str());
            // Set, not returned, so that the folder is still cleaned up on this path.
            code = 1;
        } else {
            bool used = false;
            for (const auto& go : engine.objects()) {
                if (!go || go->layer() != layer) continue;
                std::printf("Layer %s is used by: %s\n", name.c_str(), go->name().c_str());
                used = true;
            }
            // A layer that exists but is unused is an answer, not an error: the exit code stays 0.
            if (!used) std::printf("No objects in the scene are using the layer: %s\n", name.c_str());
        }
    }
    std::error_code ec;
    // A failed removal does not change the exit code.
    fs::remove_all(data, ec);
    return code;
}

constexpr int kSlotsWidth = 1280, kSlotsHeight = 720;
constexpr float kGroupGap = 0.4f;  // metres between two groups of the picture

// The copies of one box layout or one rack, in its own frame (standing on y = 0).
struct SlotGroup {
    std::string label;
    // Products placed, not draw items: one copy adds an item for each part of its look, and items
    // also holds the box floor or the furniture's body.
    int copies = 0;
    std::vector<eng::DrawItem> items;
};

// Appends one product, or one furniture body, to the group. Each part has its own place within the
// whole, and the matrix at carries the whole to its slot.
void AddParts(SlotGroup& g, const std::vector<garmora::LookPart>& parts, const std::array<eng::Vec4, 2>& colors,
              const eng::Mat4& at) {
    for (const garmora::LookPart& p : parts) {
        eng::MeshPart m;
        m.shape = p.shape;
        m.position = p.position;
        m.rotation = eng::Euler(p.rotation);
        m.scale = p.size;
        eng::DrawItem item;
        item.shape = p.shape;
        item.model = at * m.LocalMatrix();
        // A negative slot means the part has a fixed colour of its own; 0 and 1 pick one of the
        // product's two colours. The array holds no others and the index is not checked.
        item.color = p.colorSlot < 0 ? p.fixedColor : colors[static_cast<std::size_t>(p.colorSlot)];
        g.items.push_back(item);
    }
}

eng::Mat4 Placed(const eng::Vec3& position, const eng::Vec3& rotation = eng::Vec3{0.f}, const eng::Vec3& scale = eng::Vec3{1.f}) {
    // Read from right to left: scale, then rotate, then move. Without rotation, a point at x = 1
    // with scale 2 and position 3 ends at 5, not at 8, because the offset is not scaled.
    return glm::translate(eng::Mat4{1.f}, position) * glm::mat4_cast(eng::Euler(rotation)) * glm::scale(eng::Mat4{1.f}, scale);
}

// Takes the eight corners of each item's primitive box through its model matrix and the view, and
// encloses them. For rotated or round shapes the result can be larger than what is drawn, never
// smaller. An empty list gives a default Bounds.
eng::Bounds ItemsBounds(const std::vector<eng::DrawItem>& items, const eng::Mat4& view = eng::Mat4{1.f}) {
    eng::Bounds seen;
    bool first = true;
    for (const eng::DrawItem& item : items) {
        const eng::Bounds b = eng::PrimitiveBounds(item.shape);
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the side on each axis: i = 5 is binary 101, so max x, min
            // y, max z.
            const eng::Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            const eng::Vec3 v = eng::Vec3(view * item.model * eng::Vec4(corner, 1.f));
            // The first corner replaces the default box; merging with it could pull in space where
            // nothing stands.
            if (first) seen = {v, v};
            else seen.Encapsulate(v);
            first = false;
        }
    }
    return seen;
}

// The first match in catalogue order wins, whether by id or by name. The pointer leads into the
// catalogue, which must outlive it.
const garmora::ProductRecord* FindProduct(const garmora::ProductCatalogue& catalogue, const std::string& key) {
    for (const auto& set : catalogue.licenseSets)
        for (const auto& license : set.licenses)
            for (const auto& p : license.products)
                if (p.id == key || p.productName == key) return &p;
    return nullptr;
}

// Every group the product goes in: its box layout first, then each matching rack in table order.
std::vector<SlotGroup> SlotGroups(const garmora::ProductRecord& product, const garmora::BoxLayoutTable& boxes,
                                  const garmora::RackTable& racks, const garmora::ProductLooksTable& looks) {
    using garmora::ProductType;
    std::vector<SlotGroup> groups;
    const auto look = looks.looks.find(garmora::ProductLooksTable::KindOf(product.productType, product.productEnum));
    // A kind without a look cannot be drawn; the empty list makes Slots() report that the product
    // fits nowhere.
    if (look == looks.looks.end()) return groups;
    // Light and dark grey stand in for a product with no colours listed.
    std::array<eng::Vec4, 2> colors{eng::Vec4{0.8f, 0.8f, 0.8f, 1.f}, eng::Vec4{0.4f, 0.4f, 0.4f, 1.f}};
    if (auto it = looks.colors.find(product.id); it != looks.colors.end()) colors = it->second;
    // Caps and glasses share one product type, so the enum value is needed to tell them apart; on
    // a mannequin head each has its own offset.
    const bool cap = product.productType == ProductType::capsAndGlasses && product.productEnum == garmora::ProductEnum::cap;
    const bool glasses = product.productType == ProductType::capsAndGlasses && product.productEnum == garmora::ProductEnum::glasses;

    const std::string list = garmora::LayoutListFor(static_cast<int>(product.productType), static_cast<int>(product.productEnum));
    // No box group when the product's kind has no layout list or its index lies past the end of
    // that list. The racks are still searched.
    if (auto it = boxes.lists.find(list); it != boxes.lists.end() && product.boxPosIndex < static_cast<int>(it->second.size())) {
        const garmora::BoxLayoutRecord& layout = it->second[static_cast<std::size_t>(product.boxPosIndex)];
        SlotGroup g;
        g.label = "box " + list + " " + std::to_string(product.boxPosIndex);
        const eng::Vec3 centre{0.f, boxes.boxSize.y * 0.5f, 0.f};  // the box stands on the ground
        eng::DrawItem floor;
        floor.model = Placed(eng::Vec3{0.f, 0.005f, 0.f}, eng::Vec3{0.f}, eng::Vec3{boxes.boxSize.x, 0.01f, boxes.boxSize.z});
        floor.color = eng::Vec4{0.69f, 0.54f, 0.35f, 1.f};
        g.items.push_back(floor);
        for (const eng::Vec3& slot : layout.SlotPositions()) {
            // In a box the folded look is used, at the layout's own item scale. The slots are
            // offsets from the box's centre, half its height above the ground.
            AddParts(g, look->second.folded, colors, Placed(centre + slot, eng::Vec3{0.f}, layout.itemScale));
            ++g.copies;
        }
        groups.push_back(std::move(g));
    }
    for (const auto& [name, piece] : racks.furniture)
        for (std::size_t i = 0; i < piece.racks.size(); ++i) {
            const garmora::RackRecord& r = piece.racks[i];
            if (garmora::RackKindCategory(r.kind) != product.productType) continue;
            const bool heads = r.kind == garmora::RackKind::HeadMannequinRack;
            // Other products of the same type are not put on heads.
            if (heads && !cap && !glasses) continue;
            SlotGroup g;
            g.label = name + " rack " + std::to_string(i) + " (" + garmora::RackKindName(r.kind) + ", " +
                      (r.state == garmora::ProductState::railed ? "railed" : "packed") + ")";
            // The whole piece is drawn again for each matching rack, so furniture with two of them
            // appears twice in the picture, each time with only one rack filled.
            AddParts(g, piece.body, colors, eng::Mat4{1.f});
            // Heads use the folded parts even when their state is railed.
            const auto& parts = r.state == garmora::ProductState::railed && !heads ? look->second.railed : look->second.folded;
            for (int s = 0; s < r.capacity; ++s) {
                eng::Mat4 at = Placed(r.SlotPosition(s), r.slotRotation);
                // Multiplied on the right, so the offset is taken in the slot's own frame and
                // turns with the slot's rotation.
                if (heads) at = at * Placed(glasses ? r.glassesPos : r.capPos);
                AddParts(g, parts, colors, at);
                ++g.copies;
            }
            groups.push_back(std::move(g));
        }
    return groups;
}

// The groups side by side along x, seen from the front and a little above by an orthographic
// camera framing them all, lit by one sun from the front left.
eng::RenderFrame SlotsFrame(const std::vector<SlotGroup>& groups) {
    eng::RenderView v;
    float x = 0.f;
    for (const SlotGroup& g : groups) {
        const eng::Bounds b = ItemsBounds(g.items);
        // Puts the group's left edge at x, wherever its own origin lies. A group from -0.5 to 0.5
        // moves by 0.5 to span 0 to 1, and the next one starts at 1.4.
        const eng::Mat4 shift = glm::translate(eng::Mat4{1.f}, eng::Vec3{x - b.min.x, 0.f, 0.f});
        for (eng::DrawItem item : g.items) {
            item.model = shift * item.model;
            v.items.push_back(item);
        }
        x += b.size().x + kGroupGap;
    }
    const eng::Bounds all = ItemsBounds(v.items);
    // reach is longer than the diagonal of everything shown, so an eye at twice that distance from
    // the centre is outside the scene, whatever its size.
    const float pitch = 30.f * eng::kDeg2Rad, reach = glm::length(all.size()) + 1.f;
    const eng::Vec3 toEye{0.f, std::sin(pitch), std::cos(pitch)};
    const eng::Vec3 eye = all.center() + toEye * reach * 2.f;
    v.view = glm::lookAt(eye, all.center(), eng::Vec3{0, 1, 0});
    // Measured again in view space, because the limits of an orthographic projection are given
    // there and the pitch changes the visible height.
    const eng::Bounds seen = ItemsBounds(v.items, v.view);
    const float aspect = static_cast<float>(kSlotsWidth) / kSlotsHeight;
    // Whichever of height and width is the tighter fit decides, with 8% to spare. For 8 wide by 2
    // high, 8 / (16/9) = 4.5 beats 2, so halfH is 2.43 and halfW 4.32, where 4 would just fit.
    const float halfH = std::max(seen.size().y, seen.size().x / aspect) * 0.5f * 1.08f, halfW = halfH * aspect;
    const eng::Vec3 mid = seen.center();
    // The view looks along -z, so -seen.min.z is the distance to the farthest corner; reach is
    // added as slack behind it.
    v.projection = glm::ortho(mid.x - halfW, mid.x + halfW, mid.y - halfH, mid.y + halfH, 0.01f, -seen.min.z + reach);
    v.cameraPosition = eye;
    v.clear = eng::CameraClear::SolidColor;
    v.clearColor = {0.86f, 0.87f, 0.89f, 1.f};
    v.ambient = eng::Vec3{0.55f};
    eng::LightItem sun;
    // The way the light travels: to the right, down and away from the camera.
    sun.direction = glm::normalize(eng::Vec3{0.45f, -0.6f, -1.f});
    sun.intensity = 0.7f;
    v.lights.push_back(sun);
    eng::RenderFrame frame;
    frame.width = kSlotsWidth;
    frame.height = kSlotsHeight;
    frame.roundSegments = 32;
    frame.views.push_back(std::move(v));
    return frame;
}

int Slots(const std::string& key, const std::string& png) {
    const garmora::CatalogueLoad products = garmora::LoadProductCatalogue(eng::AssetsDir());
    const garmora::BoxLayoutLoad boxes = garmora::LoadBoxLayouts(eng::AssetsDir());
    const garmora::RackTableLoad racks = garmora::LoadRackTable(eng::AssetsDir());
    const garmora::ProductLooksLoad looks = garmora::LoadProductLooks(eng::AssetsDir());
    bool bad = false;
    // Prints the errors of all four tables before giving up, so one run shows everything there is
    // to mend.
    for (const auto* errors : {&products.errors, &boxes.errors, &racks.errors, &looks.errors})
        for (const std::string& e : *errors) {
            std::fprintf(stderr, "%s\n", e.c_str());
            bad = true;
        }
    if (bad) return 1;
    const garmora::ProductRecord* product = FindProduct(products.catalogue, key);
    if (!product) {
        std::fprintf(stderr, "products/licenses.json: no product named '%s'\n", key.c_str());
        // An unknown product counts as a bad command line (2); a known one that goes nowhere is
        // refused with 1.
        return 2;
    }
    const std::vector<SlotGroup> groups = SlotGroups(*product, boxes.table, racks.table, looks.table);
    if (groups.empty()) {
        std::fprintf(stderr, "'%s' goes in no box or rack slot\n", key.c_str());
        return 1;
    }
    eng::gl::OffscreenContext context(kSlotsWidth, kSlotsHeight);
    if (!context.ok()) {
        std::fprintf(stderr, "no off-screen renderer: %s\n", context.error().c_str());
        return 1;
    }
    eng::gl::Image img;
    {
        // The block destroys the font, the textures and the renderer while the context they were
        // made in still exists; only the pixels leave it.
        eng::gl::FontAtlas font;
        // No folders to search: the items built here name no texture.
        eng::gl::TextureFolder none({});
        eng::gl::GlRenderer renderer(font, none);
        context.MakeCurrent();
        renderer.SetTargetFramebuffer(context.framebuffer());
        renderer.Draw(SlotsFrame(groups));
        img = context.ReadPixels();
    }
    // An empty read-back and a failed write end in the same message. The group lines come after
    // this, so they are printed only for a picture that was written.
    if (img.rgba.empty() || !eng::gl::WritePng(png, img)) {
        std::fprintf(stderr, "cannot write %s\n", png.c_str());
        return 1;
    }
    for (const SlotGroup& g : groups) std::printf("%s: %d copies\n", g.label.c_str(), g.copies);
    std::printf("wrote %s (%dx%d)\n", png.c_str(), img.width, img.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "hangers") {
        // True only for a fifth argument that is exactly --write; any other one falls through to
        // the usage text below.
        const bool write = args.size() == 5 && args[4] == "--write";
        int rack = 0, n = 0;
        if ((args.size() != 4 && !write) || !WholeNumber(args[2], rack) || !WholeNumber(args[3], n)) return Usage();
        return Hangers(args[1], rack, n, write);
    }
    if (args[0] == "layer" && args.size() == 2) return Layer(args[1]);
    if (args[0] == "slots" && args.size() == 3) {
        // The tool's own errors still show: Slots() prints them to stderr itself.
        eng::Log::SetEnabled(false);
        return Slots(args[1], args[2]);
    }
    return Usage();
}
