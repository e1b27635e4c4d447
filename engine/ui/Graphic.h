#pragma once
// What an element draws: an image or a text. A graphic with raycastTarget takes pointer events
// at its rectangle (even when fully transparent, which makes invisible blockers possible).
#include <string>
#include <vector>

#include "engine/ui/UiPart.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {

class Graphic : public UiPart {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by the control this graphic belongs to (pressed, disabled); multiplies color.
    Color stateTint = Color::White();
    Color DrawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }

protected:
    explicit Graphic(Kind kind) : UiPart(kind) {}
};

class Image : public Graphic {
public:
    Image() : Graphic(Kind::Image) {}
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0..3 the
    // corners bottom-left, top-left, top-right, bottom-right; Radial180 0..3 bottom, left, top,
    // right; Radial360 0..3 bottom, right, top, left.
    std::string sprite;  // sprite name in the assets; empty: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = Clamp01(f); }
    // The fraction drawn: fillAmount for a filled image, 1 otherwise.
    float VisibleFill() const { return type == Type::Filled ? fillAmount_ : 1.f; }

private:
    float fillAmount_ = 1.f;
};

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    Text() : Graphic(Kind::Text) {}
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };
    float fontSize = 24.f;
    // Auto-size (best fit): a text too wide or tall for its rectangle is drawn smaller, down to
    // fontSizeMin, instead of running past its edges. Button labels have it on.
    bool autoSize = false;
    float fontSizeMin = 10.f;
    Alignment alignment = Alignment::MiddleCenter;
    // With rich text, <color=#RRGGBB>, <color=#RRGGBBAA> and <color=name> ... </color> colour
    // parts of the string; <b>, <i> and <size=N> tags are recognised and left out of what shows.
    bool richText = true;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

    // The string as the player reads it, tags removed.
    std::string VisibleText() const;
    // A button's key in the window ("E"): drawn after the text as " [E]", not part of the text,
    // so headless texts and snapshots keep the touch labels. Empty: none.
    std::string keyHint;
    // What the window shows: the visible text and the key ("Use [E]").
    std::string WindowLabel() const;
    // The visible string cut into runs of one colour (the text's colour where no tag applies).
    std::vector<TextRun> Runs() const;

private:
    std::string text_;
};

// Parses a colour given as #RGB, #RRGGBB, #RRGGBBAA or a name (white, black, red, green, blue,
// yellow, grey, orange, clear...). False when it is none of these.
bool ParseColor(const std::string& s, Color& out);
// The runs of a rich string with a base colour.
std::vector<TextRun> ParseRichText(const std::string& s, const Color& base);

}  // namespace eng::ui
