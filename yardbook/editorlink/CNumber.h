// Numbers read the way the editors have always read the station document:
// by the C library's rules, in the C locale whatever the user's locale is.
// "12abc" reads as 12, "  7" as 7, "abc" as 0, and "2,5" as 2, because the
// decimal separator of the stored numbers is the point.
#pragma once

#include <cctype>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>

namespace cnumber {

// atoi: leading white space skipped, an optional sign, the digits up to the
// first other character; no digits give 0. Values beyond int are clamped
// instead of overflowing.
inline int CInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

// strtod in the C locale: the longest prefix that is a decimal number with a
// point, after leading white space; nothing readable gives 0.
inline double CReal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true) number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true) number += s[i];
    }
    if (!digits) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool expDigits = false;
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j, expDigits = true) exponent += s[j];
        if (expDigits) number += exponent;
    }
    double v = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    return v;
}

// Decimal digits only, at least one: a code that may go into an XPath.
inline bool IsDecimalCode(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace cnumber
