#pragma once
// A one-line text entry. A click focuses it; typed text and keys reach the focused field through
// the input system; Enter submits (onSubmit, then onEndEdit) and leaves the field, a press
// elsewhere leaves it (onEndEdit). Setting the text applies the character limit (0: none,
// counted in characters, not bytes) and raises onValueChanged when it changes. The placeholder
// shows while the text is empty.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;
    Listeners<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int n);

    bool isFocused() const { return focused_; }
    void Focus();
    // Leaves the field, raising onEndEdit.
    void Unfocus();
    // What the keyboard does to a focused field.
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    std::string Limited(const std::string& t) const;
    void Show();
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

// The number of characters (code points) in a UTF-8 string.
std::size_t Utf8Length(const std::string& s);

}  // namespace eng::ui
