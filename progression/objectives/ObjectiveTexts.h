#pragma once
// The goal texts of the objective line (assets/progression/objectives.json): one per kind of
// goal and the text shown when no goal waits; the numbered ones carry "{0}" where the number
// goes. "debug" switches the goals' debug lines on.
// Errors are "progression/objectives.json: /json/pointer: reason".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace garmora {

struct ObjectiveTexts {
    bool debug = false;
    std::string default_inst = "Keep playing to level up!";
    std::string license_inst = "Purchase license number {0} from store";
    std::string storeExpansion_inst = "Purchase store expansion number {0} from store";
    std::string counterLicense_inst = "Purchase counter license from store";
    std::string counterUpdate_inst = "Update cash counter number {0} from store";
    std::string cashierLicense_inst = "Purchase cashier license from store";
    std::string storageLicense_inst = "Purchase storage license from store";
    std::string storageExpansion_inst = "Purchase storage expansion number {0} from store";
};

struct ObjectiveTextsLoad {
    ObjectiveTexts texts;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kObjectiveTextsFile = "progression/objectives.json";

ObjectiveTextsLoad ParseObjectiveTexts(std::string_view text, std::string_view fileName);
ObjectiveTextsLoad LoadObjectiveTexts(const std::filesystem::path& assetsDir);
ObjectiveTextsLoad LoadObjectiveTexts();

}  // namespace garmora
