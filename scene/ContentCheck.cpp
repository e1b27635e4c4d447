#include "scene/ContentCheck.h"

#include "engine/core/Assets.h"
#include "foundation/audio/SoundTable.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductLooks.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

std::vector<std::string> ContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors;
    auto add = [&](const std::vector<std::string>& more) { errors.insert(errors.end(), more.begin(), more.end()); };
    add(LoadProductCatalogue(assetsDir).errors);
    add(StoreLayoutErrors(assetsDir));
    add(LoadSoundTable(assetsDir).errors);
    add(BoxLayoutErrors(assetsDir));
    add(ProductLooksErrors(assetsDir));
    add(RackTableErrors(assetsDir));
    return errors;
}

std::vector<std::string> ContentErrors() { return ContentErrors(eng::AssetsDir()); }

}  // namespace garmora
