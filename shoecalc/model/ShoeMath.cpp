/*
 * Implements float rounding helpers, the Roman form of track numbers, and readers and writers of
 * stored number texts. RoundUpTo and FixedText build on RoundTo, which builds on Pow10f. The
 * readers treat an absent or blank value as 0 and leave other parsing to the foundation's number
 * functions.
 */
#include "ShoeMath.h"

#include "Number.h"
#include "pub_CONV.h"

#include "Text.h"

#include <cmath>

namespace shoecalc {

// Repeated multiplication keeps the value a float; n of 0 or below gives 1.
float Pow10f(int n) {
    float p = 1.0f;
    for (int i = 0; i < n; ++i) p *= 10.0f;
    return p;
}

float RoundTo(float v, int n) {
    const float p = Pow10f(n);
    const float x = v * p;
    // nearbyint rounds ties to even in the default rounding mode, which no
    // part of the program changes.
    return std::nearbyintf(x) / p;
}

float RoundUpTo(float v, int n) {
    const float p = Pow10f(n);
    const float x = std::fabs(v) * p;
    const float whole = std::floor(x);
    // An excess too small to survive rounding to 3 decimals counts as none: with n 1, v 2.30001
    // gives x near 23.0001, which rounds to 23.000, so the result is 2.3 rather than 2.4.
    if (RoundTo(x, 3) == whole) return RoundTo(v, n);
    const float r = (whole + 1.0f) / p;
    // The magnitude is rounded up, so negative values move away from zero: -2.31 with n 1 gives
    // -2.4.
    return v < 0 ? -r : r;
}

float RoundDownToMultiple(float v, int m) {
    if (m <= 0) m = 1;
    long w = static_cast<long>(std::trunc(v));
    while (w % m != 0) --w;
    return static_cast<float>(w);
}

int SignOf(float v) { return (v > 0.0f) - (v < 0.0f); }

std::string RomanNumber(long n) {
    if (n < 0 || n >= 4000) return vandrel::number::Integer(n);
    if (n == 0) return {};
    auto digit = [](int d, const char* one, const char* five, const char* ten) {
        std::string s;
        if (d == 9) return std::string(one) + ten;
        if (d >= 5) {
            s = five;
            for (int i = 5; i < d; ++i) s += one;
            return s;
        }
        if (d == 4) return std::string(one) + five;
        for (int i = 0; i < d; ++i) s += one;
        return s;
    };
    // Thousands become repeated M, and each lower digit uses its one, five and ten letters: 1994
    // gives M, CM, XC, IV.
    std::string s(static_cast<std::size_t>(n / 1000), 'M');
    s += digit(static_cast<int>(n / 100 % 10), "C", "D", "M");
    s += digit(static_cast<int>(n / 10 % 10), "X", "L", "C");
    s += digit(static_cast<int>(n % 10), "I", "V", "X");
    return s;
}

std::string SingleText(float v) { return vandrel::number::Single(v); }

std::optional<float> ReadSingle(const std::optional<std::string>& v) {
    // A blank stored value is 0 here; any other text is read as the
    // foundation reads a single.
    if (!v || vandrel::Trimmed(*v).empty()) return 0.0f;
    return pub_CONV::ParseSingle(v);
}

std::optional<int> ReadByte(const std::optional<std::string>& v) {
    if (!v || vandrel::Trimmed(*v).empty()) return 0;
    const auto d = vandrel::number::ParseDouble(*v);
    if (!d) return std::nullopt;
    // The fraction is rounded before the range check, so 255.4 passes as 255 and 255.5 rounds to
    // 256 and fails.
    const double r = std::nearbyint(*d);
    if (r < 0 || r > 255) return std::nullopt;
    return static_cast<int>(r);
}

std::string FixedText(float v, int decimals) {
    // Rounding half to even comes first: 0.25 with 1 decimal becomes 0.2.
    return vandrel::number::Fixed(static_cast<double>(RoundTo(v, decimals)), decimals);
}

}  // namespace shoecalc
