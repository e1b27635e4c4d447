/*
 * Keeps lists of the enabled cameras, lights, meshes, particles and texts, and turns them into a
 * frame of plain draw data. Components add and remove themselves; LateUpdate moves the main camera
 * to the live follow camera, and Render then builds one view per camera and hands the frame to the
 * renderer, if there is one. BuildView gathers sky and lights first, because the drawn items refer
 * to lights and highlights by index into the view. Registration order settles ties throughout, so
 * the lists must keep it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Highlight.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"

namespace eng {
namespace {

// Ignores null and repeats, so registering twice does not draw an object twice.
template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
    if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
// Keeps the order of the rest; removing a pointer that is not in the list does nothing.
template <class T>
void RemoveFrom(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// The six planes of a view volume, pointing inwards (a x + b y + c z + d >= 0 inside).
struct Frustum {
    std::array<Vec4, 6> planes;
    // glm stores columns first, so vp[column][row] is read across to get rows. A point is inside
    // when -w <= x <= w in clip space, and likewise for y and z; -w <= x becomes (r3 + r0) . p >=
    // 0. The planes are not normalized, so only the sign of a result means anything, not its size.
    explicit Frustum(const Mat4& vp) {
        const Vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
        const Vec4 r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
        const Vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
        const Vec4 r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    // Tests, for each plane, just the corner farthest along its normal: if that one is outside,
    // the whole box is. For the plane x >= -1, a box from x = -3 to -2 gives -2 + 1 = -1 and is
    // rejected. A box near an edge of the volume may pass while out of view, which costs a draw
    // but loses nothing visible.
    bool Overlaps(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n{p};
            const Vec3 far{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z};
            if (glm::dot(n, far) + p.w < 0) return false;
        }
        return true;
    }
};

// The objects a frame reads lie scattered in memory, and the loops over them would wait on each
// in turn: asking early for what the object a few steps ahead will need hides most of that wait.
template <class T>
void Prefetch(const T* p) {
    // An empty vector may hand in null from data().
    if (!p) return;
    const char* c = reinterpret_cast<const char*>(p);
    // Steps by 64 bytes, a common cache line size. A prefetch is only a hint and changes no
    // results.
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(c + at);
}

bool LayerDrawn(std::uint32_t mask, int layer) {
    // The range is checked before the shift, since shifting by a negative or too large amount is
    // undefined. Layer 3 tests the bit with value 8.
    return layer >= 0 && layer < kLayerCount && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    levels_ = {QualityLevel{"Low", 1, 150, 10}, QualityLevel{"Medium", 2, 400, 16}, QualityLevel{"High", 4, 1000, 24}};
}

Vec2 RenderSystem::viewportSize() const {
    // The input system's size wins when that module exists; the stored one is the fallback.
    // SetViewportSize writes both so that they agree.
    if (auto* input = engine_.GetModule<InputSystem>()) return input->screenSize();
    return Vec2(width_, height_);
}

void RenderSystem::SetViewportSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        GM_WARN("render: viewport ", width, "x", height, " ignored; it stays ", width_, "x", height_);
        return;
    }
    width_ = width;
    height_ = height;
    if (auto* input = engine_.GetModule<InputSystem>()) input->SetScreenSize(width, height);
}

void RenderSystem::SetQualityLevel(int index) {
    // Keeps quality_ a valid index into levels_.
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        GM_WARN("render: no quality level ", index, "; it stays ", quality_);
        return;
    }
    quality_ = index;
}

Camera* RenderSystem::MainCamera() const {
    // The first registered camera with the tag wins; without one, the first registered camera
    // stands in. Null when there are none.
    for (Camera* c : cameras_)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

Camera* RenderSystem::WorldCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (c->clearFlags != CameraClear::DepthOnly && (!best || c->depth >= best->depth)) best = c;
    return best;
}

FollowCamera* RenderSystem::LiveFollowCamera() const {
    FollowCamera* best = nullptr;
    // Again the later one wins a tie: priorities 10, 20, 20 pick the third, so enabling a camera
    // of equal priority takes over the view.
    for (FollowCamera* f : followCameras_)
        if (!best || f->priority >= best->priority) best = f;
    return best;
}

// Copies pose and lens into the main camera, which BuildView reads, so this has to run before the
// frame is built or the picture trails behind. With no live follow camera the main camera keeps
// its last values.
void RenderSystem::LateUpdate() {
    Camera* main = MainCamera();
    FollowCamera* live = LiveFollowCamera();
    if (!main || !live || !main->followVirtualCamera) return;
    main->transform()->SetPositionAndRotation(live->transform()->position(), live->transform()->rotation());
    main->fieldOfView = live->lens.fieldOfView;
    main->nearClipPlane = live->lens.nearClipPlane;
    main->farClipPlane = live->lens.farClipPlane;
}

RenderFrame RenderSystem::BuildFrame() {
    RenderFrame frame;
    const Vec2 size = viewportSize();
    frame.width = static_cast<int>(size.x);
    frame.height = static_cast<int>(size.y);
    frame.qualityLevel = quality_;
    frame.roundSegments = currentQuality().roundSegments;
    // Counts start afresh here and BuildView adds to them, so they are sums over the cameras: an
    // object seen by two cameras counts twice.
    stats_ = FrameStats{};
    // Sorts a copy, because MainCamera falls back on the registration order of the original.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    frame.views.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) BuildView(*order[i], frame.views[i]);
    return frame;
}

void RenderSystem::Render() {
    if (!renderer_) {
        // The frame is built even with nothing to draw it, which keeps the statistics current.
        BuildFrame();
        return;
    }
    renderer_->Draw(BuildFrame());
}

void RenderSystem::BuildView(const Camera& cam, RenderView& view) {
    const QualityLevel& q = currentQuality();
    const Vec3 eye = cam.transform()->position();
    view.view = cam.ViewMatrix();
    view.projection = cam.ProjectionMatrix();
    view.cameraPosition = eye;
    view.clear = cam.clearFlags;
    view.clearColor = cam.backgroundColor;
    // Only the first registered sky counts.
    if (!skies_.empty()) {
        view.sky = skies_.front()->colors();
        view.skySecond = skies_.front()->secondSet();
        view.skyBlend = skies_.front()->blendFactor();
        view.ambient = skies_.front()->ambient();
    } else if (cam.clearFlags == CameraClear::Sky) {
        view.clear = CameraClear::SolidColor;  // no sky in the scene: the background colour
    }
    // Built from projection times view, so the planes are in world space and can be tested against
    // world boxes directly.
    const Frustum frustum(view.projection * view.view);

    // Lights: every sun, then the nearest point lights the quality level allows.
    std::vector<const Light*> points;
    for (const Light* l : lights_) {
        if (l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            LightItem li;
            li.type = LightType::Directional;
            li.color = l->color;
            li.intensity = l->intensity;
            li.direction = l->transform()->forward();
            li.shadowStrength = l->shadowStrength;
            view.lights.push_back(li);
        } else {
            points.push_back(l);
        }
    }
    // Sorted by distance to the camera, not to the objects, so the limit below drops the lights
    // farthest from the viewer.
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->transform()->position() - eye) < glm::length(b->transform()->position() - eye);
    });
    for (std::size_t i = 0; i < points.size() && static_cast<int>(i) < q.maxPointLights; ++i) {
        LightItem li;
        li.type = LightType::Point;
        li.color = points[i]->color;
        li.intensity = points[i]->intensity;
        li.position = points[i]->transform()->position();
        // Keeps the range positive even when the component's is zero or negative.
        li.range = std::max(0.01f, points[i]->range);
        view.lights.push_back(li);
    }

    // Highlighted objects, by object id, to an outline style.
    std::unordered_map<std::uint64_t, int> highlighted;
    for (const Highlight* h : highlights_) {
        // The index is taken before the push, so it points at the style added next. With two
        // highlights on one object the later one wins.
        highlighted[h->gameObject()->id()] = static_cast<int>(view.highlights.size());
        view.highlights.push_back(h->style);
    }
    // Climbs from the object through its parents, so a highlight on a parent outlines its children
    // too and the nearest one applies. The early return spares the climb when nothing is
    // highlighted.
    auto highlightOf = [&](GameObject* g) {
        if (highlighted.empty()) return -1;
        for (; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
            auto it = highlighted.find(g->id());
            if (it != highlighted.end()) return it->second;
        }
        return -1;
    };
    auto drawnLayer = [&](int layer) {
        if (LayerDrawn(cam.cullingMask, layer)) return true;
        ++stats_.culledByMask;
        return false;
    };
    // In view and within reach: the layer is checked first, before anything costs.
    auto inView = [&](int layer, const Bounds& b) {
        // An object that fails both tests counts as culled by distance only.
        if (b.DistanceTo(eye) > cam.CullDistanceOf(layer)) {
            ++stats_.culledByDistance;
            return false;
        }
        if (!frustum.Overlaps(b)) {
            ++stats_.culledByFrustum;
            return false;
        }
        return true;
    };

    view.items.reserve(renderers_.size());
    const std::size_t rendererCount = renderers_.size();
    for (std::size_t i = 0; i < rendererCount; ++i) {
        // The distances are staggered because each stage reads what an earlier one fetched: the
        // renderer itself 8 ahead, the objects it points to 4 ahead, and the transform's parent 2
        // ahead. At i = 0 these are renderers 8, 4 and 2.
        if (i + 8 < rendererCount) Prefetch(renderers_[i + 8]);
        if (i + 4 < rendererCount) {
            const MeshRenderer* ahead = renderers_[i + 4];
            Prefetch(ahead->gameObject());
            Prefetch(ahead->sharedMaterial().get());
            Prefetch(ahead->mesh().parts.data());
        }
        if (i + 2 < rendererCount)
            if (const Transform* up = renderers_[i + 2]->transform()->parent()) Prefetch(up);
        const MeshRenderer* r = renderers_[i];
        GameObject* go = r->gameObject();
        const Mesh& mesh = r->mesh();
        // Comes before worldPose, which may have to recompute matrices.
        if (mesh.empty() || !drawnLayer(go->layer())) continue;
        const MeshRenderer::WorldPose& pose = r->worldPose();
        if (!inView(go->layer(), pose.bounds)) continue;
        ++stats_.drawn;
        // Lights and culling are worked out once for the whole mesh, and its parts share the
        // result.
        const auto lit = LightsReaching(view.lights, pose.bounds);
        const Material& mat = *r->sharedMaterial();
        const Vec4 color = r->effectiveColor();
        const int hl = highlightOf(go);
        for (std::size_t k = 0; k < mesh.parts.size(); ++k) {
            const MeshPart& part = mesh.parts[k];
            DrawItem& d = view.items.emplace_back();
            d.shape = part.shape;
            // Both lists have one entry per part in the same order; the renderer rebuilds its
            // matrices when the mesh changes.
            d.model = pose.parts[k];
            // A part's own colour comes first, then the renderer's override, then the material's
            // colour.
            d.color = part.color ? *part.color : color;
            d.texture = mat.texture;
            d.textureOffset = mat.textureOffset;
            d.textureTiling = mat.textureTiling;
            d.unlit = mat.unlit;
            d.highlight = hl;
            d.objectId = go->id();
            d.lights = lit;
        }
    }

    // One budget per view, shared by the emitters in registration order, so earlier ones are
    // served first. Flakes culled below don't use it up.
    int particleBudget = q.maxParticles;
    for (const Particles* p : particles_) {
        GameObject* go = p->gameObject();
        if (!LayerDrawn(cam.cullingMask, go->layer())) continue;
        const float reach = cam.CullDistanceOf(go->layer());
        const float half = p->size * 0.5f;
        for (const Particles::Particle& pt : p->particles()) {
            if (particleBudget <= 0) break;
            if (glm::length(pt.position - eye) > reach) continue;
            if (!frustum.Overlaps(Bounds{pt.position - Vec3{half}, pt.position + Vec3{half}})) continue;
            --particleBudget;
            DrawItem& d = view.items.emplace_back();
            d.shape = PrimitiveShape::Quad;
            // Read from right to left: scale, turn, then move. A size of 0.06 gives a flake of
            // 0.06 x 0.036.
            d.model = glm::translate(Mat4(1.f), pt.position) * glm::toMat4(pt.rotation) *
                      glm::scale(Mat4(1.f), Vec3{p->size, p->size * 0.6f, 1.f});
            d.color = pt.color;
            d.unlit = true;
            d.objectId = go->id();
        }
    }

    const std::size_t textCount = texts_.size();
    for (std::size_t i = 0; i < textCount; ++i) {
        if (i + 8 < textCount) Prefetch(texts_[i + 8]);
        if (i + 4 < textCount) Prefetch(texts_[i + 4]->gameObject());
        if (i + 2 < textCount)
            if (const Transform* up = texts_[i + 2]->transform()->parent()) Prefetch(up);
        const TextMesh* t = texts_[i];
        if (t->text.empty()) continue;
        GameObject* go = t->gameObject();
        if (!drawnLayer(go->layer())) continue;
        // A box around the text's middle as wide as its longest line could be.
        const Vec3 at = go->transform()->position();
        std::size_t longest = 0, run = 0;
        for (char ch : t->text) {
            // Counts bytes, so a character of several bytes only makes the box larger. "Hello\nBig
            // shop" has runs of 5 and 8, so longest is 8.
            run = ch == '\n' ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        const Vec3 scale = go->transform()->lossyScale();
        // Allows 0.6 of the character size per character, with one to spare: size 0.1, 8
        // characters and scale 1 give 0.1 x 9 x 0.6 = 0.54. The full width is allowed on both
        // sides, so the line may be aligned or turned either way. fabs keeps mirrored scales
        // positive.
        const float reach = t->characterSize * static_cast<float>(longest + 1) * 0.6f *
                            std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        if (!inView(go->layer(), Bounds{at - Vec3{reach}, at + Vec3{reach}})) continue;
        TextItem& ti = view.texts.emplace_back();
        ti.model = go->transform()->localToWorldMatrix();
        ti.text = t->text;
        ti.color = t->color;
        ti.characterSize = t->characterSize;
        ti.alignment = t->alignment;
    }
    // Counts primitives and flakes, while drawn counts whole meshes; texts are in neither.
    stats_.items += static_cast<int>(view.items.size());
}

// Collects up to 16 point lights whose range reaches the box, in list order, then returns the four
// nearest as indices. Distances 1.5, 0 and 4 with ranges 10, 10 and 3 at indices 1, 2 and 3 give
// {2, 1, -1, -1}: the third light falls short. A light inside the box has distance 0.
std::array<std::int8_t, DrawItem::kMaxObjectLights> LightsReaching(const std::vector<LightItem>& lights,
                                                                 const Bounds& bounds) {
    std::array<std::pair<float, int>, 16> near{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < lights.size() && n < near.size(); ++i) {
        const LightItem& l = lights[i];
        if (l.type != LightType::Point) continue;
        const float d = bounds.DistanceTo(l.position);
        if (d >= l.range) continue;
        near[n++] = {d, static_cast<int>(i)};
    }
    // Pairs compare by distance first and then by index, so equal distances have a fixed order.
    std::sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n));
    std::array<std::int8_t, DrawItem::kMaxObjectLights> out;
    out.fill(-1);
    // Indices are stored in a signed byte, so a reaching light must have an index of at most 127.
    for (std::size_t k = 0; k < n && k < out.size(); ++k) out[k] = static_cast<std::int8_t>(near[k].second);
    return out;
}

// The lists hold plain pointers, so a component must unregister before it is destroyed, and they
// must not change while BuildView loops over them.
void RenderSystem::Register(Camera* c) { AddUnique(cameras_, c); }
void RenderSystem::Unregister(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Register(FollowCamera* c) { AddUnique(followCameras_, c); }
void RenderSystem::Unregister(FollowCamera* c) { RemoveFrom(followCameras_, c); }
void RenderSystem::Register(MeshRenderer* r) { AddUnique(renderers_, r); }
void RenderSystem::Unregister(MeshRenderer* r) { RemoveFrom(renderers_, r); }
void RenderSystem::Register(Light* l) { AddUnique(lights_, l); }
void RenderSystem::Unregister(Light* l) { RemoveFrom(lights_, l); }
void RenderSystem::Register(TextMesh* t) { AddUnique(texts_, t); }
void RenderSystem::Unregister(TextMesh* t) { RemoveFrom(texts_, t); }
void RenderSystem::Register(Highlight* h) { AddUnique(highlights_, h); }
void RenderSystem::Unregister(Highlight* h) { RemoveFrom(highlights_, h); }
void RenderSystem::Register(Sky* s) { AddUnique(skies_, s); }
void RenderSystem::Unregister(Sky* s) { RemoveFrom(skies_, s); }
void RenderSystem::Register(Particles* p) { AddUnique(particles_, p); }
void RenderSystem::Unregister(Particles* p) { RemoveFrom(particles_, p); }

}  // namespace eng
