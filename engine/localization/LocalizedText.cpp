/*
 * Looks up a term and writes it into a text element, through Refresh both on enabling and on each
 * language change.
 */
#include "engine/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"

namespace eng::loc {

void LocalizedText::Refresh() {
    ui::Text* t = target ? target : GetComponent<ui::Text>();
    // With an empty term the element keeps its text.
    if (t && !term.empty()) t->setText(Text(term));
}

void LocalizedText::OnEnable() {
    if (Localization* l = Loc()) l->LanguageChanged.Subscribe(this, [this](const Language&) { Refresh(); });
    // Catches up with a language change missed while disabled.
    Refresh();
}

void LocalizedText::OnDisable() {
    if (Localization* l = Loc()) l->LanguageChanged.Unsubscribe(this);
}

}  // namespace eng::loc
