#pragma once
// Builds the checkout in the gameplay scene: the queue on the layout's checkout places, the
// counter as a world object with its counter camera, the counter items' spawner, the till's
// screen, the change panel and the card keypad (assets/ui/checkout_canvas.json), the money on the
// counter and the counter's settings (assets/checkout/checkout.json), the receipt and the card reader's poses. Needs the store,
// the HUD, the canvas layer and the player built first; before the day cycle.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}
namespace eng::ui {
struct CanvasSpec;
}

namespace garmora {

class ReferenceManager;

inline constexpr std::string_view kCheckoutCanvasFile = "checkout_canvas";

void BuildCheckout(eng::Engine& engine, ReferenceManager& refs);
// The elements the canvas file must hold, and the denominations' buttons it needs.
std::vector<std::string> CheckoutCanvasErrors(const eng::ui::CanvasSpec& spec);
// The money table, and the checkout places the layout must name.
std::vector<std::string> CheckoutContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
