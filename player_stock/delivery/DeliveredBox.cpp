/*
 * Gives each kind of delivered box its name, its colour and the template that builds it. The
 * template's build function captures the kind, so an object built later still gets the right
 * colour and component.
 */
#include "player_stock/delivery/DeliveredBox.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"

namespace garmora {

namespace {
constexpr eng::Vec3 kBoxSize{0.6f, 0.4f, 0.45f};

eng::Vec4 KindColor(DeliveredBoxKind kind) {
    switch (kind) {
        case DeliveredBoxKind::ClothesBox: return {0.76f, 0.60f, 0.42f, 1.f};
        case DeliveredBoxKind::PursesBox: return {0.80f, 0.55f, 0.62f, 1.f};
        case DeliveredBoxKind::ShoesBox: return {0.55f, 0.42f, 0.32f, 1.f};
        case DeliveredBoxKind::CapsBox: return {0.45f, 0.58f, 0.75f, 1.f};
        case DeliveredBoxKind::GlassesBox: return {0.50f, 0.70f, 0.68f, 1.f};
        case DeliveredBoxKind::BeltsBox: return {0.62f, 0.50f, 0.40f, 1.f};
        case DeliveredBoxKind::FurnitureAndDecorBox: return {0.70f, 0.66f, 0.58f, 1.f};
    }
    // Every kind is handled above, so only a value outside the enum gets here; it takes the
    // clothes colour.
    return {0.76f, 0.60f, 0.42f, 1.f};
}
}  // namespace

const char* DeliveredBoxKindName(DeliveredBoxKind kind) {
    switch (kind) {
        case DeliveredBoxKind::ClothesBox: return "ClothesBox";
        case DeliveredBoxKind::PursesBox: return "PursesBox";
        case DeliveredBoxKind::ShoesBox: return "ShoesBox";
        case DeliveredBoxKind::CapsBox: return "CapsBox";
        case DeliveredBoxKind::GlassesBox: return "GlassesBox";
        case DeliveredBoxKind::BeltsBox: return "BeltsBox";
        case DeliveredBoxKind::FurnitureAndDecorBox: return "FurnitureAndDecorBox";
    }
    return "Box";
}

// The first pointer set wins, in this order, and a box not yet filled gives an empty string.
std::string DeliveredBox::ContentName() const {
    if (product) return product->productName;
    if (decor) return decor->decorName;
    if (furniture) return furniture->furnitureName;
    return {};
}

eng::Prefab DeliveredBoxTemplate(DeliveredBoxKind kind) {
    eng::Prefab p;
    p.name = DeliveredBoxKindName(kind);
    p.build = [kind](eng::GameObject& go) {
        go.setLayer(GameConstants::boxLayerIndex);
        // The size is the object's own scale, so a child attached to the box is stretched by the
        // same uneven factors.
        go.transform()->setLocalScale(kBoxSize);
        go.AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), KindColor(kind));
        go.AddComponent<eng::BoxCollider>();
        auto* body = go.AddComponent<eng::Rigidbody>();
        body->mass = 2.f;
        // Only the kind is set here; contents, item count and key keep their defaults until the
        // box is filled.
        go.AddComponent<DeliveredBox>()->kind = kind;
    };
    return p;
}

}  // namespace garmora
