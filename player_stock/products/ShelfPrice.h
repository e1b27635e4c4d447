#pragma once
// The price one item of a product sells for: the player's price when one is set, else the
// licence entry's unitPrice. The price tags show it and the till charges it.
namespace garmora {

class Product;
struct ProductLicense;

float ShelfPrice(const ProductLicense& entry);
// The price of the product's licence entry; its own unitPrice when it has no entry.
float ShelfPrice(const Product& product);

}  // namespace garmora
