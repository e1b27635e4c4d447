/*
 * Keeps the text of an entry field, its length limit and its focus in step with the components
 * that show them. Edits from typing and erasing go through setText, which limits, stores, shows
 * and then notifies. Focus gates the keyboard methods, and leaving it raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {
namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Cuts just before the first character over the limit, so a multi-byte one stays whole: limit 2 on
// "aéb" keeps three bytes.
std::string InputField::Limited(const std::string& t) const {
    if (limit_ <= 0) return t;
    std::size_t chars = 0, i = 0;
    for (; i < t.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(t[i]))) {
            if (chars == static_cast<std::size_t>(limit_)) break;
            ++chars;
        }
    }
    return t.substr(0, i);
}

void InputField::setText(const std::string& t) {
    const std::string v = Limited(t);
    // Compared after limiting, so typing into a full field raises no event.
    if (v == text_) return;
    text_ = v;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = Limited(t);
    Show();
}

void InputField::setCharacterLimit(int n) {
    limit_ = n < 0 ? 0 : n;
    setText(text_);
}

void InputField::Show() {
    if (Text* tc = textComponent.Get()) tc->setText(text_);
    if (Graphic* p = placeholder.Get()) p->setEnabled(text_.empty());
}

void InputField::Focus() {
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    if (auto* ui = engine().GetModule<UiSystem>()) ui->SetSelected(gameObject());
}

void InputField::Unfocus() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested Unfocus returns at once and onEndEdit is raised
    // once.
    focused_ = false;
    if (auto* ui = engine().GetModule<UiSystem>())
        if (ui->selected() == gameObject()) ui->SetSelected(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::string clean;
    for (char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t') clean += c;
    setText(text_ + clean);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes, then the lead byte, removing one whole code point.
    std::size_t i = text_.size();
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[i - 1]))) --i;
    if (i > 0) --i;
    setText(text_.substr(0, i));
}

void InputField::Submit() {
    if (!focused_) return;
    // Runs while the field is still focused; if a listener unfocuses it, the Unfocus below does
    // nothing.
    onSubmit.Invoke(text_);
    Unfocus();
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

}  // namespace eng::ui
