#pragma once
// The first-time tutorial's scene values as content gives them (assets/tutorial/tutorial.json):
//   { "initialDelay": 1, "rotateTime": 1, "tutorialCheckOuts": 3, "orderProductIndex": 0,
//     "firstLicensePrice": 250, "licenseCard": 1,
//     "delays": { "lookAroundStartDelay", "moveAroundStartDelay", "orderProductStartDelay",
//                 "useEnergyStartDelay", "compTutStartDelay", "stockOnNewFurnitureTutStartDelay",
//                 "stockDeliveredBoxTutStartDelay" },
//     "texts": { "welcomePanelInstAND", "lookAroundInstLocalizedStr", "moveAroundInstLocalizedStr",
//                "orderProductInstLocalizedStr", "useEnergyInstLocalizedStr", "completeTutInstTxt",
//                "unlockLicenseInstTxt", "stockDeliveredBoxInstTxt", "stockOnNewFurnitureInstTxt" },
//     "welcomeLookAt": NAME, "extraRacks": [NAME...],
//     "records": { "Tut_StoreName": { "startDelay", "instruction", "text"?, "interactable",
//                  "lookAt", "arrow", "highlight", "uiArrow", "uiHighlighter" }, ... } }
// Times are game seconds, 0 or more; texts and instructions are "Tutorial/" terms; the world names
// (interactable, lookAt, arrow, highlight, welcomeLookAt, extraRacks) are null or objects of the
// gameplay scene, "Parent/Child" for a child; arrow and highlight name the objects the step's arrow
// stands over and its outline goes round (the tutorial makes both); uiArrow and uiHighlighter
// name interface elements.
// Every record of the eleven is required. Errors read "file: /json/pointer: reason".
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace garmora {

class TutorialController;

struct TutorialRecordNames {
    float startDelay = 0;
    std::string instruction;
    std::string text;
    std::optional<std::string> interactable, lookAt, arrow, highlight, uiArrow, uiHighlighter;
};

struct TutorialSettings {
    float initialDelay = 1.f;
    float rotateTime = 1.f;
    int tutorialCheckOuts = 3;
    int orderProductIndex = 0;
    int firstLicensePrice = 250;
    int licenseCard = 1;
    std::map<std::string, float> delays;
    std::map<std::string, std::string> texts;
    std::optional<std::string> welcomeLookAt;
    std::vector<std::string> extraRacks;
    std::map<std::string, TutorialRecordNames> records;
};

struct TutorialSettingsLoad {
    TutorialSettings settings;  // the defaults where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kTutorialFile = "tutorial/tutorial.json";

// The record names, in step order.
const std::vector<std::string>& TutorialRecordKeys();

// worldNames: the scene objects a name may point at; empty skips that check.
TutorialSettingsLoad ParseTutorialSettings(const std::string& text, const std::string& fileName,
                                           const std::set<std::string>& worldNames = {});
TutorialSettingsLoad LoadTutorialSettings(const std::filesystem::path& assetsDir);
TutorialSettingsLoad LoadTutorialSettings();
// The world objects of the gameplay scene by name, as content builds them: the store layout's
// objects, the dustbins, the store computer's table, the first box and the starter unit with its
// racks and price boards.
std::set<std::string> TutorialWorldNames(const std::filesystem::path& assetsDir);

// The object a name points at, active or not ("Parent/Child" for a child); null when none.
eng::GameObject* FindTutorialObject(eng::Engine& engine, const std::string& name);
// Writes the values and the resolved records into the controller.
void ApplyTutorialSettings(const TutorialSettings& settings, eng::Engine& engine, TutorialController& tutorial);

}  // namespace garmora
