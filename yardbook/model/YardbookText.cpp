/*
 * Turns names and gradients into the forms the data layer stores, shows and accepts, and cuts
 * typed text down to a signed decimal with one digit after the separator.
 */
#include "YardbookText.h"

#include "Text.h"

#include <charconv>
#include <cmath>

namespace yardbook {

std::string NormalizeName(std::string_view s) {
    std::string name = TrimWhite(s);
    // Deletes one blank of the first pair found and searches again from the start, so a run of any
    // length shrinks to one: "a    b" becomes "a b". Tabs inside the name are not touched.
    for (std::size_t pos; (pos = name.find("  ")) != std::string::npos;) name.erase(pos, 1);
    return name;
}

std::string FormatGradient(double value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // If the digits do not fit the 64-byte buffer, as for 1e100 written in fixed form, the result
    // is empty.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

double DisplayGradient(double value) {
    const long long tenThousandths = std::llround(std::fabs(value) * 10000.0);
    // 2.25 gives 22500, and its hundredths digit 225 % 10 = 5 is not 0, so the field shows (22 +
    // 1) / 10 = 2.3. 2.205 gives 22050 with a hundredths digit of 0 and comes back unchanged.
    if ((tenThousandths / 100) % 10 == 0) return value;
    const double shown = static_cast<double>(tenThousandths / 1000 + 1) / 10.0;
    return value < 0 ? -shown : shown;
}

std::string FilterDecimal(std::string_view input) {
    std::string text(input);
    for (;;) {
        std::size_t bad = std::string::npos;
        std::size_t separator = std::string::npos;
        for (std::size_t i = 0; i < text.size() && bad == std::string::npos; ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                // Any digit beyond the first after the separator is offending: "1,25" loses its 5
                // and becomes "1,2".
                if (separator != std::string::npos && i > separator + 1) bad = i;
            } else if (c == '-') {
                if (i != 0) bad = i;
            } else if (c == '.' || c == ',') {
                if (i == 0 || separator != std::string::npos) bad = i;
                else separator = i;
            } else {
                bad = i;
            }
        }
        // Each pass removes one offending character and scans again from the start; the text
        // shortens each time, so the loop ends.
        if (bad == std::string::npos) return text;
        // A character of several bytes goes whole.
        std::size_t end = bad + 1;
        if (static_cast<unsigned char>(text[bad]) >= 0xC0)
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        text.erase(bad, end - bad);
    }
}

}  // namespace yardbook
