/*
 * Turns amounts into text and text into amounts around one process-wide decimal separator.
 * Formatting takes the dot text of MoneyText or MoneyPlainText and swaps the dot, while reading
 * splits the input into digit strings first and converts them with a dot. Both directions ask
 * DecimalSeparator on each call, so a change of separator applies to the next text, and input
 * typed with the old one no longer parses.
 */
#include "store_operation/checkout/CheckoutNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "foundation/ui/MoneyText.h"

namespace garmora {

namespace {

// Empty until SetDecimalSeparator is called; while it is empty, each request reads the environment
// again.
std::optional<char> chosen;

// Languages whose numbers use a decimal comma.
const std::set<std::string> kCommaLanguages = {
    "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr", "gl", "hr", "hu", "id", "is", "it",
    "lt", "lv", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sr", "sv", "tr", "uk", "vi"};

char SeparatorOfLocaleName(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.") return '.';
    std::string lang;
    // Only the leading letters count, in lower case: "de_DE.UTF-8" gives "de" and a comma, "en_US"
    // gives "en" and a dot.
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kCommaLanguages.count(lang) ? ',' : '.';
}

// Replaces each dot, so the text passed in may hold no dot but the decimal one.
std::string WithSeparator(std::string s) {
    const char sep = DecimalSeparator();
    if (sep != '.')
        for (char& c : s)
            if (c == '.') c = sep;
    return s;
}

struct Parsed {
    bool ok = false;
    bool negative = false;
    std::string whole, decimals;
    bool hasSeparator = false;
};

// Splits " -12,5 " with a comma separator into negative, whole "12" and decimals "5". Callers must
// test ok before using the digits.
Parsed Parse(std::string_view text) {
    Parsed p;
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    if (i < n && (text[i] == '-' || text[i] == '+')) p.negative = text[i++] == '-';
    const char sep = DecimalSeparator();
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (p.hasSeparator ? p.decimals : p.whole) += c;
        } else if (c == sep && !p.hasSeparator) {
            p.hasSeparator = true;
        } else {
            // A second separator or any other character ends here with ok still false, though some
            // digits may be filled in.
            return p;
        }
    }
    // One side may be empty, so "5," and ",5" pass, but a lone sign or separator does not.
    p.ok = !(p.whole.empty() && p.decimals.empty());
    return p;
}

// "007" counts 1 and "000" counts 0, so padding zeros don't use up the digit limit.
std::size_t SignificantDigits(const std::string& whole) {
    const std::size_t first = whole.find_first_not_of('0');
    return first == std::string::npos ? 0 : whole.size() - first;
}

}  // namespace

float AddToSubTotal(float subTotal, float price) {
    const float sum = subTotal + price;
    // For a sum of 0.125 this is 12.5, which rounds to the even 12 and gives 0.12.
    const double scaled = static_cast<double>(sum) * 100.0;
    return static_cast<float>(std::nearbyint(scaled) / 100.0);  // the default mode rounds half to even
}

char DecimalSeparator() { return chosen ? *chosen : SystemDecimalSeparator(); }
void SetDecimalSeparator(char separator) { chosen = separator; }

char SystemDecimalSeparator() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to empty text counts as unset, and the next one is tried.
        if (value && *value) return SeparatorOfLocaleName(value);
    }
    return '.';
}

std::string TillMoneyText(float dollars) { return WithSeparator(MoneyText(dollars, "$")); }

std::string PlainNumberText(float value) { return WithSeparator(MoneyPlainText(value)); }

bool IsReadableAmount(std::string_view text, int maxDecimals) {
    const Parsed p = Parse(text);
    if (!p.ok || SignificantDigits(p.whole) > 7) return false;
    return static_cast<int>(p.decimals.size()) <= maxDecimals;
}

std::optional<float> ReadAmount(std::string_view text) {
    const Parsed p = Parse(text);
    // Seven digits reach 9999999, below 2^24, so a whole amount converts to float exactly.
    if (!p.ok || SignificantDigits(p.whole) > 7) return std::nullopt;
    // The nearest float to the decimal text, read without any locale.
    const std::string exact = (p.whole.empty() ? std::string("0") : p.whole) + "." + p.decimals + "0";
    // The added zeros complete a missing side: ",5" becomes "0.50" and "5," becomes "5.0".
    float value = 0;
    std::from_chars(exact.data(), exact.data() + exact.size(), value);
    return p.negative ? -value : value;
}

}  // namespace garmora
