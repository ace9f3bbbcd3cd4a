// The one way the programs read and write numbers: of a station document, of
// a setting, of a dialog.
//
// Nothing here depends on the process's locale. Qt switches the C library to
// the user's locale, and our users' locales write a decimal comma, so
// strtod/snprintf would read "1.5" as nothing and write "2,500000". These
// functions are built on std::from_chars/std::to_chars, which always speak
// the C locale, and handle the separator themselves.
//
// Readers accept "." and "," as the decimal separator and blanks, tabs and
// line ends around the number; they refuse everything else (hexadecimal,
// "inf", "nan", a trailing letter, a separator written twice) with nullopt.
// Writers write the decimal comma unless told otherwise (the parks-and-tracks
// editor stores a point), never an exponent, and "0" rather than "-0".
//
// All functions are pure and thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrel::number {

// --- reading -----------------------------------------------------------------

// A decimal number: optional sign, digits with at most one "." or ",", an
// optional exponent. nullopt for blank text and anything else.
std::optional<double> ParseDouble(std::string_view text);

// The same, rounded straight from the text to the nearest single (going
// through a double can round twice and miss it).
std::optional<float> ParseFloat(std::string_view text);

// A whole number: optional sign and decimal digits only, within long long.
std::optional<long long> ParseInteger(std::string_view text);

// The C library's lenient rules, kept where the stored data has always been
// read that way: leading white space skipped, then the longest prefix that is
// a number. CInt: an optional sign and digits ("12abc" is 12, "abc" is 0),
// clamped to int. CReal: a number with a decimal point only ("2,5" is 2).
int CInt(std::string_view text);
double CReal(std::string_view text);

// --- writing -----------------------------------------------------------------

// Exactly `decimals` places, rounded to nearest: Fixed(12.5, 1) is "12,5",
// Fixed(0, 2) is "0,00".
std::string Fixed(double value, int decimals, char separator = ',');

// At most `maxDecimals` places, trailing zeros and a bare separator dropped:
// Decimal(2.5) is "2,5", Decimal(3.0) is "3".
std::string Decimal(double value, int maxDecimals = 6, char separator = ',');

// A single-precision value with at most `significant` significant digits,
// trailing zeros dropped: Single(27.21f) is "27,21", Single(380.f) is "380".
std::string Single(float value, int significant = 7, char separator = ',');

// A whole number in decimal digits.
std::string Integer(long long value);

}  // namespace vandrel::number
