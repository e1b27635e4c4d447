#pragma once
// The harness's typing and the store name's snapshot sections.
//   type TEXT          types into the focused field (fails when none is focused); a text in
//                      double quotes keeps its blanks; \t, \n, \\, \" and \u{HEX} are escapes
//   key enter|backspace [N]
//   add-xp N           the shop level counts N served customers
// Sections: "storeName" (name, signs, mode, popupOpen, field, fieldOfView) and "dayStart"
// (step, rateUs {open, stars}, review: the review service's calls).
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace garmora {

void AddStoreNameScriptCommands(eng::Engine& engine);
// The text a `type` argument stands for, or nothing when it is malformed.
std::optional<std::string> TypedText(const std::string& args);

}  // namespace garmora
