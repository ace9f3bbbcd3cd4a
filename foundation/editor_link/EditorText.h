// Text helpers of the two editors of the station's structure.
#pragma once

#include <string>
#include <string_view>

namespace editor_link {

// Without white space (blanks, tabs, line ends) at both ends.
std::string TrimWhite(std::string_view s);

// `s` as an XPath string literal, whatever quotes it holds, so that a value
// typed by the user or read from a file can never change an expression.
std::string XPathLiteral(std::string_view s);

// Every "||" as a line break, as the editors show their message texts.
std::string BreakLines(std::string text);

}  // namespace editor_link
