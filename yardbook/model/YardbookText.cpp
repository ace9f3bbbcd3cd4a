#include "YardbookText.h"

#include "Text.h"

#include <charconv>
#include <cmath>

namespace yardbook {

std::string TrimWhite(std::string_view s) { return std::string(vandrel::Trimmed(s)); }

std::string NormalizeName(std::string_view s) {
    std::string name = TrimWhite(s);
    for (std::size_t pos; (pos = name.find("  ")) != std::string::npos;) name.erase(pos, 1);
    return name;
}

std::string XPathLiteral(std::string_view s) {
    if (s.find('\'') == std::string_view::npos) return "'" + std::string(s) + "'";
    if (s.find('"') == std::string_view::npos) return "\"" + std::string(s) + "\"";
    // Both kinds of quotes: glue the pieces between apostrophes together.
    std::string out = "concat(";
    std::size_t from = 0;
    bool first = true;
    while (from <= s.size()) {
        const std::size_t q = s.find('\'', from);
        const std::string_view piece = s.substr(from, q == std::string_view::npos ? std::string_view::npos : q - from);
        if (!first) out += ", ";
        out += "'" + std::string(piece) + "'";
        first = false;
        if (q == std::string_view::npos) break;
        out += ", \"'\"";
        from = q + 1;
    }
    return out + ")";
}

std::string FormatGradient(double value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

double DisplayGradient(double value) {
    const long long tenThousandths = std::llround(std::fabs(value) * 10000.0);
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
        if (bad == std::string::npos) return text;
        // A character of several bytes goes whole.
        std::size_t end = bad + 1;
        if (static_cast<unsigned char>(text[bad]) >= 0xC0)
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        text.erase(bad, end - bad);
    }
}

std::string BreakLines(std::string text) {
    vandrel::ReplaceAll(text, "||", "\r\n");
    return text;
}

}  // namespace yardbook
