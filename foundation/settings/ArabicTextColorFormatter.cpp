/*
 * Repairs backwards colour tags in the text of an interface component. Start and each language
 * change while enabled lead to OnLocalize_FixColor, which lets FixThis run in Arabic only. FixThis
 * then reads the text, converts it and writes it back.
 */
#include "foundation/settings/ArabicTextColorFormatter.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/settings/LocalizationsManager.h"

namespace garmora {

namespace {
constexpr const char* kArabic = "Arabic";
}  // namespace

// Reverses the digits, then upper-cases them: "a7ff00" becomes "00FF7A".
std::string ArabicTextColorFormatter::ReverseHexCode(const std::string& hex) {
    std::string out(hex.rbegin(), hex.rend());
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Turns ">roloc/<olleh>0000FF#=roloc<" into "<color=#FF0000>olleh</color>". The lazy group ends at
// the nearest tag start, so two tags on one line are repaired separately; the dot does not match a
// line break, so a tag that spans lines stays as it is.
std::string ArabicTextColorFormatter::ConvertToRichText(const std::string& text) {
    // "<color=#RRGGBB>text</color>" written backwards.
    static const std::regex reversed(">roloc/<(.*?)>([0-9A-Fa-f]{6})#=roloc<");
    std::string out;
    // End of the part already copied; text between matches is carried over unchanged from here.
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), reversed), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        out += "<color=#" + ReverseHexCode(m[2].str()) + ">" + m[1].str() + "</color>";
        last = m[0].second;
    }
    out.append(last, text.cend());
    return out;
}

void ArabicTextColorFormatter::FixThis() {
    eng::ui::Text* text = textComponent ? textComponent : GetComponent<eng::ui::Text>();
    if (!text) return;
    corrected = ConvertToRichText(text->text());
    text->setText(corrected);
    if (LocalizationsManager* m = LocalizationsManager::Instance(); m && m->isDebug)
        GM_ERROR("Fixing Color Tags in Arabic.");
}

void ArabicTextColorFormatter::OnLocalize_FixColor() {
    const eng::loc::Localization* loc = eng::loc::Loc();
    if (loc && loc->currentLanguage() == kArabic) FixThis();
}

void ArabicTextColorFormatter::OnEnable() {
    // Subscribed under this component's address, which OnDisable uses to remove the handler; the
    // handler captures the same pointer.
    if (eng::loc::Localization* loc = eng::loc::Loc())
        loc->LanguageChanged.Subscribe(this, [this](const eng::loc::Language&) { OnLocalize_FixColor(); });
}

void ArabicTextColorFormatter::OnDisable() {
    if (eng::loc::Localization* loc = eng::loc::Loc()) loc->LanguageChanged.Unsubscribe(this);
}

void ArabicTextColorFormatter::Start() { OnLocalize_FixColor(); }

}  // namespace garmora
