/*
 * Joins a localised word with a number in the order the current language wants; without a running
 * engine the word comes first.
 */
#include "player_stock/store/LevelText.h"

#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"

namespace garmora {

std::string TermWithNumber(const std::string& term, const std::string& number) {
    const std::string word = eng::loc::Text(term);
    const eng::loc::Localization* loc = eng::Engine::HasCurrent() ? eng::loc::Loc() : nullptr;
    if (loc && loc->currentLanguage() == "Arabic") return number + "   " + word;
    return word + " " + number;
}

}  // namespace garmora
