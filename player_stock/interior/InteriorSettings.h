#pragma once
// The interior-design table (assets/interior/interior.json): the floor and wall looks for sale,
// each with its card name, texture, tint, tiling, payment (cash or a rewarded ad) and whole-dollar
// price (index 0 is the store's own look, free); the layout materials of the surfaces they go on;
// the camera pose over the store while designing; the canvases hidden meanwhile; the design table
// in the store.
//
// Errors are "interior/interior.json: /json/pointer: reason", all collected in one pass.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "progression/boughtable/Boughtable.h"  // PaymentMethod

namespace garmora {

struct InteriorLook {
    std::string name;     // the card's title
    std::string texture;  // a picture of the textures folder
    eng::Vec4 color{1.f};
    eng::Vec2 tiling{1.f};
    PaymentMethod paymentMethod = PaymentMethod::cash;
    int price = 0;  // whole dollars
};

struct InteriorSettings {
    std::vector<InteriorLook> floors, walls;
    std::string floorSurface = "shopFloor", wallSurface = "wallInterior";  // layout material names
    eng::Vec3 previewCamPosition{0.f};
    eng::Vec3 previewCamRotation{0.f};  // Euler degrees
    std::vector<std::string> canvasesToTurnOffOn;
    std::string table = "InteriorDesignTable";  // the store object that carries the design table
};

struct InteriorSettingsLoad {
    InteriorSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kInteriorSettingsFile = "interior/interior.json";

// pictures: the textures folder, where each look's texture must be found.
InteriorSettingsLoad ParseInteriorSettings(std::string_view text, std::string_view fileName,
                                           const std::filesystem::path& textures);
InteriorSettingsLoad LoadInteriorSettings(const std::filesystem::path& assetsDir);
InteriorSettingsLoad LoadInteriorSettings();

}  // namespace garmora
