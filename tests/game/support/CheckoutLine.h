#pragma once
// A returning player's store whose last pause left a checkout line: the COCData.json list and a
// day saved at noon with `count` customers at the checkout, written before the gameplay boot.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "scene/GameScenes.h"
#include "GameplayGame.h"

namespace testsupport {

// One record's text and a list's text, as the save store writes them.
inline std::string CheckoutRecord(int index, const std::string& indices, const std::string& licences) {
    return R"({"customerIndex":)" + std::to_string(index) + R"(,"boughtProductsIndices":[)" + indices +
           R"(],"boughtProductsLicenseNos":[)" + licences + "]}";
}
inline std::string CheckoutList(const std::vector<std::string>& records) {
    std::string out = R"({"cocList":[)";
    for (std::size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
    return out + "]}";
}

inline eng::Engine& BootWithCheckoutLine(GameplayGame& game, const std::string& list, int count) {
    eng::Engine& engine = game.Open();
    eng::Prefs().SetInt("isPrefsDataDeleted", 0);
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetFloat("playerCash", 500.f);
    eng::Prefs().Save();
    game.WriteFile(garmora::SaveData::kCOCustomersFile, list);
    game.WriteFile(garmora::SaveData::kDayTimeFile,
                   R"({"dayState":1,"timeOfDay":12.0,"noOfCustomersAtCheckout":)" + std::to_string(count) + "}");
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(1.f / 60.f);
    return engine;
}

}  // namespace testsupport
