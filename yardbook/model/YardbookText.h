// Text helpers of the parks-and-tracks editor's data layer.
#pragma once

#include <string>
#include <string_view>

namespace yardbook {

// Without white space (blanks, tabs, line ends) at both ends.
std::string TrimWhite(std::string_view s);

// The form in which names of park systems and parks are stored and compared:
// no white space at either end and never two blanks in a row.
std::string NormalizeName(std::string_view s);

// `s` as an XPath string literal, whatever quotes it holds, so that a value
// typed by the user or read from a file can never change an expression.
std::string XPathLiteral(std::string_view s);

// A gradient as the station document stores it: one decimal with a point
// ("2.0", "-1.5"), independent of the user's locale.
std::string FormatGradient(double value);

// Every "||" as a line break, as the editor shows its message texts.
std::string BreakLines(std::string text);

}  // namespace yardbook
