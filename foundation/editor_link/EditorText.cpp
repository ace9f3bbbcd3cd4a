/*
 * Text helpers for the editors: trimming white space, turning any string into an XPath string
 * literal, and turning each "||" into a CR LF line break.
 */
#include "EditorText.h"

#include "Text.h"

namespace editor_link {

std::string TrimWhite(std::string_view s) { return std::string(vandrel::Trimmed(s)); }

std::string XPathLiteral(std::string_view s) {
    if (s.find('\'') == std::string_view::npos) return "'" + std::string(s) + "'";
    if (s.find('"') == std::string_view::npos) return "\"" + std::string(s) + "\"";
    // Both kinds of quotes: glue the pieces between apostrophes together.
    std::string out = "concat(";
    std::size_t from = 0;
    bool first = true;
    // Example: a'b"c gives concat('a', "'", 'b"c'). A trailing apostrophe still adds a last ''
    // piece, because the loop keeps running while from equals the size.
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

std::string BreakLines(std::string text) {
    vandrel::ReplaceAll(text, "||", "\r\n");
    return text;
}

}  // namespace editor_link
