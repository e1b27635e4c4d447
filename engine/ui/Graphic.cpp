/*
 * Turns colour notation and inline tags into data that can be drawn. ParseRichText walks a string
 * once, keeps a stack of colours and hands finished pieces to Append, asking ParseColor about each
 * colour tag. The Text methods build on that: VisibleText joins the runs, WindowLabel adds the key
 * to that result, and Runs returns them with their colours. Nothing is cached, so each call parses
 * the string again.
 */
#include "engine/ui/Graphic.h"

#include <cctype>
#include <cstdlib>

namespace eng::ui {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Joins text to the last run when the colours match, so neighbouring runs differ in colour; empty
// text adds no run.
void Append(std::vector<TextRun>& runs, const std::string& text, const Color& c) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == c)
        runs.back().text += text;
    else
        runs.push_back({text, c});
}

}  // namespace

// Leaves out untouched when it returns false. One pair of matching quotes is dropped first, so
// "red" in quotes reads as red.
bool ParseColor(const std::string& raw, Color& out) {
    std::string s = raw;
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        const std::string h = s.substr(1);
        std::vector<int> d;
        for (char c : h) {
            const int v = Hex(c);
            if (v < 0) return false;
            d.push_back(v);
        }
        // Joins two hex digits into one channel: 8 and 0 give 128 / 255, about 0.5. It must run
        // only after the digit count is checked, as it reads d[i + 1].
        auto byte = [&](std::size_t i) { return (d[i] * 16 + d[i + 1]) / 255.f; };
        if (d.size() == 3 || d.size() == 4) {
            // A short digit stands for itself doubled, hence the division by 15: F gives 1, as FF
            // does in the long form.
            out = {d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, d.size() == 4 ? d[3] / 15.f : 1.f};
            return true;
        }
        if (d.size() == 6 || d.size() == 8) {
            out = {byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 1.f};
            return true;
        }
        return false;
    }
    // Names are matched in lower case. Here green is half intensity, while lime is the full
    // Color::Green().
    static const struct {
        const char* name;
        Color c;
    } kNames[] = {{"white", Color::White()},  {"black", Color::Black()},   {"red", Color::Red()},
                  {"green", {0, 0.5f, 0, 1}}, {"lime", Color::Green()},    {"blue", Color::Blue()},
                  {"yellow", {1, 1, 0, 1}},   {"grey", Color::Grey()},     {"gray", Color::Grey()},
                  {"orange", {1, 0.65f, 0, 1}}, {"clear", Color::Clear()}, {"cyan", {0, 1, 1, 1}},
                  {"magenta", {1, 0, 1, 1}},  {"purple", {0.5f, 0, 0.5f, 1}}};
    const std::string l = Lower(s);
    for (const auto& n : kNames)
        if (l == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& s, const Color& base) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom of the stack, so back() is valid even after surplus
    // closing tags.
    std::vector<Color> stack{base};
    std::string pending;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i + 1);
            if (close != std::string::npos) {
                const std::string tag = s.substr(i + 1, close - i - 1);
                const std::string l = Lower(tag);
                bool known = true;
                if (l.rfind("color=", 0) == 0) {
                    Color c;
                    if (ParseColor(tag.substr(6), c)) {
                        // Text gathered so far belongs to the colour before this tag, so it is
                        // flushed before the push. "Hi <color=red>you</color>!" gives "Hi " in
                        // base, "you" in red, "!" in base.
                        Append(runs, pending, stack.back());
                        pending.clear();
                        stack.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (l == "/color") {
                    Append(runs, pending, stack.back());
                    pending.clear();
                    if (stack.size() > 1) stack.pop_back();
                } else if (l == "b" || l == "/b" || l == "i" || l == "/i" || l == "/size" || l.rfind("size=", 0) == 0) {
                    // style tags: recognised, not shown
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Unknown tags, bad colours and a '<' without '>' end up here and show as typed. Only one
        // character is taken, so a real tag further on is still found.
        pending += s[i++];
    }
    Append(runs, pending, stack.back());
    return runs;
}

std::string Text::VisibleText() const {
    if (!richText) return text_;
    std::string out;
    for (const auto& r : ParseRichText(text_, color)) out += r.text;
    return out;
}

std::string Text::WindowLabel() const {
    return keyHint.empty() ? VisibleText() : VisibleText() + " [" + keyHint + "]";
}

std::vector<TextRun> Text::Runs() const {
    if (!richText) return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, color}};
    return ParseRichText(text_, color);
}

}  // namespace eng::ui
