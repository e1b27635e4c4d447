#pragma once
// What a typed, pasted or stored store name may hold. Cleaning keeps at most `maxLength` code
// points and drops, as they come: control characters (U+0000-U+001F, U+007F-U+009F, U+2028,
// U+2029), bytes that are not UTF-8, and characters the signs' font has no glyph for (reported, so
// the player is told). Tags stay plain text: the signs never read markup.
#include <string>

namespace garmora {

struct CleanedStoreName {
    std::string text;
    bool droppedUnshowable = false;  // a character the font lacks was dropped
};

CleanedStoreName CleanStoreName(const std::string& utf8, int maxLength);
// Without leading and trailing blanks (spaces, tabs, no-break and other Unicode spaces).
std::string TrimStoreName(const std::string& utf8);

inline constexpr const char* kUnshowableCharacterHint = "That character can't be shown on the sign.";
inline constexpr const char* kEmptyStoreNameHint = "Type a name for your store.";

}  // namespace garmora
