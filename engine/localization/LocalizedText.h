#pragma once
// A text element that shows a term: set from the current language when enabled and again each
// time the language changes while it is enabled.
//   enable/disable: subscribes to and leaves the localisation's language-changed event.
#include <string>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

namespace eng::loc {

class LocalizedText : public Component {
public:
    std::string term;
    ui::Text* target = nullptr;  // the Text beside it when empty

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng::loc
