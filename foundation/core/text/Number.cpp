/*
 * Reads and writes decimal numbers without the process locale, built on std::from_chars and
 * std::to_chars. The strict readers first reduce a text to a canonical form with a point, which
 * from_chars can only read as a decimal, and refuse anything left over. The lenient CInt and CReal
 * copy the C library's prefix rules by hand. Every writer goes through FixedPoint, which always
 * emits a point, then DropTrailingZeros where needed, and WithSeparator swaps the point for the
 * requested separator last.
 */
#include "Number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace vandrel::number {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a decimal number as from_chars reads it: the separator made a
// point and a leading "+" dropped. Empty when the text is not one: only
// digits, one separator, and an exponent of digits are allowed, so that
// from_chars cannot take "inf", "nan" or a hexadecimal form.
std::string Canonical(std::string_view text) {
    // Example: " +1,5e3 " trims to "1,5e3", the "+" is dropped and the comma becomes a point,
    // giving "1.5e3". A second separator, as in "1.2.3", ends the loop early, and the text left
    // over then empties the result at the final check.
    text = Trim(text);
    std::string s;
    s.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') s += '-';
        ++i;
    }
    bool digits = false, separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            s += c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            s += '.';
        } else {
            break;
        }
    }
    if (!digits) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
        bool expDigits = false;
        for (; i < text.size() && IsDigit(text[i]); ++i, expDigits = true) s += text[i];
        // An "e" without exponent digits, as in "1e" or "1e+", refuses the whole text.
        if (!expDigits) return {};
    }
    if (i != text.size()) return {};
    return s;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    const std::string s = Canonical(text);
    if (s.empty()) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // A value too large for T makes from_chars report an error rather than give infinity, so
    // "1e999" gives nullopt, as does "1e39" for a float.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string WithSeparator(std::string s, char separator) {
    for (char& c : s)
        if (c == '.') c = separator;
    return s;
}

// Fixed notation through to_chars; "-0", "-0.00" and the like lose their sign.
std::string FixedPoint(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    if (decimals < 0) decimals = 0;
    // 400 bytes hold the 309 integer digits of the largest double with room for decimals. A
    // request that does not fit makes to_chars fail and gives "0".
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string s(buffer, end);
    // Example: -0.001 with 2 decimals is written "-0.00", which holds only signs, zeros and
    // points, so the sign is removed.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string DropTrailingZeros(std::string s) {
    // Only text with a point is trimmed; without this check "100" would become "1".
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

std::optional<long long> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A lone "-" is caught here, and from_chars refuses values outside long long, so
    // "9223372036854775808" gives nullopt.
    if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int CInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\v' || s[i] == '\f')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        // The accumulator stops at INT_MAX + 1, so long digit runs never overflow long long.
        // "-2147483648" then negates to exactly INT_MIN, while "2147483648" or "99999999999" is
        // clamped to INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

double CReal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\v' || s[i] == '\f')) ++i;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    // ".5" counts as a number through its fraction digits alone.
    for (; i < s.size() && IsDigit(s[i]); ++i, digits = true) number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; i < s.size() && IsDigit(s[i]); ++i, digits = true) number += s[i];
    }
    if (!digits) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool expDigits = false;
        for (; j < s.size() && IsDigit(s[j]); ++j, expDigits = true) exponent += s[j];
        // The exponent is joined only when at least one digit follows, so "3e" and "3e+" read as
        // 3.
        if (expDigits) number += exponent;
    }
    double v = 0.0;
    // The result of from_chars is not checked: on an out-of-range value it leaves v at 0.0, so
    // "1e999" gives 0.
    std::from_chars(number.data(), number.data() + number.size(), v);
    return std::isfinite(v) ? v : 0.0;
}

std::string Fixed(double value, int decimals, char separator) {
    return WithSeparator(FixedPoint(value, decimals), separator);
}

std::string Decimal(double value, int maxDecimals, char separator) {
    return WithSeparator(DropTrailingZeros(FixedPoint(value, maxDecimals)), separator);
}

std::string Single(float value, int significant, char separator) {
    if (value == 0.0f || !std::isfinite(value)) return "0";
    // Fixed notation with as many decimals as the significant digits need.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
    // Example: 27.21f with 7 significant digits has magnitude 1, so 5 decimals. Its stored value
    // 27.2099990… is written "27.21000" and then trimmed. From magnitude 6, a million and up, no
    // decimals remain.
    int decimals = significant - 1 - magnitude;
    if (decimals < 0) decimals = 0;
    return WithSeparator(DropTrailingZeros(FixedPoint(static_cast<double>(value), decimals)), separator);
}

std::string Integer(long long value) {
    // 24 bytes exceed the 20 characters of the most negative long long.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace vandrel::number
