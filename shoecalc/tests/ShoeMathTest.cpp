// The roundings that the norms are made with, the number texts of the
// station document and the Roman numbers of main tracks.
#include "ShoeMath.h"

#include <gtest/gtest.h>

using namespace shoecalc;

// RoundTo halves the scaled value to the even neighbour, so 0.125 to 2 decimals is 12.5, which
// goes to 12 and gives 0.12, while 0.375 gives 37.5 and goes to 38.
TEST(ShoeMath, RoundingToDecimalsTakesHalvesToTheEvenNeighbour) {
    const struct {
        float v;
        int n;
        float expected;
    } cases[] = {
        {0.125f, 2, 0.12f},  {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},   {3.5f, 0, 4.0f},  {-2.5f, 0, -2.0f},
        {27.2108f, 1, 27.2f}, {0.25f, 1, 0.2f},  {0.35f, 1, 0.4f},  {1032.5f, 0, 1032.0f},
        // The scaled value is a float: 2.675 is held as 2.67499995, and
        // times 100 that is the float 267.5, a half that goes to 268.
        {2.675f, 2, 2.68f},
    };
    // EXPECT_EQ compares floats exactly, so each expected value has to be the very float RoundTo
    // returns, such as 0.12f.
    for (const auto& c : cases) EXPECT_EQ(RoundTo(c.v, c.n), c.expected) << c.v << " to " << c.n;
}

// RoundUpTo goes to the next step unless the excess is under half a thousandth: 3.0004 stays 3
// while 3.0006 becomes 4, and 0.70001 to 1 decimal is 7.0001 scaled, so it stays 0.7. Negatives
// move away from zero, as -2.3 to -3 shows.
TEST(ShoeMath, RoundingUpIgnoresAnExcessBelowHalfAThousandth) {
    const struct {
        float v;
        int n;
        float expected;
    } cases[] = {
        {3.0004f, 0, 3.0f},  {3.0006f, 0, 4.0f}, {3.0f, 0, 3.0f},    {2.9996f, 0, 3.0f}, {0.136f, 0, 1.0f},
        {-2.3f, 0, -3.0f},   {0.71f, 1, 0.8f},   {0.70001f, 1, 0.7f}, {1.4346f, 1, 1.5f}, {6.0f, 1, 6.0f},
        {0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundUpTo(c.v, c.n), c.expected) << c.v << " up to " << c.n;
}

// The fraction is dropped before stepping down: 27.21 becomes 27, then 26 for a multiple of 2 and
// 24 for 4; 3.9 becomes 3, which is below 4, so the result is 0.
TEST(ShoeMath, RoundingDownToAMultipleDropsTheFractionFirst) {
    EXPECT_EQ(RoundDownToMultiple(27.21f, 2), 26.0f);
    EXPECT_EQ(RoundDownToMultiple(27.21f, 4), 24.0f);
    EXPECT_EQ(RoundDownToMultiple(28.0f, 4), 28.0f);
    EXPECT_EQ(RoundDownToMultiple(29.99f, 2), 28.0f);
    EXPECT_EQ(RoundDownToMultiple(3.9f, 4), 0.0f);
}

// Only 1 to 3999 become Roman, in subtractive form; 0 gives an empty text and 4000 or a negative
// number comes back as decimal digits.
TEST(ShoeMath, RomanNumbersOfMainTracks) {
    const struct {
        long n;
        const char* text;
    } cases[] = {{1, "I"},   {4, "IV"},      {9, "IX"},       {14, "XIV"},    {40, "XL"},    {49, "XLIX"},
                 {90, "XC"}, {400, "CD"},    {944, "CMXLIV"}, {1987, "MCMLXXXVII"}, {3999, "MMMCMXCIX"},
                 {0, ""},    {4000, "4000"}, {-3, "-3"}};
    for (const auto& c : cases) EXPECT_EQ(RomanNumber(c.n), c.text) << c.n;
}

// Written texts carry no ",0" for whole numbers and -0 is written as "0". On reading, either
// separator is accepted, and a missing or blank value reads as 0. A trailing letter gives nullopt,
// and so does a byte above 255. FixedText halves to even, as 12.25 to 12,2 shows.
TEST(ShoeMath, StoredNumbersUseTheDecimalCommaAndReadBothSeparators) {
    EXPECT_EQ(SingleText(27.21f), "27,21");
    EXPECT_EQ(SingleText(-0.5f), "-0,5");
    EXPECT_EQ(SingleText(380.0f), "380");
    EXPECT_EQ(SingleText(-2432.5f), "-2432,5");
    EXPECT_EQ(SingleText(0.1f), "0,1");
    EXPECT_EQ(SingleText(1032.5f), "1032,5");
    EXPECT_EQ(SingleText(-0.0f), "0");
    // These values come back as the same float, so SingleText writes enough digits for ReadSingle,
    // 517.8571 among them.
    for (float v : {27.21f, -0.5f, 0.1f, 517.8571f, 0.136f, 14.7f})
        EXPECT_EQ(ReadSingle(SingleText(v)), v) << "round trip of " << v;
    EXPECT_EQ(ReadSingle(std::string("-1.5")), -1.5f);
    EXPECT_EQ(ReadSingle(std::nullopt), 0.0f);
    EXPECT_EQ(ReadSingle(std::string(" ")), 0.0f);
    EXPECT_EQ(ReadSingle(std::string("12a")), std::nullopt);
    EXPECT_EQ(ReadByte(std::string("2")), 2);
    EXPECT_EQ(ReadByte(std::nullopt), 0);
    EXPECT_EQ(ReadByte(std::string("300")), std::nullopt);
    EXPECT_EQ(FixedText(-0.04f, 1), "0,0");
    EXPECT_EQ(FixedText(12.25f, 1), "12,2");
}
