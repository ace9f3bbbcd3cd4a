// The arithmetic of the securing-norms method: single-precision values and
// the three roundings the norms are made with, plus the number texts of the
// station document and the Roman numbers of main tracks.
//
// Everything here is a pure function. Every intermediate result is a float:
// the norms are defined by that arithmetic, and a double-precision shortcut
// could move a force across a whole number and change the count of shoes.
#pragma once

#include <optional>
#include <string>

namespace shoecalc {

// 10 to the power n as a float (exact for the n we use, 0 to 6).
float Pow10f(int n);

// Rounded to n decimals, a half to the even neighbour. The scaled value
// v * 10^n is formed in single precision before it is rounded.
float RoundTo(float v, int n);

// Rounded up to n decimals: with x = |v| * 10^n, when x rounded to 3 decimals
// equals its whole part (the excess is below 0.0005), v rounded to n
// decimals; otherwise (whole part of x + 1) / 10^n with the sign of v.
float RoundUpTo(float v, int n);

// The whole part of v, then lowered one by one to a multiple of m (m > 0).
float RoundDownToMultiple(float v, int m);

// -1, 0 or 1.
int SignOf(float v);

// The Roman form of a track number: 1 to 3999 in Roman numerals, 0 as empty
// text, anything else (negative, 4000 and above) as decimal digits.
std::string RomanNumber(long n);

// A single-precision value as the station document stores it: the shortest
// form with at most 7 significant digits, the decimal comma, no trailing
// zeros and no exponent ("27,21", "-0,5", "380").
std::string SingleText(float v);

// A stored number: "." and "," both accepted, blanks around it allowed.
// Absent or blank reads as 0; a text that is not a number gives nullopt.
std::optional<float> ReadSingle(const std::optional<std::string>& v);

// A stored whole number of the range 0..255 (a code or a count): absent or
// blank reads as 0, a fraction is rounded half to even. Text that is not a
// number, or a number outside the range, gives nullopt.
std::optional<int> ReadByte(const std::optional<std::string>& v);

// A number as a person reads it, with the decimal comma and exactly
// `decimals` places ("0,0", "12,5"); used by tables and messages.
std::string FixedText(float v, int decimals);

}  // namespace shoecalc
