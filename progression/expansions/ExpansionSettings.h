#pragma once
// The expansions table (assets/progression/expansions.json): the store expansions and the storage
// expansions for sale, each with its number, the layout volume it adds, its title term, picture,
// price in whole dollars and shop level; the pause after an unlock; the dustbins that come with
// the store expansions; the parts of the sign that sells the next one.
//
// Errors are "progression/expansions.json: /json/pointer: reason", all collected in one pass.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace garmora {

struct ExpansionOffer {
    int index = 0;         // 1, 2, ... in file order
    std::string area;      // the layout volume it adds (expansionArea / storageExpansionArea name)
    std::string title;     // localisation term
    std::string picture;   // sprite name
    int price = 0;         // whole dollars, above 0
    int reqShopLevel = 1;
};

struct ExpansionSignPart {
    eng::Vec3 position{0.f};
    eng::Vec3 size{1.f};
    eng::Vec4 color{1.f};
    float textSize = 0.1f;
};

struct ExpansionSettings {
    std::vector<ExpansionOffer> store, storage;
    float unlockRoutineDelay = 2.f;  // game seconds after a pop-up purchase before the HUD returns
    std::string dustbinB = "Dustbin_2", dustbinC = "Dustbin_3";
    int dustbinBExpansionNo = 1, dustbinCExpansionNo = 2;
    // The sign, in its own frame (its anchor's pose): board, post, the two 3D texts, the target box.
    ExpansionSignPart board, post, title, text, target;
};

struct ExpansionSettingsLoad {
    ExpansionSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kExpansionSettingsFile = "progression/expansions.json";

ExpansionSettingsLoad ParseExpansionSettings(std::string_view text, std::string_view fileName);
ExpansionSettingsLoad LoadExpansionSettings(const std::filesystem::path& assetsDir);
ExpansionSettingsLoad LoadExpansionSettings();
// The table's errors, and the layout volumes it names that store.json lacks.
std::vector<std::string> ExpansionSettingsErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
