#pragma once
// The primitive models of what the catalogue sells: each product, furniture piece and decor piece
// as a few coloured primitives, standing on y = 0 with its front towards -Z, in metres. The store
// places these models, and the picture generator renders the catalogue's pictures from them, so
// a card shows what the player gets.
#include "engine/render/Mesh.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/products/ProductCatalogue.h"

namespace garmora {

// The shape comes from the product's kind and the words of its name (tee, jeans, boots, cap...),
// the colour from its name (white, denim, leather...) or, failing that, from its id.
eng::Mesh ProductModel(const ProductRecord& product);
eng::Mesh FurnitureModel(const FurnitureRecord& furniture);
eng::Mesh DecorModel(const DecorRecord& decor);

}  // namespace garmora
