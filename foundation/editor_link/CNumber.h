// Numbers read the way the editors have always read the station document:
// by the C library's rules, in the C locale whatever the user's locale is.
// "12abc" reads as 12, "  7" as 7, "abc" as 0, and "2,5" as 2, because the
// decimal separator of the stored numbers is the point.
#pragma once

#include "Number.h"

#include <string_view>

namespace cnumber {

// atoi: leading white space skipped, an optional sign, the digits up to the
// first other character; no digits give 0; clamped to int.
inline int CInt(std::string_view s) { return vandrel::number::CInt(s); }

// strtod in the C locale: the longest prefix that is a decimal number with a
// point, after leading white space; nothing readable gives 0.
inline double CReal(std::string_view s) { return vandrel::number::CReal(s); }

// Decimal digits only, at least one: a code that may go into an XPath.
inline bool IsDecimalCode(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace cnumber
