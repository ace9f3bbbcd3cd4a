#include "YardbookText.h"

#include "Text.h"

#include <charconv>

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

std::string BreakLines(std::string text) {
    vandrel::ReplaceAll(text, "||", "\r\n");
    return text;
}

}  // namespace yardbook
