#include "scene/ContentCheck.h"

#include "engine/core/Assets.h"
#include "engine/ui/CanvasFile.h"
#include "scene/PictureCheck.h"
#include "foundation/audio/SoundTable.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

std::vector<std::string> ContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors;
    auto add = [&](const std::vector<std::string>& more) { errors.insert(errors.end(), more.begin(), more.end()); };
    add(LoadProductCatalogue(assetsDir).errors);
    add(StoreLayoutErrors(assetsDir));
    add(LoadSoundTable(assetsDir).errors);
    // Each canvas file, and the elements its builder binds.
    auto canvas = [&](std::string_view name, std::vector<std::string> (*bindings)(const eng::ui::CanvasSpec&)) {
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(assetsDir, name);
        add(file.errors);
        if (file.spec) add(bindings(*file.spec));
    };
    canvas(kStoreCanvasFile, StoreCanvasErrors);
    add(PictureErrors(assetsDir));
    return errors;
}

std::vector<std::string> ContentErrors() { return ContentErrors(eng::AssetsDir()); }

}  // namespace garmora
