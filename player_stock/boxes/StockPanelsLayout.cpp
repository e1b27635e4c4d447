/*
 * Reads and parses the stock panel layout, filters the parser's errors and logs the rest; an
 * unreadable file gives an otherwise empty layout carrying one error.
 */
#include "player_stock/boxes/StockPanelsLayout.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/persist/TextFile.h"

namespace garmora {

HudLayout LoadStockPanelsLayout() {
    const auto file = eng::AssetsDir() / "ui/stock_panels.json";
    const auto text = eng::ReadTextFile(file);
    HudLayout layout = text ? ParseHudLayout(*text, file.string()) : HudLayout{};
    if (!text) layout.errors.push_back(file.string() + ": cannot be read");
    // The reader asks for the HUD's own elements, which this file does not hold.
    std::vector<std::string> errors;
    for (const std::string& e : layout.errors) {
        bool hudName = false;
        // Only a required HUD name reported as missing is dropped; an error about such a name with
        // any other ending is kept.
        for (const std::string& n : HudLayout::RequiredNames()) hudName = hudName || e.ends_with(": " + n + ": missing");
        if (!hudName) errors.push_back(e);
    }
    layout.errors = errors;
    for (const std::string& e : layout.errors) GM_ERROR(e);
    return layout;
}

}  // namespace garmora
