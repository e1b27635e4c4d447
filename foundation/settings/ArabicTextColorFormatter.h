#pragma once
// Beside an interface text that holds colour tags: in Arabic, right-to-left shaping leaves each
// tag written backwards; this rewrites such tags into valid ones (the colour's digits put back in
// order and upper-cased, the inner text left as shaped). Tags with three- or eight-digit colours
// and tags already in order are left alone, so a second repair changes nothing.
//   enable/disable: follows the localisation's language changes. start: repairs once.
#include <string>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class ArabicTextColorFormatter : public eng::Component {
public:
    eng::ui::Text* textComponent = nullptr;  // the Text beside it when empty
    std::string corrected;                   // the last repaired text

    // In Arabic, FixThis; otherwise nothing. Callers call it right after they set the text.
    void OnLocalize_FixColor();
    void FixThis();

    static std::string ConvertToRichText(const std::string& text);
    static std::string ReverseHexCode(const std::string& hex);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace garmora
