/*
 * Checks the pub_CONV conversions and the windows-1251 codec: soft hyphens in Cyrillic words,
 * texts of stored values that may be missing or blank, clean-up of spacing and decimal keys,
 * dashes and file names, the shapes of the date stamps and the version string, and the byte round
 * trip of windows-1251.
 */
#include "Cp1251.h"
#include "pub_CONV.h"
#include "pub_PUBLIC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

using namespace pub_CONV;

// Each case gives the expected HTML with &shy; at every syllable break. Latin text, digits, a word
// too short to split and the empty string come back unchanged.
TEST(SoftHyphens, SyllableBoundariesOfCyrillicWords) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"маневровий", "ма&shy;нев&shy;ро&shy;вий"},
        {"станція", "стан&shy;ція"},
        {"молоко", "мо&shy;локо"},  // matches of one pattern do not overlap
        {"парк", "парк"},
        {"МАНЕВРОВИЙ", "МА&shy;НЕВ&shy;РО&shy;ВИЙ"},  // without regard to case
        {"Track 12", "Track 12"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertSoftHyphens(c.in), c.out) << c.in;
}

TEST(SoftHyphens, AMatchIsReplacedWhereverItsCharactersStand) {
    // "колія колія": both words are hyphenated by the matches found in the text.
    const std::string once = InsertSoftHyphens("колія");
    EXPECT_EQ(InsertSoftHyphens("колія колія"), once + " " + once);
}

// A missing or blank value reads as "0" for numbers and as "" for text. A text that is not blank
// keeps its own blanks. Stored line breaks are <BR>, and shown ones are CR LF.
TEST(Conversions, TextsOfStoredValues) {
    EXPECT_EQ(NzZero(std::nullopt), "0");
    EXPECT_EQ(NzZero(std::string("  ")), "0");
    EXPECT_EQ(NzZero(std::string("7")), "7");
    EXPECT_EQ(NzText(std::nullopt), "");
    EXPECT_EQ(NzText(std::string(" \t")), "");
    EXPECT_EQ(NzText(std::string(" a ")), " a ");
    EXPECT_EQ(TextFromStore(std::string("a<BR>b")), "a\r\nb");
    EXPECT_EQ(TextToStore(std::string("a\r\nb")), "a<BR>b");
    EXPECT_EQ(CutAtNul(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(QuoteChar(), "\"");
}

TEST(Conversions, SpacingDashesAndFileNames) {
    EXPECT_EQ(NormalizeSpacing(std::string("a  ,b ;  № 5")), "a,b; №5");
    EXPECT_EQ(NormalizeSpacing(std::string(" x  : y ")), "x: y ");  // a trailing blank stays
    EXPECT_EQ(NormalizeSpacing(std::nullopt), "");
    // Each of "ю", "/", "." and "б" becomes a comma, as these cases show.
    EXPECT_EQ(NormalizeDecimalKeys("12ю5"), "12,5");
    EXPECT_EQ(NormalizeDecimalKeys("3/4"), "3,4");
    EXPECT_EQ(NormalizeDecimalKeys("1.5б"), "1,5,");
    EXPECT_EQ(DashIfEmpty(" - - "), "—");
    EXPECT_EQ(DashIfEmpty("\t"), "—");
    EXPECT_EQ(DashIfEmpty(""), "—");
    EXPECT_EQ(DashIfEmpty("-5"), "-5");
    EXPECT_EQ(CleanFileName("a/b:c", "_"), "a_b_c");
    EXPECT_EQ(CleanFileName("\\*?\"<>|", ""), "");
}

TEST(Conversions, StampsOfDateAndTime) {
    // The file stamp separates the parts of the time with apostrophes, and the date stamp uses
    // colons. The version is three numbers without leading zeros.
    EXPECT_TRUE(std::regex_match(FileStamp(), std::regex(R"(\d{4}-\d\d-\d\d \d\d'\d\d'\d\d)"))) << FileStamp();
    EXPECT_TRUE(std::regex_match(DateStamp(), std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)"))) << DateStamp();
    EXPECT_TRUE(std::regex_match(pub_PUBLIC::VersionString(), std::regex(R"((0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))")));
}

TEST(Cp1251, EveryDefinedByteRoundTrips) {
    std::string all;
    // Every byte from 1 to 255 except 0x98, which has no character, must come back unchanged.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) all.push_back(static_cast<char>(b));
    EXPECT_EQ(vandrel::Utf8ToCp1251(vandrel::Cp1251ToUtf8(all)), all);
    EXPECT_EQ(vandrel::Utf8ToCp1251("Київ №5 Ґ"), "\xCA\xE8\xBF\xE2 \xB9\x35 \xA5");
    // A character without a windows-1251 byte becomes "?". Utf8Left counts letters, not bytes:
    // three Cyrillic letters are six bytes.
    EXPECT_EQ(vandrel::Utf8ToCp1251("日"), "?");
    EXPECT_EQ(vandrel::Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");  // undefined byte, no failure
    EXPECT_EQ(vandrel::Utf8Left("станція", 3), "ста");
}
