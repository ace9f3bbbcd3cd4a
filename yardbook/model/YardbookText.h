// Text helpers of the parks-and-tracks editor's data layer.
#pragma once

#include "EditorText.h"

#include <string>
#include <string_view>

namespace yardbook {

using editor_link::BreakLines;
using editor_link::TrimWhite;
using editor_link::XPathLiteral;

// The form in which names of park systems and parks are stored and compared:
// no white space at either end and never two blanks in a row.
std::string NormalizeName(std::string_view s);

// A gradient as the station document stores it: one decimal with a point
// ("2.0", "-1.5"), independent of the user's locale.
std::string FormatGradient(double value);

}  // namespace yardbook
