#pragma once
// A localised word joined with a number as the store canvas shows it: the word, a blank and the
// number; in Arabic the number first, then three blanks and the word ("Shop Level 4",
// "4   <term>"; "Items 03").
#include <string>

namespace garmora {

// The term's text in the current language joined with number.
std::string TermWithNumber(const std::string& term, const std::string& number);

}  // namespace garmora
