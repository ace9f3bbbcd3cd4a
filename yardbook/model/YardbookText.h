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

// The value a gradient field shows: a hundredths digit other than 0 rounds
// away from zero to the next tenth (2.25 and 2.21 show 2.3, -1.05 shows
// -1.1), anything else stays. The digits are taken from the value rounded to
// 1/10000, so a stored 2.3 (2.2999... in binary) stays 2.3.
double DisplayGradient(double value);

// What the gradient fields let stand of a typed text: digits, a "-" only
// first, one "." or "," but not first, one digit after it. Offending
// characters are removed one at a time from the left.
std::string FilterDecimal(std::string_view text);

}  // namespace yardbook
