// Conversions shared by the programs: empty values, stored texts, stamps of
// date and time, decimal numbers with the comma, spacing, file names and the
// soft hyphens of printable documents. All are free of side effects.
#pragma once

#include <optional>
#include <string>

namespace pub_CONV {

std::string QuoteChar();

// `v` absent, or blank after trimming, gives "0" (NzZero) or "" (NzText).
std::string NzZero(const std::optional<std::string>& v);
std::string NzText(const std::optional<std::string>& v);
// NzText with every "<BR>" turned into CR LF, and back.
std::string TextFromStore(const std::optional<std::string>& v);
std::string TextToStore(const std::optional<std::string>& v);
std::string CutAtNul(const std::string& s);

// "15.03.2009 14:07": the form of HEAD/date_update.
std::string DateStamp();
// "2009-03-15 14'07'05": unique per second, allowed in file names.
std::string FileStamp();

// 0 for an absent value; the number with "." or "," as the decimal
// separator; nullopt for a text that is not a number.
std::optional<float> ParseSingle(const std::optional<std::string>& v);
// A number written with the decimal comma, without trailing zeros.
std::string FormatDecimal(double value, int maxDecimals = 6);
// Every ".", "б", "ю" and "/" becomes "," (the keys that share the decimal
// point's place on Ukrainian and Russian keyboards).
std::string NormalizeDecimalKeys(const std::string& text);

std::string NormalizeSpacing(const std::optional<std::string>& v);
std::string DashIfEmpty(const std::string& s);
std::string CleanFileName(const std::string& s, const std::string& replacement);

// Inserts "&shy;" at the syllable boundaries of Cyrillic words.
std::string InsertSoftHyphens(const std::string& text);

}  // namespace pub_CONV
